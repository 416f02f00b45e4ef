// Window classes.

#include <windows.h>

#include "core/context.h"
#include "user/window_table.h"

using namespace plat;

ATOM WINAPI RegisterClassW(const WNDCLASSW *wc) {
    // A name and a procedure are required; 0 also comes back from add_class when the name is
    // taken.
    if (!wc || !wc->lpszClassName || !wc->lpfnWndProc) return 0;
    WindowClass cls;
    cls.name = wc->lpszClassName;
    cls.style = wc->style;
    cls.proc = wc->lpfnWndProc;
    cls.background = wc->hbrBackground;
    cls.instance = wc->hInstance;
    return Context::current().windows().add_class(cls);
}

BOOL WINAPI UnregisterClassW(LPCWSTR lpClassName, HINSTANCE) {
    // remove_class takes a string view, which must not be built from a null pointer.
    return lpClassName && Context::current().windows().remove_class(lpClassName) ? TRUE : FALSE;
}
