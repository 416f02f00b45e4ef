// Activation by a tap: a window that WM_MOUSEACTIVATE lets be activated is
// activated by the button going down, one with WS_EX_NOACTIVATE never is,
// and an answer that eats the click leaves no button message.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "probe.h"

namespace {

// What the case's windows heard, as "name:message(wParam)".
std::vector<std::string> heard;
LRESULT mouse_answer = MA_ACTIVATE;  // what the windows answer to WM_MOUSEACTIVATE

std::string name_of(HWND h) {
    char16_t title[8] = {};
    SendMessageW(h, WM_GETTEXT, 8, reinterpret_cast<LPARAM>(title));
    return std::string(1, static_cast<char>(title[0]));
}

LRESULT CALLBACK Record(HWND h, UINT m, WPARAM wp, LPARAM lp) {
    switch (m) {
    case WM_ACTIVATE: heard.push_back(name_of(h) + ":WM_ACTIVATE(" + std::to_string(LOWORD(wp)) + ")"); break;
    case WM_LBUTTONDOWN: heard.push_back(name_of(h) + ":WM_LBUTTONDOWN"); break;
    case WM_MOUSEACTIVATE: return mouse_answer;
    }
    return DefWindowProcW(h, m, wp, lp);
}

struct TapCase {
    const char *name;
    DWORD tapped_ex_style;  // of window "a", which is shown first and tapped
    LRESULT answer;
    std::vector<std::string> expected;
};
void PrintTo(const TapCase &c, std::ostream *os) { *os << c.name; }

class Activation : public testing::TestWithParam<TapCase> {};

TEST_P(Activation, ByATap) {
    probe::Run r;
    const DWORD ex = GetParam().tapped_ex_style;
    r.program([ex] {
        WNDCLASSW wc{};
        wc.lpfnWndProc = Record;
        wc.lpszClassName = u"Record";
        RegisterClassW(&wc);
        CreateWindowExW(ex, u"Record", u"a", WS_POPUP | WS_VISIBLE, 100, 100, 40, 40, nullptr, nullptr, nullptr,
                        nullptr);
        return CreateWindowExW(0, u"Record", u"b", WS_POPUP | WS_VISIBLE, 150, 100, 40, 40, nullptr, nullptr, nullptr,
                               nullptr);
    });
    r.session.settle();
    heard.clear();
    mouse_answer = GetParam().answer;
    r.session.tap({110, 110});
    EXPECT_EQ(heard, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Activation,
    testing::Values(TapCase{"activates", 0, MA_ACTIVATE, {"b:WM_ACTIVATE(0)", "a:WM_ACTIVATE(2)", "a:WM_LBUTTONDOWN"}},
                    TapCase{"activates_and_eats", 0, MA_ACTIVATEANDEAT, {"b:WM_ACTIVATE(0)", "a:WM_ACTIVATE(2)"}},
                    TapCase{"not_asked", 0, MA_NOACTIVATE, {"a:WM_LBUTTONDOWN"}},
                    TapCase{"eaten", 0, MA_NOACTIVATEANDEAT, {}},
                    TapCase{"never_with_noactivate", WS_EX_NOACTIVATE, MA_ACTIVATE, {"a:WM_LBUTTONDOWN"}}),
    [](const testing::TestParamInfo<TapCase> &info) { return std::string(info.param.name); });

}  // namespace
