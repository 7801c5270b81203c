#pragma once
// Runs the built zolvern binary the way the print system does and collects what it wrote,
// and writes synthetic CUPS rasters for it to read.

#include <cups/raster.h>

#include <string>
#include <vector>

struct FilterRun {
    std::string out;  // standard output: the printer bytes
    std::string err;  // standard error: the filter message lines
    int status = -1;  // exit status, or -1 when it did not exit normally
};

// One raster page: ink values (0 none .. 255 full), row-major, width x height.
struct RasterPage {
    cups_page_header2_t header{};
    std::vector<unsigned char> ink;
};

// An 8-bit K page of width x height dots at 203 dpi, all blank.
RasterPage BlankPage(int width, int height, unsigned copies = 1);

// Writes the pages as a CUPS raster file; `cut_short` drops that many bytes at the end.
std::string WriteRasterFile(const std::vector<RasterPage>& pages, size_t cut_short = 0);

// Runs the filter with PPD=ppd (unset when empty) and the given arguments after argv[0].
// The filter sees log_dir in place of /var/log/cups (a private mount namespace; needs root,
// see LogDirectoryCanBeReplaced); without one it gets a scratch directory when it can, so
// the machine's own log is never written.
FilterRun RunFilter(const std::string& ppd, const std::vector<std::string>& args,
                    const std::string& log_dir = "");

// For a test that forks and execs the filter itself: call in the child before exec. Gives
// the child a scratch /var/log/cups when LogDirectoryCanBeReplaced (else does nothing).
void UseScratchLogDirectory();

// Whether RunFilter can give the filter its own log directory here.
bool LogDirectoryCanBeReplaced();

// The standard six-argument call with the raster file as the last argument.
FilterRun RunFilterOnFile(const std::string& ppd, const std::string& options,
                          const std::string& raster);

// A temporary file that is removed when the object goes away.
struct TempFile {
    explicit TempFile(std::string p) : path(std::move(p)) {}
    ~TempFile();
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    std::string path;
};
