// What another program can put in the session's registry: a window's entry
// as a finder reads it, and the bytes it sends to a window of ours.
#include <cstdint>
#include <string>
#include <string_view>

#include "registry/messages.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    if (const auto entry = plat::registry::parse_entry(bytes)) {
        // What it says of itself reads back as the same entry.
        const std::string text = plat::registry::entry_text(entry->class_name, entry->title);
        if (text.size() <= plat::registry::kMaxEntryText) {
            const auto again = plat::registry::parse_entry(text);
            if (!again || again->class_name != entry->class_name || again->title != entry->title) __builtin_trap();
        }
    }
    plat::registry::PeerRequests asks;
    plat::registry::take_requests(bytes, asks);
    return 0;
}
