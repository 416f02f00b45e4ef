// What one program reads of another's through the registry, and so what a
// hostile one can write: a window's entry (its class and title, a line
// each) and the requests sent to a window, a byte each.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace plat::registry {

// An entry is refused unread beyond this.
constexpr size_t kMaxEntryText = 4096;

struct EntryText {
    std::u16string class_name;
    std::u16string title;
};

std::string entry_text(const std::u16string &class_name, const std::u16string &title);
// Nothing when it is not an entry: too long, or no line for the class.
std::optional<EntryText> parse_entry(std::string_view text);

constexpr char kHide = 'h', kShow = 's', kRaise = 't';

// What a peer asks of a window, after these bytes; any other byte means
// nothing. Only the last of a run of hides and shows counts.
struct PeerRequests {
    bool hides = false;
    bool raise = false;  // asked since the window last took it
};
void take_requests(std::string_view bytes, PeerRequests &state);

}  // namespace plat::registry
