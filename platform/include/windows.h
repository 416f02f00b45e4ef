// Voltrim platform layer: the window, drawing, menu, message box and power
// API that the gauge program calls, under the names and with the meanings
// the handheld's system gives them. Written for this project; only what the
// program (and the layer's own tools) use is here.
#ifndef VOLTRIM_WINDOWS_H
#define VOLTRIM_WINDOWS_H

#include <cstddef>
#include <cstdint>

// ---- Calling conventions and basic types --------------------------------

#define WINAPI
#define CALLBACK
#define APIENTRY

typedef int BOOL;
typedef unsigned char BYTE;
typedef uint16_t WORD;
typedef uint32_t DWORD;
// Fixed at 32 bits because a native long has 64 on many 64-bit systems, which would change the
// size of POINT, RECT and the other records.
typedef int32_t LONG;
typedef uint32_t UINT;
typedef int32_t INT;
typedef uint16_t ATOM;
// Sixteen bits on every platform, unlike wchar_t, which is often 32. Text for these calls
// therefore needs u"" literals; an L"" literal has another type and does not compile here.
typedef char16_t WCHAR;
typedef WCHAR TCHAR;
typedef WCHAR *LPWSTR;
typedef const WCHAR *LPCWSTR;
typedef LPWSTR LPTSTR;
typedef LPCWSTR LPCTSTR;
typedef void *LPVOID;
typedef intptr_t LONG_PTR;
typedef uintptr_t UINT_PTR;
// The two message parameters and the result are as wide as a pointer, since messages carry
// addresses: box_proc casts the lParam of WM_CREATE to a CREATESTRUCTW pointer.
typedef uintptr_t WPARAM;
typedef intptr_t LPARAM;
typedef intptr_t LRESULT;
typedef DWORD COLORREF;

#define TRUE 1
#define FALSE 0

// Pastes the prefix onto the argument as written, so the argument has to be a literal. Given a
// macro called NAME, it would yield the identifier uNAME and not the macro's text.
#define TEXT(s) u##s
#define _T(s) u##s

#define LOWORD(l) ((WORD)(((UINT_PTR)(l)) & 0xffff))
// Takes bits 16 to 31 even of a 64-bit value: 0x00020005 gives 2, and LOWORD gives 5. Both results
// are unsigned, so a coordinate that may be negative must be cast to a signed 16-bit type first.
#define HIWORD(l) ((WORD)((((UINT_PTR)(l)) >> 16) & 0xffff))
// Each half is cut to 16 bits before they are joined, so a low half of -1 becomes 0xFFFF and does
// not spill into the high half. Low 5 and high 2 make 0x00020005.
#define MAKEWPARAM(lo, hi) ((WPARAM)(DWORD)(((WORD)(lo)) | (((DWORD)(WORD)(hi)) << 16)))
#define MAKELPARAM(lo, hi) ((LPARAM)(DWORD)(((WORD)(lo)) | (((DWORD)(WORD)(hi)) << 16)))
// Red sits in the lowest byte and blue in the third, the reverse of the usual hex notation:
// RGB(0x12, 0x34, 0x56) is 0x00563412. Each part is cut to a byte, so 256 becomes 0.
#define RGB(r, g, b) ((COLORREF)(((BYTE)(r)) | (((WORD)(BYTE)(g)) << 8) | (((DWORD)(BYTE)(b)) << 16)))
#define GetRValue(c) ((BYTE)(c))
#define GetGValue(c) ((BYTE)((c) >> 8))
#define GetBValue(c) ((BYTE)((c) >> 16))
// Carries a 16-bit number in a string pointer's place. The result is below 0x10000 and must not be
// read as a string.
#define MAKEINTRESOURCEW(i) ((LPWSTR)(UINT_PTR)(WORD)(i))

// Handles are opaque tokens that the layer hands out and checks; they never
// point at memory. Each kind is its own type so the compiler catches a
// window passed where a brush belongs; HGDIOBJ takes any drawing object.
#define VOLTRIM_HANDLE(name) typedef struct name##__ *name
// Each use declares a pointer to a struct that is left undefined, so a handle can be copied and
// compared but not dereferenced.
VOLTRIM_HANDLE(HWND);
VOLTRIM_HANDLE(HINSTANCE);
VOLTRIM_HANDLE(HDC);
VOLTRIM_HANDLE(HBITMAP);
VOLTRIM_HANDLE(HBRUSH);
VOLTRIM_HANDLE(HPEN);
VOLTRIM_HANDLE(HMENU);
VOLTRIM_HANDLE(HICON);
VOLTRIM_HANDLE(HCURSOR);
#undef VOLTRIM_HANDLE
// As a void pointer it accepts a brush, pen or bitmap without a cast, but C++ needs a cast to turn
// it back into the specific handle, and the compiler cannot check that cast.
typedef void *HGDIOBJ;
typedef HINSTANCE HMODULE;

// ---- Geometry and records ------------------------------------------------

typedef struct tagPOINT {
    LONG x;
    LONG y;
} POINT, *LPPOINT;

// Right and bottom lie one past the last pixel, so the width is right minus left: left 10 and
// right 30 cover the 20 columns 10 to 29.
typedef struct tagRECT {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
} RECT, *LPRECT;
typedef const RECT *LPCRECT;

typedef struct tagMSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
} MSG, *LPMSG;

typedef LRESULT(CALLBACK *WNDPROC)(HWND, UINT, WPARAM, LPARAM);

typedef struct tagWNDCLASSW {
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    LPCWSTR lpszMenuName;
    LPCWSTR lpszClassName;
} WNDCLASSW, WNDCLASS;

typedef struct tagCREATESTRUCTW {
    // The last argument of CreateWindowExW arrives here. The message box window gets its BoxRun
    // this way, so whoever creates that window must pass a BoxRun that outlives it.
    LPVOID lpCreateParams;
    HINSTANCE hInstance;
    HMENU hMenu;
    HWND hwndParent;
    // Height comes before width and y before x, the reverse of the order in CreateWindowExW's
    // parameters; filling this record by position in that order would swap them.
    int cy;
    int cx;
    int y;
    int x;
    LONG style;
    LPCWSTR lpszName;
    LPCWSTR lpszClass;
    DWORD dwExStyle;
} CREATESTRUCTW, CREATESTRUCT, *LPCREATESTRUCTW;

typedef struct tagPAINTSTRUCT {
    // The drawing context lent by BeginPaint. It is valid until EndPaint, which must be given this
    // same record.
    HDC hdc;
    BOOL fErase;
    RECT rcPaint;
    BOOL fRestore;
    BOOL fIncUpdate;
    BYTE rgbReserved[32];
} PAINTSTRUCT, *LPPAINTSTRUCT;

typedef struct tagWINDOWPOS {
    HWND hwnd;
    HWND hwndInsertAfter;
    int x;
    int y;
    int cx;
    int cy;
    UINT flags;
} WINDOWPOS, *LPWINDOWPOS;

typedef struct tagNCCALCSIZE_PARAMS {
    RECT rgrc[3];
    WINDOWPOS *lppos;
} NCCALCSIZE_PARAMS, *LPNCCALCSIZE_PARAMS;

typedef struct tagTPMPARAMS {
    // The caller sets this to sizeof(TPMPARAMS) before passing the record.
    UINT cbSize;
    RECT rcExclude;
} TPMPARAMS, *LPTPMPARAMS;

#include "power_status_ex2.h"  // platform/abi/include, shared with the Windows build

static_assert(sizeof(POINT) == 8 && offsetof(POINT, y) == 4, "POINT is two 32-bit ints");
static_assert(sizeof(RECT) == 16, "RECT is four 32-bit ints");
// With 8-byte handles, message lies at 8, wParam at 16 after padding, lParam at 24, time at 32 and
// pt at 36. The fields end at 44 and the record is padded to 48, hence the comparison with <= and
// not ==.
static_assert(offsetof(MSG, message) == sizeof(HWND) && offsetof(MSG, pt) + sizeof(POINT) <= sizeof(MSG),
              "MSG keeps its field order");

#define AC_LINE_OFFLINE 0x00
#define AC_LINE_ONLINE 0x01
#define AC_LINE_UNKNOWN 0xFF
#define BATTERY_FLAG_HIGH 0x01
#define BATTERY_FLAG_LOW 0x02
#define BATTERY_FLAG_CRITICAL 0x04
#define BATTERY_FLAG_CHARGING 0x08
#define BATTERY_FLAG_NO_BATTERY 0x80
// This value has every flag bit set, so compare with it before testing single bits; otherwise an
// unknown state also reads as charging, low and without a battery.
#define BATTERY_FLAG_UNKNOWN 0xFF
#define BATTERY_PERCENTAGE_UNKNOWN 0xFF
// The largest DWORD, not a length of time: test for it before converting or adding, or it turns
// into a huge number.
#define BATTERY_LIFE_UNKNOWN 0xFFFFFFFF

// ---- Messages ------------------------------------------------------------

#define WM_NULL 0x0000
// An answer of -1 refuses the window and makes its creation fail; box_proc gives it when there is
// no popup state to record the box in.
#define WM_CREATE 0x0001
#define WM_DESTROY 0x0002
#define WM_MOVE 0x0003
#define WM_SIZE 0x0005
#define WM_ACTIVATE 0x0006
#define WM_SETFOCUS 0x0007
#define WM_KILLFOCUS 0x0008
#define WM_ENABLE 0x000A
#define WM_PAINT 0x000F
#define WM_CLOSE 0x0010
#define WM_QUERYENDSESSION 0x0011
// Ends a message loop: GetMessageW returns 0 when it takes this message out of the queue.
#define WM_QUIT 0x0012
#define WM_ERASEBKGND 0x0014
#define WM_ENDSESSION 0x0016
#define WM_SHOWWINDOW 0x0018
#define WM_CANCELMODE 0x001F
#define WM_WINDOWPOSCHANGING 0x0046
#define WM_WINDOWPOSCHANGED 0x0047
#define WM_NCCREATE 0x0081
// The last message a window gets, after WM_DESTROY. box_proc drops its record of the box here and
// marks the run done, so a box destroyed from elsewhere still ends the wait.
#define WM_NCDESTROY 0x0082
#define WM_NCCALCSIZE 0x0083
#define WM_NCHITTEST 0x0084
#define WM_NCPAINT 0x0085
#define WM_NCMOUSEMOVE 0x00A0
#define WM_NCLBUTTONDOWN 0x00A1
#define WM_NCLBUTTONUP 0x00A2
#define WM_KEYDOWN 0x0100
#define WM_KEYUP 0x0101
#define WM_CHAR 0x0102
#define WM_COMMAND 0x0111
#define WM_TIMER 0x0113
#define WM_INITMENU 0x0116
#define WM_INITMENUPOPUP 0x0117
#define WM_MENUSELECT 0x011F
#define WM_ENTERIDLE 0x0121
#define WM_UNINITMENUPOPUP 0x0125
#define WM_MOUSEMOVE 0x0200
#define WM_LBUTTONDOWN 0x0201
#define WM_LBUTTONUP 0x0202
#define WM_ENTERMENULOOP 0x0211
#define WM_EXITMENULOOP 0x0212
// Numbers from here up are free for a program's own messages.
#define WM_USER 0x0400

// WM_SIZE's kinds
#define SIZE_RESTORED 0

// WM_NCHITTEST's answers
#define HTERROR (-2)
#define HTNOWHERE 0
#define HTCLIENT 1
#define HTBORDER 18

// WM_ENTERIDLE: what kind of modal loop went idle
#define MSGF_DIALOGBOX 0
#define MSGF_MENU 2

#define VK_RETURN 0x0D
#define VK_ESCAPE 0x1B
#define VK_SPACE 0x20
#define VK_UP 0x26
#define VK_DOWN 0x28

// ---- Window classes, styles and placement ----------------------------------

#define CS_VREDRAW 0x0001
#define CS_HREDRAW 0x0002

// Styles are separate bits joined with |. This one is the top bit of a DWORD, so keep styles in
// unsigned 32-bit variables.
#define WS_POPUP 0x80000000L
#define WS_VISIBLE 0x10000000L
#define WS_BORDER 0x00800000L

#define WS_EX_TOPMOST 0x00000008L
#define WS_EX_WINDOWEDGE 0x00000100L
#define WS_EX_NOACTIVATE 0x08000000L

// The cast makes this the lowest int, -2147483648, so it compares equal to an int position;
// without it the literal would be a positive unsigned number.
#define CW_USEDEFAULT ((int)0x80000000)

#define SW_HIDE 0
#define SW_SHOWNORMAL 1
#define SW_SHOW 5
#define SW_SHOWNOACTIVATE 4

// Equal to a null handle, so passing null as the window to insert after means the top, not "leave
// the order alone". Only SWP_NOZORDER says that.
#define HWND_TOP ((HWND)(LONG_PTR)0)
#define HWND_BOTTOM ((HWND)(LONG_PTR)1)
// The cast to a pointer-wide integer comes first, so -1 fills the whole handle on 64-bit systems
// too.
#define HWND_TOPMOST ((HWND)(LONG_PTR)-1)
#define HWND_NOTOPMOST ((HWND)(LONG_PTR)-2)

// The first flags switch parts of the call off: with no flags, SetWindowPos moves, sizes and
// reorders the window at once.
#define SWP_NOSIZE 0x0001
#define SWP_NOMOVE 0x0002
#define SWP_NOZORDER 0x0004
#define SWP_NOREDRAW 0x0008
#define SWP_NOACTIVATE 0x0010
#define SWP_SHOWWINDOW 0x0040
#define SWP_HIDEWINDOW 0x0080

#define SM_CXSCREEN 0
#define SM_CYSCREEN 1

// ---- Drawing ---------------------------------------------------------------

#define SRCCOPY 0x00CC0020

// Each code less one is a four-bit truth table. Bits 0 to 3 give the result for pen and surface
// bits 00, 01, 10 and 11. R2_COPYPEN is 13, so 12 or binary 1100: set just where the pen is set.
// R2_XORPEN gives 6, binary 0110: set where the two differ.
#define R2_BLACK 1
#define R2_NOTMERGEPEN 2
#define R2_MASKNOTPEN 3
#define R2_NOTCOPYPEN 4
#define R2_MASKPENNOT 5
#define R2_NOT 6
#define R2_XORPEN 7
#define R2_NOTMASKPEN 8
#define R2_MASKPEN 9
#define R2_NOTXORPEN 10
#define R2_NOP 11
#define R2_MERGENOTPEN 12
#define R2_COPYPEN 13
#define R2_MERGEPENNOT 14
#define R2_MERGEPEN 15
#define R2_WHITE 16

#define WHITE_BRUSH 0
#define LTGRAY_BRUSH 1
#define GRAY_BRUSH 2
#define DKGRAY_BRUSH 3
#define BLACK_BRUSH 4
#define NULL_BRUSH 5
#define HOLLOW_BRUSH NULL_BRUSH
#define WHITE_PEN 6
#define BLACK_PEN 7
#define NULL_PEN 8
#define OEM_FIXED_FONT 10
#define ANSI_FIXED_FONT 11
#define ANSI_VAR_FONT 12
#define SYSTEM_FONT 13
#define DEVICE_DEFAULT_FONT 14
#define DEFAULT_PALETTE 15
#define SYSTEM_FIXED_FONT 16
#define DEFAULT_GUI_FONT 17

#define PS_SOLID 0
#define PS_NULL 5

// -- Raster operations, pen styles, system colours and palette entries of
// the drawing calls (kept together).

// BitBlt's named raster operations; every other ternary code works too.
#define SRCPAINT 0x00EE0086
// Bits 16 to 23 are the truth table, found by applying the operation to 0xF0 for the pattern, 0xCC
// for the source and 0xAA for the destination. Here 0xCC & 0xAA is 0x88; SRCPAINT's 0xCC | 0xAA is
// 0xEE.
#define SRCAND 0x008800C6
#define SRCINVERT 0x00660046
#define SRCERASE 0x00440328
#define NOTSRCCOPY 0x00330008
#define NOTSRCERASE 0x001100A6
#define MERGECOPY 0x00C000CA
#define MERGEPAINT 0x00BB0226
// The table is 0xF0, the pattern alone, so the selected brush decides the result and no source is
// needed. PATINVERT is 0xF0 ^ 0xAA, or 0x5A.
#define PATCOPY 0x00F00021
#define PATPAINT 0x00FB0A09
#define PATINVERT 0x005A0049
#define DSTINVERT 0x00550009
#define BLACKNESS 0x00000042
#define WHITENESS 0x00FF0062

#define PS_DASH 1
#define PS_DOT 2
#define PS_DASHDOT 3
#define PS_DASHDOTDOT 4
#define PS_INSIDEFRAME 6

// (HBRUSH)(COLOR_n + 1) fills with the system colour n.
#define COLOR_SCROLLBAR 0
#define COLOR_BACKGROUND 1
#define COLOR_ACTIVECAPTION 2
#define COLOR_INACTIVECAPTION 3
#define COLOR_MENU 4
// As a background brush this becomes 6. The added one matters for COLOR_SCROLLBAR, which is 0 and
// would otherwise look like a null brush.
#define COLOR_WINDOW 5
#define COLOR_WINDOWFRAME 6
#define COLOR_MENUTEXT 7
#define COLOR_WINDOWTEXT 8
#define COLOR_CAPTIONTEXT 9
#define COLOR_ACTIVEBORDER 10
#define COLOR_INACTIVEBORDER 11
#define COLOR_APPWORKSPACE 12
#define COLOR_HIGHLIGHT 13
#define COLOR_HIGHLIGHTTEXT 14
#define COLOR_BTNFACE 15
#define COLOR_BTNSHADOW 16
#define COLOR_GRAYTEXT 17
#define COLOR_BTNTEXT 18
#define COLOR_INACTIVECAPTIONTEXT 19
#define COLOR_BTNHIGHLIGHT 20
#define COLOR_3DDKSHADOW 21
#define COLOR_3DLIGHT 22
#define COLOR_INFOTEXT 23
#define COLOR_INFOBK 24
#define COLOR_HOTLIGHT 26
#define COLOR_GRADIENTACTIVECAPTION 27
#define COLOR_GRADIENTINACTIVECAPTION 28
#define COLOR_MENUHILIGHT 29
#define COLOR_MENUBAR 30
#define COLOR_DESKTOP COLOR_BACKGROUND
#define COLOR_3DFACE COLOR_BTNFACE
#define COLOR_3DSHADOW COLOR_BTNSHADOW
#define COLOR_3DHIGHLIGHT COLOR_BTNHIGHLIGHT

// A colour that names an entry of the default palette, or the palette
// colour nearest an RGB value (on these surfaces, that value).
#define PALETTEINDEX(i) ((COLORREF)(0x01000000 | (DWORD)(WORD)(i)))
// The top byte tells the kinds apart: 0 for plain RGB, 1 for an index, 2 for this. PALETTERGB(1,
// 2, 3) is 0x02030201. GetRValue on an index colour yields the index's low byte, not a red value.
#define PALETTERGB(r, g, b) (0x02000000 | RGB(r, g, b))

#define OBJ_PEN 1
#define OBJ_BRUSH 2
#define OBJ_PAL 5
#define OBJ_FONT 6
#define OBJ_BITMAP 7

// Its top byte is 0xFF, so it differs from each RGB colour; white is 0x00FFFFFF.
#define CLR_INVALID 0xFFFFFFFF

// ---- Menus and message boxes -----------------------------------------------

#define MF_STRING 0x00000000L
#define MF_GRAYED 0x00000001L
#define MF_HILITE 0x00000080L
// AppendMenuW ignores the text of an item with this bit, so a separator's text stays empty.
#define MF_SEPARATOR 0x00000800L
#define MF_MOUSESELECT 0x00008000L

#define TPM_LEFTALIGN 0x0000L
#define TPM_CENTERALIGN 0x0004L
#define TPM_RIGHTALIGN 0x0008L
#define TPM_TOPALIGN 0x0000L
#define TPM_VCENTERALIGN 0x0010L
#define TPM_BOTTOMALIGN 0x0020L
// Makes TrackPopupMenuEx return the chosen item's id instead of success. Zero then means nothing
// was chosen, so give selectable items ids other than 0.
#define TPM_RETURNCMD 0x0100L

#define MB_OK 0x00000000L
#define MB_ICONINFORMATION 0x00000040L
#define MB_SETFOREGROUND 0x00010000L
#define MB_TOPMOST 0x00040000L

#define IDOK 1
#define IDCANCEL 2

// ---- Activation, window text, showing, metrics, menu items and box buttons --
// What a program may meet of these calls besides what the gauge uses.

#define MAKEINTATOM(i) ((LPWSTR)(UINT_PTR)(WORD)(i))

#define WM_SETTEXT 0x000C
#define WM_GETTEXT 0x000D
#define WM_GETTEXTLENGTH 0x000E
#define WM_ACTIVATEAPP 0x001C
#define WM_SETCURSOR 0x0020
#define WM_MOUSEACTIVATE 0x0021
#define WM_NCACTIVATE 0x0086

// WM_ACTIVATE's kinds and WM_MOUSEACTIVATE's answers
#define WA_INACTIVE 0
#define WA_ACTIVE 1
#define WA_CLICKACTIVE 2
#define MA_ACTIVATE 1
#define MA_ACTIVATEANDEAT 2
#define MA_NOACTIVATE 3
#define MA_NOACTIVATEANDEAT 4

#define HTCAPTION 2

#define SW_SHOWMINIMIZED 2
#define SW_SHOWMAXIMIZED 3
#define SW_MAXIMIZE 3
#define SW_MINIMIZE 6
#define SW_SHOWMINNOACTIVE 7
#define SW_SHOWNA 8
#define SW_RESTORE 9
// The value Session passes to the program's entry point as nCmdShow.
#define SW_SHOWDEFAULT 10
#define SW_FORCEMINIMIZE 11

#define SM_CXVSCROLL 2
#define SM_CYHSCROLL 3
#define SM_CYCAPTION 4
#define SM_CXBORDER 5
#define SM_CYBORDER 6
#define SM_CXDLGFRAME 7
#define SM_CYDLGFRAME 8
#define SM_CXICON 11
#define SM_CYICON 12
#define SM_CYMENU 15
#define SM_CXFULLSCREEN 16
#define SM_CYFULLSCREEN 17
#define SM_MOUSEPRESENT 19
#define SM_CXFRAME 32
#define SM_CYFRAME 33
#define SM_CXEDGE 45
#define SM_CYEDGE 46
#define SM_CXSMICON 49
#define SM_CYSMICON 50
#define SM_CXVIRTUALSCREEN 78
#define SM_CYVIRTUALSCREEN 79
#define SM_CMONITORS 80

// Zero, like MF_STRING and MF_UNCHECKED: it is the absence of other bits, so testing flags &
// MF_ENABLED yields 0 whatever the item's state.
#define MF_ENABLED 0x00000000L
#define MF_UNCHECKED 0x00000000L
#define MF_DISABLED 0x00000002L
#define MF_BITMAP 0x00000004L
#define MF_CHECKED 0x00000008L
// The item's id then holds a submenu handle and not a command number; DestroyMenu casts it back
// and destroys that menu too.
#define MF_POPUP 0x00000010L
#define MF_MENUBARBREAK 0x00000020L
#define MF_MENUBREAK 0x00000040L
#define MF_OWNERDRAW 0x00000100L
#define MF_DEFAULT 0x00001000L
#define MF_RIGHTJUSTIFY 0x00004000L

#define TPM_LEFTBUTTON 0x0000L
#define TPM_RIGHTBUTTON 0x0002L
#define TPM_NONOTIFY 0x0080L

#define MB_OKCANCEL 0x00000001L
#define MB_ABORTRETRYIGNORE 0x00000002L
#define MB_YESNOCANCEL 0x00000003L
#define MB_YESNO 0x00000004L
#define MB_RETRYCANCEL 0x00000005L
// The low four bits are a number, not flags: MB_YESNOCANCEL is 3, the same bits as MB_OKCANCEL |
// MB_ABORTRETRYIGNORE. Mask first, then compare: 0x44 & 0x0F is 4, MB_YESNO.
#define MB_TYPEMASK 0x0000000FL
#define MB_DEFBUTTON1 0x00000000L
#define MB_DEFBUTTON2 0x00000100L
#define MB_DEFBUTTON3 0x00000200L
#define MB_DEFMASK 0x00000F00L

#define IDABORT 3
#define IDRETRY 4
#define IDIGNORE 5
#define IDYES 6
#define IDNO 7

// ---- Operations ------------------------------------------------------------

// Program entry: the program defines it, the layer's main calls it.
int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPWSTR lpCmdLine, int nCmdShow);

ATOM WINAPI RegisterClassW(const WNDCLASSW *lpWndClass);
BOOL WINAPI UnregisterClassW(LPCWSTR lpClassName, HINSTANCE hInstance);
HWND WINAPI CreateWindowExW(DWORD dwExStyle, LPCWSTR lpClassName, LPCWSTR lpWindowName, DWORD dwStyle, int x, int y,
                            int nWidth, int nHeight, HWND hWndParent, HMENU hMenu, HINSTANCE hInstance, LPVOID lpParam);
BOOL WINAPI DestroyWindow(HWND hWnd);
BOOL WINAPI ShowWindow(HWND hWnd, int nCmdShow);
BOOL WINAPI UpdateWindow(HWND hWnd);
BOOL WINAPI IsWindow(HWND hWnd);
BOOL WINAPI IsWindowVisible(HWND hWnd);
BOOL WINAPI EnableWindow(HWND hWnd, BOOL bEnable);
BOOL WINAPI IsWindowEnabled(HWND hWnd);
BOOL WINAPI SetWindowPos(HWND hWnd, HWND hWndInsertAfter, int X, int Y, int cx, int cy, UINT uFlags);
BOOL WINAPI GetWindowRect(HWND hWnd, LPRECT lpRect);
BOOL WINAPI GetClientRect(HWND hWnd, LPRECT lpRect);
HWND WINAPI FindWindowW(LPCWSTR lpClassName, LPCWSTR lpWindowName);
int WINAPI GetSystemMetrics(int nIndex);
BOOL WINAPI ClientToScreen(HWND hWnd, LPPOINT lpPoint);
BOOL WINAPI ScreenToClient(HWND hWnd, LPPOINT lpPoint);
LRESULT WINAPI DefWindowProcW(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);

// The result has three cases despite its type: 0 for WM_QUIT, -1 for an error, another value for a
// message. A loop should test for -1 as well.
BOOL WINAPI GetMessageW(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax);
BOOL WINAPI TranslateMessage(const MSG *lpMsg);
LRESULT WINAPI DispatchMessageW(const MSG *lpMsg);
// Runs the window procedure and returns its answer, while PostMessageW only queues the message and
// returns before it is handled.
LRESULT WINAPI SendMessageW(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
BOOL WINAPI PostMessageW(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
void WINAPI PostQuitMessage(int nExitCode);
// Milliseconds in 32 bits, back to 0 after about 49.7 days. Subtract as DWORD and do not compare
// times directly: from 0xFFFFFFF0 to 0x10 the difference is 0x20, or 32 ms.
DWORD WINAPI GetTickCount(void);

typedef void(CALLBACK *TIMERPROC)(HWND, UINT, UINT_PTR, DWORD);
UINT_PTR WINAPI SetTimer(HWND hWnd, UINT_PTR nIDEvent, UINT uElapse, TIMERPROC lpTimerFunc);
BOOL WINAPI KillTimer(HWND hWnd, UINT_PTR uIDEvent);

// A null rectangle means the whole client area. The call marks the area for a later WM_PAINT and
// does not draw.
BOOL WINAPI InvalidateRect(HWND hWnd, const RECT *lpRect, BOOL bErase);
BOOL WINAPI ValidateRect(HWND hWnd, const RECT *lpRect);
HDC WINAPI BeginPaint(HWND hWnd, LPPAINTSTRUCT lpPaint);
BOOL WINAPI EndPaint(HWND hWnd, const PAINTSTRUCT *lpPaint);

// Give this context back with ReleaseDC; one from CreateCompatibleDC is freed with DeleteDC.
HDC WINAPI GetDC(HWND hWnd);
int WINAPI ReleaseDC(HWND hWnd, HDC hDC);
HDC WINAPI CreateCompatibleDC(HDC hdc);
BOOL WINAPI DeleteDC(HDC hdc);
// Returns the object it replaces. Keep that and select it again before deleting your own, since an
// object should not be deleted while a context still holds it.
HGDIOBJ WINAPI SelectObject(HDC hdc, HGDIOBJ h);
BOOL WINAPI DeleteObject(HGDIOBJ ho);
HGDIOBJ WINAPI GetStockObject(int i);
HGDIOBJ WINAPI GetCurrentObject(HDC hdc, UINT type);
HBITMAP WINAPI LoadBitmapW(HINSTANCE hInstance, LPCWSTR lpBitmapName);
HBITMAP WINAPI CreateCompatibleBitmap(HDC hdc, int cx, int cy);
HBRUSH WINAPI CreateSolidBrush(COLORREF color);
HPEN WINAPI CreatePen(int iStyle, int cWidth, COLORREF color);
BOOL WINAPI BitBlt(HDC hdc, int x, int y, int cx, int cy, HDC hdcSrc, int x1, int y1, DWORD rop);
int WINAPI SetROP2(HDC hdc, int rop2);
int WINAPI GetROP2(HDC hdc);
COLORREF WINAPI SetTextColor(HDC hdc, COLORREF color);
COLORREF WINAPI SetBkColor(HDC hdc, COLORREF color);
COLORREF WINAPI GetPixel(HDC hdc, int x, int y);
BOOL WINAPI Rectangle(HDC hdc, int left, int top, int right, int bottom);
int WINAPI FillRect(HDC hDC, const RECT *lprc, HBRUSH hbr);

HMENU WINAPI CreatePopupMenu(void);
// Copies the text, so the caller's buffer may go afterwards; null text leaves the item's text
// empty. An unknown menu, or MF_BITMAP or MF_OWNERDRAW in the flags, gives FALSE and adds nothing.
BOOL WINAPI AppendMenuW(HMENU hMenu, UINT uFlags, UINT_PTR uIDNewItem, LPCWSTR lpNewItem);
// Takes the menu's submenus along, so do not destroy those separately. A menu that is on screen
// closes with no choice made.
BOOL WINAPI DestroyMenu(HMENU hMenu);
BOOL WINAPI TrackPopupMenuEx(HMENU hMenu, UINT uFlags, int x, int y, HWND hwnd, LPTPMPARAMS lptpm);

int WINAPI MessageBoxW(HWND hWnd, LPCWSTR lpText, LPCWSTR lpCaption, UINT uType);

// dwLen is the size in bytes of the caller's record.
DWORD WINAPI GetSystemPowerStatusEx2(PSYSTEM_POWER_STATUS_EX2 pSystemPowerStatusEx2, DWORD dwLen, BOOL fUpdate);

// Wide formatting with the count of code units the buffer holds; %s takes a
// wide string, as on the device.
int swprintf(WCHAR *buffer, size_t count, const WCHAR *format, ...);

#endif
