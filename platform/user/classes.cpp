// Window classes.

#include <string>

#include <windows.h>

#include "core/context.h"
#include "user/window_table.h"

using namespace plat;

namespace {

// The longest class name the platform keeps.
constexpr size_t kMaxClassName = 255;

}  // namespace

ATOM WINAPI RegisterClassW(const WNDCLASSW *wc) {
    // A class is registered by its name; an atom names one already there.
    // A class without a procedure is taken: its windows answer 0 to all.
    if (!wc || !wc->lpszClassName || is_atom_arg(wc->lpszClassName)) return 0;
    if (wc->cbClsExtra < 0 || wc->cbWndExtra < 0) return 0;
    if (std::char_traits<char16_t>::length(wc->lpszClassName) > kMaxClassName) return 0;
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
    // No name at all is answered as done, as recorded: there is nothing to remove.
    if (!lpClassName) return TRUE;
    WindowTable &t = Context::current().windows();
    const WindowClass *cls = t.find_class_arg(lpClassName);
    return cls && t.remove_class(cls) ? TRUE : FALSE;
}
