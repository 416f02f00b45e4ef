// Wayland shows no client another's windows, so the layer's programs keep a
// registry of their top-level windows for the session, in a folder under
// $XDG_RUNTIME_DIR:
//  - claim-CLASS, locked (flock) by the one program that has windows of that
//    class: of several copies started together exactly one gets it, and a
//    crash gives it up;
//  - NAME.sock, a socket its owner listens on, and NAME.info (class and
//    title, renamed into place once written) for each window. A window is
//    there while its socket answers: an entry whose socket refuses is a
//    crashed program's, and whoever meets it removes it.
// Another program hides a window by connecting and saying so; the window
// stays hidden while that connection asks it, so a program that ends or
// dies without showing it again gives it back all the same.
#pragma once

#include <poll.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "driver/driver.h"

namespace plat::wayland {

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
        bool hides = false;
    };
    std::string base;  // the entry's path, without .sock or .info
    int listen_fd = -1;
    std::vector<Peer> peers;
    bool raise_ = false;
};

class SessionRegistry {
public:
    // `runtime_dir` empty: no registry (no session folder); every claim
    // holds and no other program's window is found.
    explicit SessionRegistry(const std::string &runtime_dir);
    ~SessionRegistry();
    SessionRegistry(const SessionRegistry &) = delete;
    SessionRegistry &operator=(const SessionRegistry &) = delete;

    // Where it is kept, or why it is not ("" once it is).
    const std::string &problem() const { return problem_; }

    // A window of `class_name` is about to be made: false when another
    // program holds the class. The layer's own popup classes ('#') are
    // every program's and never claimed.
    bool claim(const std::u16string &class_name);
    void release(const std::u16string &class_name);

    // Enters a window, nothing for the layer's popups (or without a registry).
    std::unique_ptr<RegisteredWindow> enter(const std::u16string &class_name, const std::u16string &title);

    // Another program's window of that class (any case) and title (none:
    // any title).
    std::optional<ForeignId> find(const std::u16string &class_name, const std::u16string *title);
    void hide(ForeignId id, bool hidden);
    void raise(ForeignId id);
    bool exists(ForeignId id);

    // The wait: what to watch for these windows, then what it saw. True
    // when one of them was hidden, shown or raised.
    void watch(const std::vector<RegisteredWindow *> &windows, std::vector<pollfd> &fds);
    bool answer(const std::vector<RegisteredWindow *> &windows, const std::vector<pollfd> &fds, size_t first);

private:
    struct Link {
        std::string base;
        int fd = -1;
    };
    void send(ForeignId id, char what);

    std::string dir_;
    std::string problem_;
    std::map<std::string, std::pair<int, int>> claims_;  // claim file: its fd and windows
    std::map<ForeignId, Link> links_;
    ForeignId next_link_ = 1;
    int next_window_ = 1;
};

}  // namespace plat::wayland
