// Wayland shows no client another's windows, so the layer's programs keep a
// registry of their top-level windows for the session, in a folder under
// $XDG_RUNTIME_DIR (see runtime_folder.h for how it is checked):
//  - claim-CLASS, locked by the one program that has windows of that
//    class: of several copies exactly one gets it, and a crash gives it up;
//    start-CLASS, locked by a program that looked for a window of the
//    class, found none, and may be about to make one;
//  - NAME.sock, a socket its owner listens on, and NAME.info (class and
//    title, renamed into place once written) for each window. A window is
//    there while its socket answers: an entry whose socket refuses is a
//    crashed program's, and whoever meets it removes it.
// Another program hides a window by connecting and saying so; the window
// stays hidden while that connection asks it, so a program that ends or
// dies without showing it again gives it back all the same.
// Nothing here waits on another program: a peer that does not answer is a
// window that is there but cannot be asked.
#pragma once

#include <poll.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "driver/driver.h"
#include "registry/messages.h"

namespace plat {

// One window of ours in the registry: its files, and the programs that
// connected to it.
class RegisteredWindow {
public:
    ~RegisteredWindow();
    RegisteredWindow(const RegisteredWindow &) = delete;
    RegisteredWindow &operator=(const RegisteredWindow &) = delete;

    // Another program wants it hidden.
    bool hidden() const;
    // Another program asked it to the top since the last call.
    bool take_raise() { return std::exchange(raise_, false); }

private:
    friend class SessionRegistry;
    RegisteredWindow() = default;

    struct Peer {
        int fd = -1;
        registry::PeerRequests asks;
    };
    int dir_ = -1;     // the registry's folder, its own descriptor
    std::string name;  // the entry's, without .sock or .info
    int listen_fd = -1;
    std::vector<Peer> peers;  // oldest first
    bool raise_ = false;
};

class SessionRegistry {
public:
    // Peers a window keeps at once: a newer one takes the place of the
    // oldest that hides nothing (else of the oldest).
    static constexpr size_t kMaxPeers = 16;

    // The registry in `runtime_dir` ($XDG_RUNTIME_DIR, null when unset),
    // made unless `make` is false; when it cannot be used, none: every
    // claim holds and no other program's window is found.
    SessionRegistry(const char *runtime_dir, bool make);
    ~SessionRegistry();
    SessionRegistry(const SessionRegistry &) = delete;
    SessionRegistry &operator=(const SessionRegistry &) = delete;

    bool usable() const { return dir_ >= 0; }
    // Why there is none, naming the folder and the fault ("" when usable).
    const std::string &problem() const { return problem_; }

    // A window of `class_name` is about to be made: false when another
    // program holds the class. The layer's own popup classes ('#') are
    // every program's and never claimed.
    [[nodiscard]] bool claim(const std::u16string &class_name);
    void release(const std::u16string &class_name);

    // Enters a window, nothing for the layer's popups (or without a registry).
    std::unique_ptr<RegisteredWindow> enter(const std::u16string &class_name, const std::u16string &title);

    // Another program's window of that class (any case) and title (none:
    // any title). Finding none, the class's start is taken, so that of
    // copies looking at once all but one find a window (one that cannot be
    // asked) and none of them fails to make its own; a claim of another
    // program's with no entry yet is such a window too.
    std::optional<ForeignId> find(const std::u16string &class_name, const std::u16string *title);
    void hide(ForeignId id, bool hidden);
    void raise(ForeignId id);
    bool exists(ForeignId id);
    // Gives up the starts no window of ours followed.
    void settle();

    // The wait: what to watch for these windows, then what it saw. True
    // when one of them was hidden, shown or raised.
    void watch(const std::vector<RegisteredWindow *> &windows, std::vector<pollfd> &fds);
    bool answer(const std::vector<RegisteredWindow *> &windows, const std::vector<pollfd> &fds, size_t first);

private:
    struct Link {
        std::string name;   // the entry's; "" for a claim without one
        std::string claim;  // the class's file part
        int fd = -1;        // -1: there, but it cannot be asked
    };
    struct Claim {
        int fd = -1;
        int windows = 0;
    };
    std::optional<ForeignId> link_to(const std::string &name, const std::string &claim);
    std::optional<ForeignId> claimed_elsewhere(const std::string &claim);
    void accept_peers(RegisteredWindow &w);
    void send(ForeignId id, char what);

    int dir_ = -1;
    std::string path_;
    std::string problem_;
    std::map<std::string, Claim> claims_;  // by the class's file part
    std::map<std::string, int> starts_;    // the same, the lock's fd
    std::map<ForeignId, Link> links_;
    ForeignId next_link_ = 1;
    int next_window_ = 1;
};

}  // namespace plat
