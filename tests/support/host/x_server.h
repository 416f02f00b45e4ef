// Starting and ending an X server of a test's own: it picks a free display
// number and writes it to the pipe -displayfd names once it takes
// connections, so tests side by side never meet.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace voltrim_test {

struct StartedServer {
    pid_t pid;
    std::string display;  // ":N"
};

// `argv` without -displayfd, which is added. Nothing, with `error` set, when
// no server came up within 20 s.
[[nodiscard]] std::optional<StartedServer> start_x_server(std::vector<std::string> argv, std::string &error);
// SIGTERM, then SIGKILL when it lingers; always reaped.
void stop_x_server(pid_t pid);

}  // namespace voltrim_test
