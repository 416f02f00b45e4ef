// Every drawing call given what a careless or hostile program passes: no
// context, a deleted one, garbage, an object of another kind, extreme sizes
// and positions, every raster operation and flag bit. None may crash (this
// runs under ASan and UBSan too), and each answers as the platform does
// where the conformance recording has its answer.
#include <windows.h>

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "core/context.h"
#include "gdi/objects.h"
#include "gdi/rop3.h"
#include "headless/device.h"
#include "headless/headless_driver.h"

namespace {

using plat::headless::Device;
using plat::headless::HeadlessDriver;

struct Still final : plat::headless::Director {
    void idle(HeadlessDriver &, plat::Millis) override {}
};

// A fresh layer on a virtual device, with one good colour context to draw on.
class Hostile : public testing::Test {
protected:
    Hostile() : driver_(device_, still_), context_(driver_), scope_(context_) {
        WNDCLASSW wc{};
        wc.lpfnWndProc = DefWindowProcW;
        wc.hInstance = context_.module();
        wc.lpszClassName = u"Hostile";
        RegisterClassW(&wc);
        window_ =
            CreateWindowExW(0, u"Hostile", u"", WS_POPUP, 0, 0, 8, 8, nullptr, nullptr, context_.module(), nullptr);
        // Compatible with a window: a colour bitmap.
        HDC screen = GetDC(window_);
        good_ = CreateCompatibleDC(screen);
        colour_ = CreateCompatibleBitmap(screen, 8, 8);
        ReleaseDC(window_, screen);
        SelectObject(good_, colour_);
        gone_dc_ = CreateCompatibleDC(nullptr);
        DeleteDC(gone_dc_);
        gone_brush_ = CreateSolidBrush(RGB(1, 2, 3));
        DeleteObject(gone_brush_);
        brush_ = CreateSolidBrush(RGB(255, 0, 0));
        pen_ = CreatePen(PS_SOLID, 1, RGB(0, 0, 255));
    }
    ~Hostile() override {
        DeleteDC(good_);
        DeleteObject(colour_);
        DeleteObject(brush_);
        DeleteObject(pen_);
        DestroyWindow(window_);
    }

    // Everything that is not a context, named for the failure message.
    std::vector<std::pair<std::string, HDC>> bad_contexts() const {
        std::vector<std::pair<std::string, HDC>> out = {
            {"null", nullptr},
            {"deleted", gone_dc_},
            {"garbage", reinterpret_cast<HDC>(static_cast<uintptr_t>(0x12345678))},
            {"all ones", reinterpret_cast<HDC>(~uintptr_t{0})},
            {"a brush", reinterpret_cast<HDC>(brush_)},
            {"a pen", reinterpret_cast<HDC>(pen_)},
            {"a bitmap", reinterpret_cast<HDC>(colour_)},
            {"a stock object", static_cast<HDC>(GetStockObject(WHITE_BRUSH))},
        };
        for (uintptr_t v = 1; v <= 32; ++v)
            out.push_back({"small number " + std::to_string(v), reinterpret_cast<HDC>(v)});
        return out;
    }

    Device device_;
    Still still_;
    HeadlessDriver driver_;
    plat::Context context_;
    plat::ContextScope scope_;
    HWND window_ = nullptr;
    HDC good_ = nullptr, gone_dc_ = nullptr;
    HBITMAP colour_ = nullptr;
    HBRUSH brush_ = nullptr, gone_brush_ = nullptr;
    HPEN pen_ = nullptr;
};

// What each call that takes a context answers for one that is not there:
// the platform's failure value (FillRect answers 1 whatever the context).
struct ContextCall {
    const char *name;
    std::function<uint64_t(HDC bad, HDC good)> call;
    uint64_t answer;
    bool null_is_the_screen = false;  // null names the screen here, not a missing context
};

const ContextCall kContextCalls[] = {
    {"CreateCompatibleDC", [](HDC d, HDC) { return reinterpret_cast<uintptr_t>(CreateCompatibleDC(d)); }, 0, true},
    {"DeleteDC", [](HDC d, HDC) { return static_cast<uint64_t>(DeleteDC(d)); }, 0},
    {"SelectObject", [](HDC d, HDC) { return reinterpret_cast<uintptr_t>(SelectObject(d, GetStockObject(BLACK_PEN))); },
     0},
    {"GetCurrentObject", [](HDC d, HDC) { return reinterpret_cast<uintptr_t>(GetCurrentObject(d, OBJ_BRUSH)); }, 0},
    {"CreateCompatibleBitmap", [](HDC d, HDC) { return reinterpret_cast<uintptr_t>(CreateCompatibleBitmap(d, 4, 4)); },
     0},
    {"CreateCompatibleBitmap 0 x 0",
     [](HDC d, HDC) { return reinterpret_cast<uintptr_t>(CreateCompatibleBitmap(d, 0, 0)); }, 0},
    {"BitBlt onto it", [](HDC d, HDC g) { return static_cast<uint64_t>(BitBlt(d, 0, 0, 4, 4, g, 0, 0, SRCCOPY)); }, 0},
    {"BitBlt from it", [](HDC d, HDC g) { return static_cast<uint64_t>(BitBlt(g, 0, 0, 4, 4, d, 0, 0, SRCCOPY)); }, 0},
    {"BitBlt PATCOPY from it, which reads no source",
     [](HDC d, HDC g) { return static_cast<uint64_t>(BitBlt(g, 0, 0, 4, 4, d, 0, 0, PATCOPY)); }, 1},
    {"BitBlt width 0 from it",
     [](HDC d, HDC g) { return static_cast<uint64_t>(BitBlt(g, 0, 0, 0, 4, d, 0, 0, SRCCOPY)); }, 0},
    {"SetROP2", [](HDC d, HDC) { return static_cast<uint64_t>(SetROP2(d, R2_XORPEN)); }, 0},
    {"GetROP2", [](HDC d, HDC) { return static_cast<uint64_t>(GetROP2(d)); }, 0},
    {"SetTextColor", [](HDC d, HDC) { return static_cast<uint64_t>(SetTextColor(d, RGB(1, 2, 3))); }, CLR_INVALID},
    {"SetBkColor", [](HDC d, HDC) { return static_cast<uint64_t>(SetBkColor(d, RGB(1, 2, 3))); }, CLR_INVALID},
    {"GetPixel", [](HDC d, HDC) { return static_cast<uint64_t>(GetPixel(d, 0, 0)); }, CLR_INVALID},
    {"Rectangle", [](HDC d, HDC) { return static_cast<uint64_t>(Rectangle(d, 0, 0, 4, 4)); }, 0},
    {"FillRect",
     [](HDC d, HDC) {
         const RECT r{0, 0, 4, 4};
         return static_cast<uint64_t>(FillRect(d, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))));
     },
     1},
};

TEST_F(Hostile, EveryCallTakingAContextAnswersTheFailureForOneThatIsNotThere) {
    for (const auto &[what, bad] : bad_contexts())
        for (const ContextCall &c : kContextCalls) {
            if (!bad && c.null_is_the_screen) continue;
            EXPECT_EQ(c.call(bad, good_), c.answer) << c.name << " given " << what;
        }
    // The good context survived it all.
    EXPECT_NE(GetPixel(good_, 7, 7), CLR_INVALID);
}

// Objects that are not what a call takes.
TEST_F(Hostile, ObjectsOfTheWrongKindOrGoneAreRefused) {
    const std::pair<std::string, HGDIOBJ> bad[] = {
        {"null", nullptr},
        {"deleted brush", gone_brush_},
        {"garbage", reinterpret_cast<HGDIOBJ>(static_cast<uintptr_t>(0x12345678))},
        {"(HBRUSH)(COLOR_WINDOW + 1)", reinterpret_cast<HGDIOBJ>(static_cast<uintptr_t>(COLOR_WINDOW + 1))},
    };
    for (const auto &[what, obj] : bad) {
        EXPECT_EQ(SelectObject(good_, obj), nullptr) << what;
        EXPECT_EQ(DeleteObject(obj), FALSE) << what;
    }
    EXPECT_EQ(SelectObject(good_, good_), nullptr);
    EXPECT_EQ(DeleteDC(static_cast<HDC>(static_cast<HGDIOBJ>(brush_))), FALSE);
    EXPECT_EQ(GetStockObject(-1), nullptr);
    EXPECT_EQ(GetStockObject(INT_MAX), nullptr);
    EXPECT_EQ(GetStockObject(INT_MIN), nullptr);
    for (UINT type : {0u, 3u, 4u, 99u, UINT_MAX}) EXPECT_EQ(GetCurrentObject(good_, type), nullptr) << type;
    EXPECT_EQ(LoadBitmapW(context_.module(), MAKEINTRESOURCEW(1)), nullptr);
    EXPECT_EQ(LoadBitmapW(context_.module(), nullptr), nullptr);
    EXPECT_EQ(LoadBitmapW(nullptr, u"BAT"), nullptr);
}

// FillRect with a value that is no brush fills with the brush the context
// holds, as the platform selects the value first and fills with what is then
// selected; a system colour's value fills with that colour.
TEST_F(Hostile, FillRectWithAValueThatIsNoBrushUsesTheSelectedOne) {
    SelectObject(good_, brush_);
    const RECT r{0, 0, 2, 2};
    for (HBRUSH value : {static_cast<HBRUSH>(nullptr), gone_brush_, reinterpret_cast<HBRUSH>(pen_),
                         reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(0x12345678))}) {
        const RECT all{0, 0, 8, 8};
        FillRect(good_, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        EXPECT_EQ(FillRect(good_, &r, value), 1);
        EXPECT_EQ(GetPixel(good_, 1, 1), RGB(255, 0, 0));
    }
    EXPECT_EQ(FillRect(good_, nullptr, brush_), 0);
    EXPECT_EQ(FillRect(good_, &r, reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(COLOR_WINDOWTEXT + 1))), 1);
    EXPECT_EQ(GetPixel(good_, 1, 1), RGB(0, 0, 0));
    SelectObject(good_, GetStockObject(WHITE_BRUSH));
}

// Positions and sizes at the ends of int, zero and negative, for every call
// that takes them.
TEST_F(Hostile, ExtremeSizesAndPositionsDrawWithinTheSurfaceOrNothing) {
    const int values[] = {INT_MIN, INT_MIN + 1, -65536, -5, -1, 0, 1, 7, 65536, INT_MAX - 1, INT_MAX};
    SelectObject(good_, pen_);
    for (int a : values)
        for (int b : values) {
            SCOPED_TRACE(std::to_string(a) + ", " + std::to_string(b));
            EXPECT_EQ(BitBlt(good_, a, b, b, a, good_, b, a, SRCCOPY), TRUE);
            EXPECT_EQ(BitBlt(good_, 0, 0, a, b, nullptr, 0, 0, PATINVERT), TRUE);
            EXPECT_EQ(Rectangle(good_, a, b, b, a), TRUE);
            const RECT r{a, b, b, a};
            EXPECT_EQ(FillRect(good_, &r, brush_), 1);
            GetPixel(good_, a, b);
        }
    SelectObject(good_, GetStockObject(BLACK_PEN));
}

TEST_F(Hostile, CompatibleBitmapSizes) {
    struct Size {
        int cx, cy;
        bool made;
    };
    const Size sizes[] = {
        {0, 0, true},         {0, 5, true},        {5, 0, true},        {-3, 2, true},       {2, -3, true},
        {100000, 1, true},    {INT_MIN, 1, false}, {1, INT_MIN, false}, {INT_MAX, 1, false}, {INT_MAX, INT_MAX, false},
        {65536, 65536, false}};
    for (const Size &s : sizes) {
        HBITMAP b = CreateCompatibleBitmap(good_, s.cx, s.cy);
        EXPECT_EQ(b != nullptr, s.made) << s.cx << " x " << s.cy;
        DeleteObject(b);
    }
    EXPECT_EQ(context_.gdi().live(plat::GdiKind::Bitmap), 1) << "only the context's own bitmap is left";
}

// Every raster operation with and without a source context: those whose
// result depends on the source fail without one, the others draw.
TEST_F(Hostile, EveryRasterOperationWithAndWithoutASource) {
    SelectObject(good_, brush_);
    const plat::Pixel kAll[] = {0x000000, 0xFFFFFF};
    for (unsigned index = 0; index < 256; ++index) {
        bool reads_source = false;
        for (plat::Pixel p : kAll)
            for (plat::Pixel d : kAll)
                reads_source |= plat::rop3(index, p, 0x000000, d) != plat::rop3(index, p, 0xFFFFFF, d);
        const DWORD code = (index << 16) | 0xFFFF;  // garbage in the low word changes nothing
        EXPECT_EQ(BitBlt(good_, 0, 0, 4, 4, good_, 2, 2, code), TRUE) << index;
        EXPECT_EQ(BitBlt(good_, 0, 0, 4, 4, nullptr, 0, 0, code), reads_source ? FALSE : TRUE) << index;
    }
    SelectObject(good_, GetStockObject(NULL_BRUSH));
    EXPECT_EQ(BitBlt(good_, 0, 0, 4, 4, nullptr, 0, 0, PATCOPY), TRUE);
    SelectObject(good_, GetStockObject(WHITE_BRUSH));
}

// Every bit of a pen's style and every mix with each of its widths draws
// without harm, on colour and on monochrome.
TEST_F(Hostile, EveryPenStyleBitAndWidthDraws) {
    HDC mono = CreateCompatibleDC(nullptr);
    HBITMAP bits = CreateCompatibleBitmap(mono, 8, 8);
    SelectObject(mono, bits);
    const int widths[] = {INT_MIN, -3, 0, 1, 2, 5, 64, INT_MAX};
    for (int bit = 0; bit < 32; ++bit)
        for (int width : widths) {
            HPEN pen = CreatePen(static_cast<int>(1u << bit), width, PALETTEINDEX(bit));
            ASSERT_NE(pen, nullptr) << bit << " " << width;
            for (HDC dc : {good_, mono}) {
                HGDIOBJ old = SelectObject(dc, pen);
                SetROP2(dc, 1 + bit % 16);
                EXPECT_EQ(Rectangle(dc, 1, 1, 7, 7), TRUE);
                EXPECT_EQ(Rectangle(dc, 3, 3, 4, 6), TRUE);
                SelectObject(dc, old);
                SetROP2(dc, R2_COPYPEN);
            }
            DeleteObject(pen);
        }
    for (int mix : {INT_MIN, -1, 0, 17, INT_MAX}) EXPECT_EQ(SetROP2(good_, mix), 0) << mix;
    DeleteDC(mono);
    DeleteObject(bits);
    EXPECT_EQ(context_.gdi().live(plat::GdiKind::Pen), 1);
}

// Every value of a COLORREF's top byte: an RGB value or a palette entry.
TEST_F(Hostile, EveryColourFlagByteGivesAColour) {
    const RECT r{0, 0, 1, 1};
    for (unsigned top = 0; top < 256; ++top) {
        const COLORREF c = (top << 24) | 0x00345678;
        HBRUSH b = CreateSolidBrush(c);
        ASSERT_NE(b, nullptr);
        FillRect(good_, &r, b);
        DeleteObject(b);
        // An index past the default palette's twenty entries is black.
        EXPECT_EQ(GetPixel(good_, 0, 0), top & 1 ? RGB(0, 0, 0) : RGB(0x78, 0x56, 0x34)) << top;
        EXPECT_EQ(SetTextColor(good_, c), top ? (top - 1) << 24 | 0x00345678 : 0u) << top;
    }
    SetTextColor(good_, 0);
}

}  // namespace
