// Window classes.

#include <windows.h>

#include "core/context.h"
#include "user/window_table.h"

using namespace plat;

ATOM WINAPI RegisterClassW(const WNDCLASSW *wc) {
    // A class is registered by its name; an atom names one already there.
    if (!wc || !wc->lpszClassName || is_atom_arg(wc->lpszClassName) || !wc->lpfnWndProc) return 0;
    WindowClass cls;
    cls.name = wc->lpszClassName;
    cls.style = wc->style;
    cls.proc = wc->lpfnWndProc;
    cls.background = wc->hbrBackground;
    cls.instance = wc->hInstance;
    return Context::current().windows().add_class(cls);
}

// By name or atom; refused while a window of the class is left.
BOOL WINAPI UnregisterClassW(LPCWSTR lpClassName, HINSTANCE) {
    WindowTable &t = Context::current().windows();
    const WindowClass *cls = t.find_class_arg(lpClassName);
    return cls && t.remove_class(cls) ? TRUE : FALSE;
}
