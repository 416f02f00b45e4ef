// Hooks through which a test or the simulator watches what the layer does.
// Every method has a do-nothing default.
#pragma once

#include <string>
#include <vector>

#include <windows.h>

namespace plat {

class Observer {
public:
    virtual ~Observer() = default;
    // A message is about to reach a window procedure through the queue.
    virtual void dispatching(const MSG &msg) { (void)msg; }
    // WM_PAINT is about to reach a window procedure, from the queue or from
    // UpdateWindow.
    virtual void painting(HWND window) { (void)window; }
    virtual void window_visibility(HWND window, bool visible) { (void)window, (void)visible; }
    // One of the program's windows has just moved or changed size.
    virtual void window_moved(HWND window) { (void)window; }
    virtual void menu_opened(const std::vector<std::u16string> &items) { (void)items; }
    virtual void menu_closed(int chosen) { (void)chosen; }
    virtual void box_opened(const std::u16string &caption, const std::u16string &text) { (void)caption, (void)text; }
    virtual void box_closed(const std::u16string &caption) { (void)caption; }
};

}  // namespace plat
