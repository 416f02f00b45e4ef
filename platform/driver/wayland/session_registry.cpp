/*
 * Keeps a folder through which programs of one session find each other's windows and ask them to
 * hide, show or come to the top. claim locks a class for this process; enter opens a listening
 * socket and then publishes a text file with class and title; find, in another program, reads
 * those files, connects and hands out an id for hide, raise and exists. Requests are single bytes,
 * which the owner picks up by calling watch, polling, then calling answer with the same windows.
 * An empty dir_ turns claims, entries and searches off.
 */
#include "session_registry.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "crt/wstr.h"

namespace plat::wayland {

namespace {

constexpr char kFolder[] = "/voltrim-windows";
constexpr size_t kMaxInfo = 4096;
// What a program says to another's window, a byte each.
constexpr char kHide = 'h', kShow = 's', kRaise = 't';

bool shared_class(const std::u16string &class_name) { return !class_name.empty() && class_name[0] == u'#'; }

// A class as a file name: any byte, any case.
std::string file_part(const std::u16string &class_name) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    // Two hex digits a byte, so a slash in a class never reaches the path. Only ASCII capitals are
    // folded: "Ab" and "aB" both give 6162.
    for (const unsigned char c : utf8_from_utf16(class_name)) {
        const unsigned char folded = (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c - 'A' + 'a') : c;
        out += kHex[folded >> 4];
        out += kHex[folded & 15];
    }
    return out;
}

bool address(const std::string &path, sockaddr_un &out) {
    out = {};
    out.sun_family = AF_UNIX;
    // The terminating NUL must fit too, so a path as long as the array is already refused.
    if (path.size() >= sizeof out.sun_path) return false;
    std::memcpy(out.sun_path, path.c_str(), path.size() + 1);
    return true;
}

std::optional<std::string> read_small(const std::string &path) {
    // O_NONBLOCK keeps a FIFO of that name from stalling the open, and O_NOFOLLOW refuses a
    // symbolic link. A file over kMaxInfo, or one that is not regular, comes back as empty text,
    // which find passes over for want of a newline.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    std::string text;
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && static_cast<size_t>(st.st_size) <= kMaxInfo) {
        text.resize(kMaxInfo);
        const ssize_t n = read(fd, text.data(), text.size());
        text.resize(n > 0 ? static_cast<size_t>(n) : 0);
    }
    close(fd);
    return text;
}

// Connected to a window's socket, or -1 when nobody listens there.
int connect_to(const std::string &path) {
    sockaddr_un where;
    if (!address(path, where)) return -1;
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    if (connect(fd, reinterpret_cast<const sockaddr *>(&where), sizeof where) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// The peer has closed its end: a read would give 0.
bool closed(int fd) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 0) <= 0) return false;
    if (p.revents & (POLLHUP | POLLERR)) return true;
    // Readable may mean data as well as the end, so one byte is peeked at and left in the queue;
    // only a result of 0 is the end.
    char byte;
    return recv(fd, &byte, 1, MSG_PEEK | MSG_DONTWAIT) == 0;
}

}  // namespace

RegisteredWindow::~RegisteredWindow() {
    // Closing these connections is what turns exists false in the programs at the other end.
    for (const Peer &p : peers) close(p.fd);
    if (listen_fd >= 0) close(listen_fd);
    // The name first: a finder never meets an entry whose socket is gone
    // but thinks it stale only because it was being removed.
    unlink((base + ".info").c_str());
    unlink((base + ".sock").c_str());
}

bool RegisteredWindow::hidden() const {
    // Each connection has its own say: if two programs hide the window and one shows it again, it
    // stays hidden.
    return std::any_of(peers.begin(), peers.end(), [](const Peer &p) { return p.hides; });
}

SessionRegistry::SessionRegistry(const std::string &runtime_dir) {
    if (runtime_dir.empty()) {
        problem_ = "XDG_RUNTIME_DIR is not set";
        return;
    }
    const std::string dir = runtime_dir + kFolder;
    if (mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) {
        problem_ = "cannot make " + dir + ": " + std::strerror(errno);
        return;
    }
    // Set only after the folder is there, since the other methods take a non-empty dir_ to mean a
    // working registry.
    dir_ = dir;
}

SessionRegistry::~SessionRegistry() {
    for (const auto &[name, claim] : claims_) close(claim.first);
    // The owners see these connections end and drop whatever hiding was asked through them.
    for (const auto &[id, link] : links_) close(link.fd);
}

bool SessionRegistry::claim(const std::u16string &class_name) {
    if (dir_.empty() || shared_class(class_name)) return true;
    const std::string name = file_part(class_name);
    // A lock belongs to the opened file, so opening it again would clash with our own lock.
    // Further windows of the class are counted instead: two claims need two releases.
    if (auto it = claims_.find(name); it != claims_.end()) {
        ++it->second.second;
        return true;
    }
    const int fd = open((dir_ + "/claim-" + name).c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return true;  // a registry that cannot keep claims keeps none
    // The kernel gives the lock to one and takes it back when its holder
    // ends, however it ends.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        close(fd);
        return false;
    }
    claims_[name] = {fd, 1};
    return true;
}

void SessionRegistry::release(const std::u16string &class_name) {
    if (dir_.empty() || shared_class(class_name)) return;
    auto it = claims_.find(file_part(class_name));
    if (it == claims_.end() || --it->second.second > 0) return;
    // Closing the descriptor gives up the lock. The file stays, because with it removed a program
    // that had already opened it and one that made a new file could both hold a lock.
    close(it->second.first);
    claims_.erase(it);
}

std::unique_ptr<RegisteredWindow> SessionRegistry::enter(const std::u16string &class_name,
                                                         const std::u16string &title) {
    if (dir_.empty() || shared_class(class_name)) return nullptr;
    std::unique_ptr<RegisteredWindow> w(new RegisteredWindow());
    // Process number and a running count, for example w1234-1, keep entries of live programs
    // apart. From here a failed return destroys w, which closes the socket and removes its files.
    w->base = dir_ + "/w" + std::to_string(getpid()) + "-" + std::to_string(next_window_++);
    sockaddr_un where;
    const std::string sock = w->base + ".sock";
    unlink(sock.c_str());  // an earlier process of this number's
    w->listen_fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (w->listen_fd < 0 || !address(sock, where) ||
        bind(w->listen_fd, reinterpret_cast<const sockaddr *>(&where), sizeof where) != 0 ||
        listen(w->listen_fd, 8) != 0) {
        problem_ = "cannot listen on " + sock + ": " + std::strerror(errno);
        return nullptr;
    }
    // Listening before it can be found; found only once complete.
    const std::string info = w->base + ".info", part = info + ".part";
    const std::string text = utf8_from_utf16(class_name) + "\n" + utf8_from_utf16(title) + "\n";
    const int fd = open(part.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    const bool written = fd >= 0 && write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    if (fd >= 0) close(fd);
    // The rename makes the entry appear whole or not at all. Until then the name ends in .part,
    // which find ignores.
    if (!written || rename(part.c_str(), info.c_str()) != 0) {
        unlink(part.c_str());
        problem_ = "cannot write " + info + ": " + std::strerror(errno);
        return nullptr;
    }
    return w;
}

std::optional<ForeignId> SessionRegistry::find(const std::u16string &class_name, const std::u16string *title) {
    if (dir_.empty()) return std::nullopt;
    DIR *folder = opendir(dir_.c_str());
    if (!folder) return std::nullopt;
    const std::string mine = "w" + std::to_string(getpid()) + "-";
    std::optional<ForeignId> found;
    while (dirent *e = readdir(folder)) {
        const std::string name = e->d_name;
        // Our own windows are skipped. The dash in `mine` matters: process 12 must not take
        // w123-1.info for its own.
        if (name.size() < 6 || name.compare(name.size() - 5, 5, ".info") != 0 || name.rfind(mine, 0) == 0) continue;
        const std::string base = dir_ + "/" + name.substr(0, name.size() - 5);
        const auto text = read_small(base + ".info");
        if (!text) continue;
        // The first newline ends the class; just the last one is taken off the rest, so a title
        // may contain newlines itself.
        const size_t nl = text->find('\n');
        if (nl == std::string::npos) continue;
        const std::u16string cls = utf16_from_utf8(text->substr(0, nl));
        std::string rest = text->substr(nl + 1);
        if (!rest.empty() && rest.back() == '\n') rest.pop_back();
        if (!class_name.empty() && !same_ignoring_case(cls, class_name)) continue;
        // A null title accepts any, while an empty one matches only windows without a title.
        if (title && !same_ignoring_case(utf16_from_utf8(rest), *title)) continue;
        // Known already, and still answering: the same window.
        auto known = std::find_if(links_.begin(), links_.end(), [&](const auto &l) { return l.second.base == base; });
        // The owner keeps the hide request per connection, so a later show must travel over the
        // same one to undo it.
        if (known != links_.end() && !closed(known->second.fd)) {
            found = known->first;
            break;
        }
        const int fd = connect_to(base + ".sock");
        if (fd < 0) {
            // A crashed program's window: no window at all.
            if (errno == ECONNREFUSED || errno == ENOENT) {
                unlink((base + ".info").c_str());
                unlink((base + ".sock").c_str());
            }
            continue;
        }
        // The old connection has ended but the entry answers again: the id stays the same, while
        // the owner counts the new connection as not hiding.
        if (known != links_.end()) {
            close(known->second.fd);
            known->second.fd = fd;
            found = known->first;
        } else {
            found = next_link_++;
            links_[*found] = {base, fd};
        }
        break;
    }
    closedir(folder);
    return found;
}

void SessionRegistry::send(ForeignId id, char what) {
    auto it = links_.find(id);
    // MSG_NOSIGNAL keeps a vanished owner from ending us with SIGPIPE, and MSG_DONTWAIT keeps a
    // slow one from blocking us. An unknown id is ignored.
    if (it != links_.end()) (void)!::send(it->second.fd, &what, 1, MSG_NOSIGNAL | MSG_DONTWAIT);
}

void SessionRegistry::hide(ForeignId id, bool hidden) { send(id, hidden ? kHide : kShow); }

void SessionRegistry::raise(ForeignId id) { send(id, kRaise); }

bool SessionRegistry::exists(ForeignId id) {
    auto it = links_.find(id);
    return it != links_.end() && !closed(it->second.fd);
}

void SessionRegistry::watch(const std::vector<RegisteredWindow *> &windows, std::vector<pollfd> &fds) {
    for (const RegisteredWindow *w : windows) {
        // answer walks the results in this very order, the listening socket and then its peers.
        // Windows with two peers and none take places 0 to 2 and 3, counted from `first`, so
        // neither list may change in between.
        fds.push_back({w->listen_fd, POLLIN, 0});
        for (const RegisteredWindow::Peer &p : w->peers) fds.push_back({p.fd, POLLIN, 0});
    }
}

bool SessionRegistry::answer(const std::vector<RegisteredWindow *> &windows, const std::vector<pollfd> &fds,
                             size_t first) {
    bool changed = false;
    size_t at = first;
    for (RegisteredWindow *w : windows) {
        const bool was = w->hidden();
        // The peers as they were watched; those accepted now come after.
        const size_t watched = w->peers.size();
        const bool incoming = at < fds.size() && fds[at].revents != 0;
        ++at;
        // Peers are not erased while reading, since index i must keep step with the polled
        // entries.
        std::vector<size_t> gone;
        for (size_t i = 0; i < watched && at < fds.size(); ++i, ++at) {
            if (!fds[at].revents) continue;
            char bytes[64];
            const ssize_t n = recv(w->peers[i].fd, bytes, sizeof bytes, MSG_DONTWAIT);
            // Closed or broken. EAGAIN and EINTR only mean nothing was read this time.
            if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR)) {
                gone.push_back(i);
                continue;
            }
            for (ssize_t k = 0; k < n; ++k) {
                if (bytes[k] == kHide) w->peers[i].hides = true;
                else if (bytes[k] == kShow) w->peers[i].hides = false;
                else if (bytes[k] == kRaise) w->raise_ = changed = true;
            }
        }
        // From the back, so the remaining indices still hold: of peers 1 and 3, 3 goes first.
        for (auto it = gone.rbegin(); it != gone.rend(); ++it) {
            close(w->peers[*it].fd);
            w->peers.erase(w->peers.begin() + static_cast<ptrdiff_t>(*it));
        }
        if (incoming)
            while (true) {
                const int fd = accept4(w->listen_fd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
                if (fd < 0) break;
                w->peers.push_back({fd, false});
            }
        // Compared after departures too, so losing the last hiding peer counts as a change. A hide
        // and a show read together cancel out, but a raise counts regardless.
        changed = changed || was != w->hidden();
    }
    return changed;
}

}  // namespace plat::wayland
