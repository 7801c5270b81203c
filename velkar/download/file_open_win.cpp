/*
 * Opens the wide-character path directly, with the sharing mode chosen by `exclusive`.
 */
#include "velkar/download/file_open.h"

#include <share.h>

std::FILE* OpenFileForReading(const std::filesystem::path& path, bool exclusive) {
    return _wfsopen(path.c_str(), L"rb", exclusive ? _SH_DENYRW : _SH_DENYNO);
}
