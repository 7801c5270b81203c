/*
 * Hands fuzz inputs to code that wants a path or a read callback, and swallows what that code
 * writes. The input file, the discarding stream and the error buffer are static, so they are
 * shared by all calls and last until the process ends. The log and standard error set-up changes
 * the whole process and belongs before the first input.
 */
#include "fuzz_support.h"

#include <sched.h>
#include <sys/mman.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace {

constexpr const char* kLogDirectory = "/var/log/cups";
constexpr const char* kLogFile = "/var/log/cups/zolvern_log";

}  // namespace

std::string InputAsFile(const uint8_t* data, size_t size) {
    static const int fd = memfd_create("fuzz-input", 0);
    // Truncating first keeps the tail of a longer earlier input from showing behind a shorter one.
    if (fd < 0 || ftruncate(fd, 0) != 0) std::abort();
    for (size_t done = 0; done < size;) {
        const ssize_t n = pwrite(fd, data + done, size - done, static_cast<off_t>(done));
        if (n <= 0) std::abort();
        done += static_cast<size_t>(n);
    }
    return "/proc/self/fd/" + std::to_string(fd);
}

std::FILE* DiscardingStream() {
    static std::FILE* stream = [] {
        cookie_io_functions_t discard{};
        discard.write = [](void*, const char*, size_t size) -> ssize_t {
            return static_cast<ssize_t>(size);
        };
        return fopencookie(nullptr, "w", discard);
    }();
    return stream;
}

void KeepFilterLogPrivate() {
    if (access(kLogDirectory, W_OK) != 0) return;  // the filter could not write there anyway
    // The order matters: without the private remount the tmpfs could propagate to the machine's
    // own mounts.
    if (unshare(CLONE_NEWNS) == 0 &&
        mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
        mount("fuzz-log", kLogDirectory, "tmpfs", 0, "size=64k") == 0 &&
        symlink("/dev/null", kLogFile) == 0)
        return;
    std::fprintf(stderr,
                 "%s is writable and cannot be replaced here (%s): not fuzzing the "
                 "filter into the machine's log\n",
                 kLogDirectory, std::strerror(errno));
    std::exit(1);
}

void BufferStandardError() {
    static char buffer[1 << 16];
    std::setvbuf(stderr, buffer, _IOFBF, sizeof buffer);
}

ssize_t ReadMemoryStream(void* stream, unsigned char* buffer, size_t length) {
    auto* s = static_cast<MemoryStream*>(stream);
    const size_t left = s->size - s->offset;
    // At the end of the data the count falls short, then becomes 0.
    const size_t n = length < left ? length : left;
    if (n > 0) std::memcpy(buffer, s->data + s->offset, n);
    s->offset += n;
    return static_cast<ssize_t>(n);
}
