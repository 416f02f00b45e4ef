#include "registry/session_registry.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "crt/wstr.h"
#include "runtime_folder.h"

namespace plat {

namespace {

// The longest a finder waits for a window's socket to take its call.
constexpr int kConnectMillis = 100;
// What one wait takes of a peer, and of new peers, at most.
constexpr size_t kReadAtOnce = 512;
constexpr int kAcceptsAtOnce = 64;

bool shared_class(const std::u16string &class_name) { return !class_name.empty() && class_name[0] == u'#'; }

// A class as a file name: any byte, any case.
std::string file_part(const std::u16string &class_name) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (const unsigned char c : utf8_from_utf16(class_name)) {
        const unsigned char folded = (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c - 'A' + 'a') : c;
        out += kHex[folded >> 4];
        out += kHex[folded & 15];
    }
    return out;
}

// A socket has no *at call: it is reached through the folder's own
// descriptor, so no name on the way to it is looked up again.
bool address(int dir, const std::string &name, sockaddr_un &out) {
    out = {};
    out.sun_family = AF_UNIX;
    const std::string path = "/proc/self/fd/" + std::to_string(dir) + "/" + name;
    if (path.size() >= sizeof out.sun_path) return false;
    std::memcpy(out.sun_path, path.c_str(), path.size() + 1);
    return true;
}

std::optional<std::string> read_entry(int dir, const std::string &name) {
    const int fd = openat(dir, name.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    std::optional<std::string> text;
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && static_cast<size_t>(st.st_size) <= registry::kMaxEntryText) {
        text.emplace(registry::kMaxEntryText + 1, '\0');
        const ssize_t n = read(fd, text->data(), text->size());
        text->resize(n > 0 ? static_cast<size_t>(n) : 0);
    }
    close(fd);
    return text;
}

enum class Answer { Connected, Busy, Gone, Unknown };

// Connects without waiting longer than kConnectMillis: a window whose
// program does not take calls (stopped, hung, its queue full) is busy.
Answer connect_to(int dir, const std::string &name, int &fd) {
    fd = -1;
    sockaddr_un where;
    if (!address(dir, name, where)) return Answer::Unknown;
    const int s = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (s < 0) return Answer::Unknown;
    if (connect(s, reinterpret_cast<const sockaddr *>(&where), sizeof where) == 0) {
        fd = s;
        return Answer::Connected;
    }
    const int error = errno;
    if (error == EINPROGRESS) {
        pollfd p{s, POLLOUT, 0};
        int failure = 0;
        socklen_t size = sizeof failure;
        if (poll(&p, 1, kConnectMillis) == 1 && getsockopt(s, SOL_SOCKET, SO_ERROR, &failure, &size) == 0 &&
            failure == 0) {
            fd = s;
            return Answer::Connected;
        }
        close(s);
        return failure == ECONNREFUSED ? Answer::Gone : Answer::Busy;
    }
    close(s);
    if (error == EAGAIN) return Answer::Busy;
    if (error == ECONNREFUSED || error == ENOENT) return Answer::Gone;
    return Answer::Unknown;
}

// The peer has closed its end: a read would give 0.
bool closed(int fd) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 0) <= 0) return false;
    if (p.revents & (POLLHUP | POLLERR)) return true;
    char byte;
    return recv(fd, &byte, 1, MSG_PEEK | MSG_DONTWAIT) == 0;
}

int open_lock(int dir, const std::string &name) {
    return openat(dir, name.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
}

// A write lock on the whole file.
struct flock whole_file() {
    struct flock l {};
    l.l_type = F_WRLCK;
    l.l_whence = SEEK_SET;
    return l;
}

// Locks of the open file, not of the process: two of ours conflict as two
// programs' do, and the kernel drops one with its last descriptor, however
// its holder ends.
bool lock(int fd) {
    struct flock l = whole_file();
    return fcntl(fd, F_OFD_SETLK, &l) == 0;
}

// Another holds the lock on that file; asked without taking it.
bool locked_elsewhere(int dir, const std::string &name) {
    const int fd = openat(dir, name.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) return false;
    struct flock l = whole_file();
    const bool held = fcntl(fd, F_OFD_GETLK, &l) == 0 && l.l_type != F_UNLCK;
    close(fd);
    return held;
}

}  // namespace

RegisteredWindow::~RegisteredWindow() {
    for (const Peer &p : peers) close(p.fd);
    if (listen_fd >= 0) close(listen_fd);
    // The name first: a finder never meets an entry whose socket is gone
    // but thinks it stale only because it was being removed.
    unlinkat(dir_, (name + ".info").c_str(), 0);
    unlinkat(dir_, (name + ".sock").c_str(), 0);
    close(dir_);
}

bool RegisteredWindow::hidden() const {
    return std::any_of(peers.begin(), peers.end(), [](const Peer &p) { return p.asks.hides; });
}

SessionRegistry::SessionRegistry(const char *runtime_dir, bool make) {
    registry::Folder folder = registry::open_folder(runtime_dir, make);
    dir_ = folder.fd;
    path_ = std::move(folder.path);
    problem_ = std::move(folder.problem);
}

SessionRegistry::~SessionRegistry() {
    for (const auto &[name, claim] : claims_) close(claim.fd);
    for (const auto &[name, fd] : starts_) close(fd);
    for (const auto &[id, link] : links_)
        if (link.fd >= 0) close(link.fd);
    if (dir_ >= 0) close(dir_);
}

bool SessionRegistry::claim(const std::u16string &class_name) {
    if (!usable() || shared_class(class_name)) return true;
    const std::string name = file_part(class_name);
    if (auto it = claims_.find(name); it != claims_.end()) {
        ++it->second.windows;
        return true;
    }
    const int fd = open_lock(dir_, "claim-" + name);
    if (fd < 0) return true;  // a registry that cannot keep claims keeps none
    if (!lock(fd)) {
        close(fd);
        return false;
    }
    claims_[name] = {fd, 1};
    // The claim speaks for the class from now on.
    if (auto start = starts_.find(name); start != starts_.end()) {
        close(start->second);
        starts_.erase(start);
    }
    return true;
}

void SessionRegistry::release(const std::u16string &class_name) {
    if (!usable() || shared_class(class_name)) return;
    auto it = claims_.find(file_part(class_name));
    if (it == claims_.end() || --it->second.windows > 0) return;
    close(it->second.fd);
    claims_.erase(it);
}

void SessionRegistry::settle() {
    for (const auto &[name, fd] : starts_) close(fd);
    starts_.clear();
}

std::unique_ptr<RegisteredWindow> SessionRegistry::enter(const std::u16string &class_name,
                                                         const std::u16string &title) {
    if (!usable() || shared_class(class_name)) return nullptr;
    std::unique_ptr<RegisteredWindow> w(new RegisteredWindow());
    w->dir_ = fcntl(dir_, F_DUPFD_CLOEXEC, 0);
    w->name = "w" + std::to_string(getpid()) + "-" + std::to_string(next_window_++);
    const std::string sock = w->name + ".sock";
    unlinkat(dir_, sock.c_str(), 0);  // an earlier process of this number's
    sockaddr_un where;
    w->listen_fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (w->dir_ < 0 || w->listen_fd < 0 || !address(dir_, sock, where) ||
        bind(w->listen_fd, reinterpret_cast<const sockaddr *>(&where), sizeof where) != 0 ||
        listen(w->listen_fd, 8) != 0) {
        problem_ = "cannot listen on " + path_ + "/" + sock + ": " + std::strerror(errno);
        return nullptr;
    }
    // Listening before it can be found; found only once complete.
    const std::string info = w->name + ".info", part = info + ".part";
    const std::string text = registry::entry_text(class_name, title);
    const int fd = openat(dir_, part.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    const bool written = fd >= 0 && write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    if (fd >= 0) close(fd);
    if (!written || renameat(dir_, part.c_str(), dir_, info.c_str()) != 0) {
        unlinkat(dir_, part.c_str(), 0);
        problem_ = "cannot write " + path_ + "/" + info + ": " + std::strerror(errno);
        return nullptr;
    }
    return w;
}

std::optional<ForeignId> SessionRegistry::link_to(const std::string &name, const std::string &claim) {
    auto known = std::find_if(links_.begin(), links_.end(),
                              [&](const auto &l) { return l.second.name == name && l.second.claim == claim; });
    if (known == links_.end()) {
        known = links_.emplace(next_link_++, Link{name, claim, -1}).first;
    } else if (known->second.fd >= 0) {
        if (!closed(known->second.fd)) return known->first;
        close(known->second.fd);
        known->second.fd = -1;
    }
    if (name.empty()) return known->first;
    int fd = -1;
    switch (connect_to(dir_, name + ".sock", fd)) {
    case Answer::Connected: known->second.fd = fd; return known->first;
    case Answer::Busy: return known->first;
    case Answer::Gone:
        // A crashed program's window: no window at all.
        unlinkat(dir_, (name + ".info").c_str(), 0);
        unlinkat(dir_, (name + ".sock").c_str(), 0);
        break;
    case Answer::Unknown: break;
    }
    links_.erase(known);
    return std::nullopt;
}

std::optional<ForeignId> SessionRegistry::claimed_elsewhere(const std::string &claim) {
    if (!locked_elsewhere(dir_, "claim-" + claim)) return std::nullopt;
    return link_to("", claim);
}

std::optional<ForeignId> SessionRegistry::find(const std::u16string &class_name, const std::u16string *title) {
    if (!usable()) return std::nullopt;
    const int listing = openat(dir_, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR *folder = listing >= 0 ? fdopendir(listing) : nullptr;
    if (!folder) {
        if (listing >= 0) close(listing);
        return std::nullopt;
    }
    const std::string mine = "w" + std::to_string(getpid()) + "-";
    std::optional<ForeignId> found;
    bool seen_class = false;
    while (!found) {
        const dirent *e = readdir(folder);
        if (!e) break;
        const std::string file = e->d_name;
        if (file.size() < 6 || file.compare(file.size() - 5, 5, ".info") != 0 || file.rfind(mine, 0) == 0) continue;
        const auto text = read_entry(dir_, file);
        const auto entry = text ? registry::parse_entry(*text) : std::nullopt;
        if (!entry) continue;
        if (!class_name.empty() && !same_ignoring_case(entry->class_name, class_name)) continue;
        const auto link = link_to(file.substr(0, file.size() - 5), file_part(entry->class_name));
        if (!link) continue;  // a crashed program's
        if (title && !same_ignoring_case(entry->title, *title)) seen_class = true;
        else found = link;
    }
    closedir(folder);
    // A window of the class under another title holds the class's claim.
    if (found || seen_class || class_name.empty() || shared_class(class_name)) return found;
    const std::string claim = file_part(class_name);
    // Ours: no other program can have a window of the class.
    if (claims_.count(claim)) return std::nullopt;
    if (!starts_.count(claim)) {
        const int fd = open_lock(dir_, "start-" + claim);
        if (fd < 0) return claimed_elsewhere(claim);
        if (!lock(fd)) {
            // Another is starting one: there will be its window.
            close(fd);
            return link_to("", claim);
        }
        starts_[claim] = fd;
    }
    // Taken only after the start, since a starter gives that up only
    // once it holds the claim.
    if (auto other = claimed_elsewhere(claim)) {
        close(starts_[claim]);
        starts_.erase(claim);
        return other;
    }
    return std::nullopt;
}

void SessionRegistry::send(ForeignId id, char what) {
    auto it = links_.find(id);
    if (it != links_.end() && it->second.fd >= 0) (void)!::send(it->second.fd, &what, 1, MSG_NOSIGNAL | MSG_DONTWAIT);
}

void SessionRegistry::hide(ForeignId id, bool hidden) { send(id, hidden ? registry::kHide : registry::kShow); }

void SessionRegistry::raise(ForeignId id) { send(id, registry::kRaise); }

bool SessionRegistry::exists(ForeignId id) {
    auto it = links_.find(id);
    if (it == links_.end()) return false;
    if (it->second.fd >= 0) return !closed(it->second.fd);
    const Link l = it->second;  // a copy: asking again may drop the link
    if (l.name.empty()) return locked_elsewhere(dir_, "claim-" + l.claim);
    return link_to(l.name, l.claim).has_value();
}

void SessionRegistry::watch(const std::vector<RegisteredWindow *> &windows, std::vector<pollfd> &fds) {
    settle();
    for (const RegisteredWindow *w : windows) {
        fds.push_back({w->listen_fd, POLLIN, 0});
        for (const RegisteredWindow::Peer &p : w->peers) fds.push_back({p.fd, POLLIN, 0});
    }
}

void SessionRegistry::accept_peers(RegisteredWindow &w) {
    for (int n = 0; n < kAcceptsAtOnce; ++n) {
        int fd = accept4(w.listen_fd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0 && (errno == EMFILE || errno == ENFILE) && !w.peers.empty()) {
            // Out of descriptors: the oldest peer's makes room, so the
            // socket does not stay readable for ever.
            close(w.peers.front().fd);
            w.peers.erase(w.peers.begin());
            fd = accept4(w.listen_fd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        }
        if (fd < 0) return;
        if (w.peers.size() >= kMaxPeers) {
            auto idle = std::find_if(w.peers.begin(), w.peers.end(),
                                     [](const RegisteredWindow::Peer &p) { return !p.asks.hides; });
            if (idle == w.peers.end()) idle = w.peers.begin();
            close(idle->fd);
            w.peers.erase(idle);
        }
        w.peers.push_back({fd, {}});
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
        std::vector<size_t> gone;
        for (size_t i = 0; i < watched && at < fds.size(); ++i, ++at) {
            if (!fds[at].revents) continue;
            char bytes[kReadAtOnce];
            const ssize_t n = recv(w->peers[i].fd, bytes, sizeof bytes, MSG_DONTWAIT);
            if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR)) {
                gone.push_back(i);
                continue;
            }
            if (n < 0) continue;
            registry::PeerRequests &asks = w->peers[i].asks;
            registry::take_requests({bytes, static_cast<size_t>(n)}, asks);
            if (std::exchange(asks.raise, false)) w->raise_ = changed = true;
        }
        for (auto it = gone.rbegin(); it != gone.rend(); ++it) {
            close(w->peers[*it].fd);
            w->peers.erase(w->peers.begin() + static_cast<ptrdiff_t>(*it));
        }
        if (incoming) accept_peers(*w);
        changed = changed || was != w->hidden();
    }
    return changed;
}

}  // namespace plat
