/*
 * Turns a window's class and title into the two-line text of an entry and back, and folds the
 * one-byte requests of a peer into its state.
 */
#include "registry/messages.h"

#include "crt/wstr.h"

namespace plat::registry {

std::string entry_text(const std::u16string &class_name, const std::u16string &title) {
    return utf8_from_utf16(class_name) + "\n" + utf8_from_utf16(title) + "\n";
}

std::optional<EntryText> parse_entry(std::string_view text) {
    if (text.size() > kMaxEntryText) return std::nullopt;
    const size_t nl = text.find('\n');
    if (nl == std::string_view::npos) return std::nullopt;
    std::string_view title = text.substr(nl + 1);
    // What follows the title's newline is dropped, so "A\nB\nC" gives class "A" and title "B"; a
    // title without that newline is taken whole.
    if (const size_t end = title.find('\n'); end != std::string_view::npos) title = title.substr(0, end);
    return EntryText{utf16_from_utf8(text.substr(0, nl)), utf16_from_utf8(title)};
}

void take_requests(std::string_view bytes, PeerRequests &state) {
    for (const char b : bytes) {
        if (b == kHide) state.hides = true;
        else if (b == kShow) state.hides = false;
        else if (b == kRaise) state.raise = true;
    }
}

}  // namespace plat::registry
