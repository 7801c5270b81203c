#include "velkar/ports/socket_posix.h"

#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

[[maybe_unused]] int Close(int fd) {
    const int error = errno;
    close(fd);
    errno = error;
    return -1;
}

}  // namespace

int OpenSocket(int domain, int type, int protocol) {
#if defined(SOCK_CLOEXEC)
    int fd = socket(domain, type | SOCK_CLOEXEC, protocol);
    if (fd < 0) return fd;
#else
    // Not atomic as SOCK_CLOEXEC is; the tools start no programs while a port opens.
    int fd = socket(domain, type, protocol);
    if (fd < 0) return fd;
    if (fcntl(fd, F_SETFD, FD_CLOEXEC) != 0) return Close(fd);
#endif
#if defined(SO_NOSIGPIPE)
    int on = 1;
    if (setsockopt(fd, SOL_SOCKET, SO_NOSIGPIPE, &on, sizeof on) != 0) return Close(fd);
#endif
    return fd;
}
