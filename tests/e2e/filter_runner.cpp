/*
 * Runs a filter binary in a forked child and hands back its output, error text and exit status,
 * and builds the raster files such a run reads. A page goes from BlankPage through WriteRasterFile
 * to a path, which RunFilterOnFile passes on to RunFilter. There the child first gets its own view
 * of the log directory, then its streams, environment and arguments, and execs, while the parent
 * waits and reads two temporary files. The mount helpers belong in a forked child, since they
 * change the process that calls them.
 */
#include "filter_runner.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace {

std::string ReadAll(int fd) {
    std::string data;
    char buffer[65536];
    // The child wrote through a copy of this descriptor and so moved the shared offset to the end;
    // without the rewind nothing would be read.
    lseek(fd, 0, SEEK_SET);
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) data.append(buffer, n);
    return data;
}

int TempFd(std::string* path) {
    // Must be a writable array: mkstemp replaces the X characters in place.
    char name[] = "/tmp/zolvern-e2e-XXXXXX";
    int fd = mkstemp(name);
    *path = name;
    return fd;
}

constexpr const char* kLogDirectory = "/var/log/cups";

// In the calling (child) process only: /var/log/cups becomes a view of `dir`.
bool ReplaceLogDirectory(const std::string& dir) {
    // The order matters: the mounts are made private before the bind, or it could spread back to
    // the parent's namespace.
    return unshare(CLONE_NEWNS) == 0 &&
           mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
           mount(dir.c_str(), kLogDirectory, nullptr, MS_BIND, nullptr) == 0;
}

}  // namespace

bool LogDirectoryCanBeReplaced() {
    struct stat info;
    return geteuid() == 0 && stat(kLogDirectory, &info) == 0 && S_ISDIR(info.st_mode);
}

void UseScratchLogDirectory() {
    if (!LogDirectoryCanBeReplaced()) return;
    // tmpfs over the directory in this child's own namespace: gone when the child ends.
    if (unshare(CLONE_NEWNS) != 0 ||
        mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        mount("tmpfs", kLogDirectory, "tmpfs", 0, "size=1m") != 0)
        _exit(126);
}

TempFile::~TempFile() { unlink(path.c_str()); }

RasterPage BlankPage(int width, int height, unsigned copies) {
    RasterPage page;
    cups_page_header2_t& h = page.header;
    h.HWResolution[0] = h.HWResolution[1] = 203;
    h.cupsWidth = width;
    h.cupsHeight = height;
    h.cupsBitsPerColor = 8;
    h.cupsBitsPerPixel = 8;
    h.cupsBytesPerLine = width;
    h.cupsColorOrder = CUPS_ORDER_CHUNKED;
    h.cupsColorSpace = CUPS_CSPACE_K;
    h.NumCopies = copies;
    // Page size is in points, 72 to the inch, rounded down: 576 dots give 576 * 72 / 203 = 204.
    h.PageSize[0] = width * 72 / 203;
    h.PageSize[1] = height * 72 / 203;
    page.ink.assign(static_cast<size_t>(width) * height, 0);
    return page;
}

std::string WriteRasterFile(const std::vector<RasterPage>& pages, size_t cut_short) {
    std::string path;
    int fd = TempFd(&path);
    cups_raster_t* ras = cupsRasterOpen(fd, CUPS_RASTER_WRITE);
    for (const RasterPage& page : pages) {
        cups_page_header2_t header = page.header;
        cupsRasterWriteHeader2(ras, &header);
        if (!page.ink.empty()) {
            cupsRasterWritePixels(ras, const_cast<unsigned char*>(page.ink.data()),
                                  static_cast<unsigned>(page.ink.size()));
        }
    }
    cupsRasterClose(ras);
    if (cut_short > 0) {
        off_t size = lseek(fd, 0, SEEK_END);
        // Cutting more bytes than the file holds gives a negative size, which ftruncate refuses,
        // so the test program aborts.
        if (ftruncate(fd, size - static_cast<off_t>(cut_short)) != 0) std::abort();
    }
    close(fd);
    return path;
}

FilterRun RunFilter(const std::string& ppd, const std::vector<std::string>& args,
                    const std::string& log_dir) {
    std::string out_path, err_path;
    // Files instead of pipes let the child write any amount before the parent starts reading.
    int out_fd = TempFd(&out_path), err_fd = TempFd(&err_path);
    pid_t pid = fork();
    if (pid == 0) {
        if (!log_dir.empty()) {
            if (!ReplaceLogDirectory(log_dir)) _exit(126);
        } else {
            UseScratchLogDirectory();  // the machine's own log stays untouched
        }
        dup2(out_fd, 1);
        dup2(err_fd, 2);
        int in = open("/dev/null", O_RDONLY);
        dup2(in, 0);
        if (ppd.empty()) {
            unsetenv("PPD");
        } else {
            setenv("PPD", ppd.c_str(), 1);
        }
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>("test-queue"));
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(ZOLVERN_BINARY, argv.data());
        // Reached only when execv fails. Status 127 then tells this apart from 126, a failed mount
        // setup.
        _exit(127);
    }
    int wait_status = 0;
    waitpid(pid, &wait_status, 0);
    FilterRun run;
    run.out = ReadAll(out_fd);
    run.err = ReadAll(err_fd);
    run.status = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : -1;
    close(out_fd);
    close(err_fd);
    unlink(out_path.c_str());
    unlink(err_path.c_str());
    return run;
}

FilterRun RunFilterOnFile(const std::string& ppd, const std::string& options,
                          const std::string& raster) {
    return RunFilter(ppd, {"7", "tester", "title", "1", options, raster});
}
