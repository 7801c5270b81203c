/*
 * Supplies the far end for serial tests: it starts socat as a child process, waits until both pty
 * links exist, and ends the child in the destructor. A polling read loop collects what another
 * process writes, and a separate check looks at the network interfaces.
 */
#include "pty_pair_posix.h"

#include <fcntl.h>
#include <net/if.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>

extern char** environ;

namespace fs = std::filesystem;

bool PtyPair::Start(const fs::path& dir) {
    dir_ = dir;
    std::string a = "pty,rawer,link=" + A().string();
    std::string b = "pty,rawer,link=" + B().string();
    const char* argv[] = {"socat", a.c_str(), b.c_str(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    int rc = posix_spawnp(&socat_, "socat", &actions, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        // The pid is unspecified after a failed spawn, so it is zeroed to keep the destructor from
        // signalling a process that is not ours.
        socat_ = 0;
        return false;
    }
    for (int i = 0; i < 100 && !(fs::exists(A()) && fs::exists(B())); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return fs::exists(A()) && fs::exists(B());
}

PtyPair::~PtyPair() {
    if (socat_ > 0) {
        kill(socat_, SIGTERM);
        // Reaps the child, so that no zombie stays behind.
        waitpid(socat_, nullptr, 0);
    }
}

bool OnlyLoopback() {
    struct if_nameindex* names = if_nameindex();
    if (names == nullptr) return false;
    bool only = true;
    // The array ends with an entry of index 0; one name other than "lo" settles the answer as
    // false.
    for (auto* n = names; n->if_index != 0; ++n) only = only && std::strcmp(n->if_name, "lo") == 0;
    if_freenameindex(names);
    return only;
}

void ReadUntilDone(int fd, size_t expected, const std::atomic<bool>& done,
                   std::vector<uint8_t>* received) {
    while (!done || received->size() < expected) {
        struct pollfd p = {fd, POLLIN, 0};
        if (poll(&p, 1, 100) <= 0) {
            // With 10 bytes expected, 6 received and `done` set, one silent 100 ms poll ends the
            // loop; before `done`, silence only means polling again.
            if (done) break;
            continue;
        }
        uint8_t buffer[4096];
        ssize_t n = read(fd, buffer, sizeof buffer);
        if (n > 0) received->insert(received->end(), buffer, buffer + n);
    }
}
