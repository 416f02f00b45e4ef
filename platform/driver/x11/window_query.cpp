/*
 * Reads window trees, properties and attributes from the server in two ways. The free functions go
 * through Xlib and block for each reply, so a walk such as client_of pays a round trip for every
 * window it tries. Questions queues xcb requests on the same connection and hands back an index
 * for each; a caller asks for everything first and only then takes answers, since taking one early
 * splits the batch. Both copy results into containers of their own before the reply's buffer is
 * freed.
 */
#include "window_query.h"

#include <X11/Xlib-xcb.h>
#include <xcb/xcbext.h>

#include <cstdlib>
#include <utility>

#include "text_encoding.h"

namespace plat::x11 {

namespace {

// Frames nest the client a level or two deep; further is not a frame.
constexpr int kFrameDepth = 4;

// Owns the buffer that XGetWindowProperty allocates, so callers copy what they need before it
// leaves scope. Use a fresh one for each read: a second read into the same object would overwrite
// the pointer and leak the first buffer.
struct Property {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned char *data = nullptr;
    ~Property() {
        if (data) XFree(data);
    }
};

// The length is in 4-byte units, so at most 256 KiB is read. Success alone proves little: the call
// also succeeds with type 0 for a property that is not set, and with the real type but no data
// when the types differ.
bool read_property(Display *display, Window w, Atom property, Atom type, Property &out) {
    unsigned long after = 0;
    int status = XGetWindowProperty(display, w, property, 0, 1 << 16, False, type, &out.type, &out.format, &out.count,
                                    &after, &out.data);
    return status == Success && out.type != 0 && (type == AnyPropertyType || out.type == type);
}

// Depth first, testing the window itself before its children, so an unframed client is found with
// a single query.
Window find_wm_state(Display *display, Atom wm_state, Window w, int depth) {
    if (has_property(display, w, wm_state)) return w;
    if (depth == 0) return 0;
    for (Window child : children_of(display, w))
        if (Window found = find_wm_state(display, wm_state, child, depth - 1)) return found;
    return 0;
}

}  // namespace

std::vector<Window> children_of(Display *display, Window w) {
    Window root = 0, parent = 0;
    Window *children = nullptr;
    unsigned int count = 0;
    std::vector<Window> out;
    if (XQueryTree(display, w, &root, &parent, &children, &count)) out.assign(children, children + count);
    if (children) XFree(children);
    return out;
}

// Nothing means the query failed; the root itself has parent 0, which toplevel_of checks
// separately. Xlib allocates the child list even though only the parent is wanted, so it is freed
// here.
std::optional<Window> parent_of(Display *display, Window w) {
    Window root = 0, parent = 0;
    Window *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, w, &root, &parent, &children, &count)) return std::nullopt;
    if (children) XFree(children);
    return parent;
}

// Climbs until the parent is the root: for a client in a frame, the first step moves to the frame
// and the second returns it. If a query fails or the depth runs out, the result is the last window
// reached.
Window toplevel_of(Display *display, Window root, Window w) {
    for (int depth = 0; depth <= kFrameDepth; ++depth) {
        auto parent = parent_of(display, w);
        if (!parent || *parent == root || *parent == 0) return w;
        w = *parent;
    }
    return w;
}

bool has_property(Display *display, Window w, Atom property) {
    Property p;
    return read_property(display, w, property, AnyPropertyType, p);
}

// Falls back to `toplevel` itself, never 0. X11Driver::band_cover relies on this: an
// override-redirect window that is its own client counts as a popup, not a frame.
Window client_of(const Connection &connection, Window toplevel) {
    Window client = find_wm_state(connection.display(), connection.atoms().wm_state, toplevel, kFrameDepth);
    return client ? client : toplevel;
}

std::optional<std::string> class_of(Display *display, Window w) {
    XClassHint hint{};
    if (!XGetClassHint(display, w, &hint)) return std::nullopt;
    std::optional<std::string> out;
    if (hint.res_class) out = hint.res_class;
    if (hint.res_name) XFree(hint.res_name);
    if (hint.res_class) XFree(hint.res_class);
    return out;
}

std::string name_of(const Connection &connection, Window w) {
    Display *display = connection.display();
    const Atoms &atoms = connection.atoms();
    // A _NET_WM_NAME that is set but empty is still the answer; WM_NAME is tried only when the
    // first is absent or has another type or format.
    if (Property p; read_property(display, w, atoms.net_wm_name, atoms.utf8_string, p) && p.format == 8)
        return std::string(reinterpret_cast<char *>(p.data), p.count);
    Property p;
    if (!read_property(display, w, XA_WM_NAME, AnyPropertyType, p) || p.format != 8) return {};
    std::string bytes(reinterpret_cast<char *>(p.data), p.count);
    if (p.type == XA_STRING) return utf8_from_latin1(bytes);
    // UTF8_STRING as it is; COMPOUND_TEXT that is plain ASCII reads the same.
    return bytes;
}

std::optional<std::vector<long>> long_property(Display *display, Window w, Atom property, Atom type) {
    Property p;
    if (!read_property(display, w, property, type, p) || p.format != 32) return std::nullopt;
    const auto *values = reinterpret_cast<const long *>(p.data);  // format 32 arrives as longs
    return std::vector<long>(values, values + p.count);
}

bool wants_above(const Connection &connection, Window w) {
    Property p;
    if (!read_property(connection.display(), w, connection.atoms().net_wm_state, XA_ATOM, p) || p.format != 32)
        return false;
    const auto *states = reinterpret_cast<const unsigned long *>(p.data);  // format 32 arrives as longs
    for (unsigned long i = 0; i < p.count; ++i)
        if (states[i] == connection.atoms().net_wm_state_above) return true;
    return false;
}

// This is Xlib's own connection, borrowed and not closed here. Requests from both libraries keep
// their order, so a question asked after an XSelectInput is answered after it took effect.
Questions::Questions(Display *display) : connection_(XGetXCBConnection(display)) {}

// Replies nobody took would otherwise stay queued in xcb for as long as the connection lives.
Questions::~Questions() {
    for (unsigned int sequence : asked_)
        if (sequence) xcb_discard_reply(connection_, sequence);
}

size_t Questions::property(Window w, Atom property, Atom type) {
    asked_.push_back(xcb_get_property(connection_, 0, static_cast<xcb_window_t>(w), static_cast<xcb_atom_t>(property),
                                      static_cast<xcb_atom_t>(type), 0, 1 << 16)
                         .sequence);
    return asked_.size() - 1;
}

size_t Questions::attributes(Window w) {
    asked_.push_back(xcb_get_window_attributes(connection_, static_cast<xcb_window_t>(w)).sequence);
    return asked_.size() - 1;
}

size_t Questions::children(Window w) {
    asked_.push_back(xcb_query_tree(connection_, static_cast<xcb_window_t>(w)).sequence);
    return asked_.size() - 1;
}

// Each answer can be taken once: its sequence number becomes 0, so a second call gives null, as
// does a request that failed. The caller frees the result.
void *Questions::reply(size_t question) {
    if (question >= asked_.size() || !asked_[question]) return nullptr;
    xcb_generic_error_t *error = nullptr;
    void *out = xcb_wait_for_reply(connection_, std::exchange(asked_[question], 0), &error);
    std::free(error);
    return out;
}

std::optional<std::vector<long>> Questions::longs(size_t question) {
    auto *r = static_cast<xcb_get_property_reply_t *>(reply(question));
    if (!r) return std::nullopt;
    std::optional<std::vector<long>> out;
    if (r->type != XCB_NONE && r->format == 32) {
        // Unlike Xlib, xcb leaves the values packed in 32 bits, and the length is in bytes: 48
        // bytes make 12 values. Reading them as int32_t turns 0xFFFFFFFF into -1 when widened to
        // long.
        const auto *values = static_cast<const int32_t *>(xcb_get_property_value(r));
        // Signed, as Xlib gives 32-bit values.
        out.emplace(values, values + xcb_get_property_value_length(r) / 4);
    }
    std::free(r);
    return out;
}

// WorkArea also uses this as its test that a window still exists, because nothing comes back for
// one that has gone.
std::optional<int> Questions::map_state(size_t question) {
    auto *r = static_cast<xcb_get_window_attributes_reply_t *>(reply(question));
    if (!r) return std::nullopt;
    const int state = r->map_state;
    std::free(r);
    return state;
}

// An empty list is a window without children; nothing means the query failed. The ids are 32 bits
// wide in the reply and are widened to Window one by one.
std::optional<std::vector<Window>> Questions::windows(size_t question) {
    auto *r = static_cast<xcb_query_tree_reply_t *>(reply(question));
    if (!r) return std::nullopt;
    const xcb_window_t *children = xcb_query_tree_children(r);
    std::vector<Window> out(children, children + xcb_query_tree_children_length(r));
    std::free(r);
    return out;
}

}  // namespace plat::x11
