// Class registration: what RegisterClassW refuses and accepts, and
// UnregisterClassW given no name.
#include "log.h"

namespace {

// Gives the later registrations a valid procedure, so that the argument each one varies is what
// decides the answer.
LRESULT CALLBACK plain_proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(window, message, wParam, lParam);
}

// Undoes a successful registration at once, so that ProbeExtra can be tried three times without an
// earlier success turning the next try into a duplicate. The answer is 0 or 1, as the atom's own
// value could differ between runs.
BOOL registers(const WCHAR *name, WNDPROC proc, int class_extra, int window_extra) {
    WNDCLASSW wc = {};
    wc.lpfnWndProc = proc;
    wc.hInstance = g_instance;
    wc.cbClsExtra = class_extra;
    wc.cbWndExtra = window_extra;
    wc.lpszClassName = name;
    const ATOM atom = RegisterClassW(&wc);
    if (atom) UnregisterClassW(name, g_instance);
    return atom != 0;
}

}  // namespace

void run_class_cases(void) {
    begin_case("class_registration");
    say("no window procedure %d", registers(TEXT("ProbeNoProc"), 0, 0, 0));
    WCHAR name[258];
    // The letters fill places 0 to 256. A terminator at 255 leaves 255 characters; an 'x' there
    // and the terminator at 256 make the name one longer.
    for (int i = 0; i < 257; ++i) name[i] = (WCHAR)('a' + i % 26);
    name[255] = 0;
    say("a name of 255 characters %d", registers(name, plain_proc, 0, 0));
    name[255] = 'x';
    name[256] = 0;
    say("a name of 256 characters %d", registers(name, plain_proc, 0, 0));
    say("cbWndExtra -1 %d", registers(TEXT("ProbeExtra"), plain_proc, 0, -1));
    say("cbClsExtra -1 %d", registers(TEXT("ProbeExtra"), plain_proc, -1, 0));
    say("cbWndExtra 40 %d", registers(TEXT("ProbeExtra"), plain_proc, 0, 40));
    say("an empty name %d", registers(TEXT(""), plain_proc, 0, 0));
    say("the dialog class's name %d", registers(TEXT("#32770"), plain_proc, 0, 0));
    say("UnregisterClassW(NULL) %d", UnregisterClassW(0, g_instance));
    say("UnregisterClassW of no such class %d", UnregisterClassW(TEXT("ProbeNeverThere"), g_instance));
}
