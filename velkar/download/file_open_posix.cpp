#include "velkar/download/file_open.h"

#include <sys/stat.h>

// POSIX has no share modes, so `exclusive` has nothing to ask for here. Directories open
// fine with fopen on POSIX; they are refused so that every system fails at the same step.
std::FILE* OpenFileForReading(const std::filesystem::path& path, bool /*exclusive*/) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return nullptr;
    struct stat info {};
    if (fstat(fileno(file), &info) != 0 || !S_ISREG(info.st_mode)) {
        std::fclose(file);
        return nullptr;
    }
    return file;
}
