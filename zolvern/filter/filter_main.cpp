#include "zolvern/filter/filter_main.h"

#include <cups/cups.h>
#include <cups/ppd.h>
#include <cups/raster.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "zolvern/filter/cancel.h"
#include "zolvern/filter/job_steps.h"
#include "zolvern/filter/log.h"
#include "zolvern/filter/option_warnings.h"
#include "zolvern/filter/page.h"
#include "zolvern/filter/raster_file.h"

namespace {

// libcups' reason for the last raster failure, without its line break.
std::string RasterErrorText() {
    const char* text = cupsRasterErrorString();
    std::string reason = text != nullptr ? text : "";
    while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r')) reason.pop_back();
    return reason.empty() ? "not a raster stream" : reason;
}

// The log's first line is this fixed text, not the build's version (zolvern-decode --version
// gives that): the log's format fixes it, and whatever reads these logs looks for it as it is.
constexpr const char* kLogVersionLine = "zolvern 1.0.0-20200520\r\n";

void LogArguments(int argc, char* argv[]) {
    append_formatstring_to_file(kZolvernLogPath, "%s", kLogVersionLine);
    append_formatstring_to_file(kZolvernLogPath, "argc:%d\r\n", argc);
    for (int i = 0; i < argc; ++i) {
        append_formatstring_to_file(kZolvernLogPath, "%d: %s\r\n", i, argv[i]);
    }
    append_formatstring_to_file(kZolvernLogPath, "check arguments\r\n");
}

// Descriptor of the raster: the named file, or standard input; -1 on failure.
int OpenRasterInput(int argc, char* argv[]) {
    append_formatstring_to_file(kZolvernLogPath, "open raster\r\n");
    if (argc != 7) return 0;
    int fd = OpenRasterFile(argv[6]);
    if (fd == -1) {
        const int error = errno;
        append_formatstring_to_file(kZolvernLogPath, "Unable to open raster file %s\r\n", argv[6]);
        std::fprintf(stderr, "ERROR: Unable to open raster file %s: %s\n", argv[6],
                     std::strerror(error));
    }
    return fd;
}

// The print system hands a job's options on unchecked. Choices the PPD forbids together
// (its constraints: a cut after every page and a cut after the job, for one) are settled by
// the PPD's own resolvers, as a print dialog would settle them; unresolvable ones stay.
void ResolveConflicts(ppd_file_t* ppd) {
    if (ppdConflicts(ppd) == 0) return;
    int count = 0;
    cups_option_t* changed = nullptr;
    if (cupsResolveConflicts(ppd, nullptr, nullptr, &count, &changed)) {
        for (int i = 0; i < count; ++i) {
            std::fprintf(stderr, "DEBUG: %s=%s by the PPD's option rules\n", changed[i].name,
                         changed[i].value);
        }
        cupsMarkOptions(ppd, count, changed);
    }
    cupsFreeOptions(count, changed);
}

ppd_file_t* OpenMarkedPpd(const char* options_text, int* num_options, cups_option_t** options) {
    append_formatstring_to_file(kZolvernLogPath, "init with ppd\r\n");
    *num_options = cupsParseOptions(options_text, 0, options);
    // An unset PPD is handed on as none: libcups then records its own error for the log line.
    const char* path = std::getenv("PPD");
    ppd_file_t* ppd = ppdOpenFile(path);
    if (ppd == nullptr) {
        int line = 0;
        ppd_status_t status = ppdLastError(&line);
        append_formatstring_to_file(kZolvernLogPath, "%s on line %d\r\n", ppdErrorString(status),
                                    line);
        if (path == nullptr) {
            std::fprintf(stderr, "ERROR: No PPD file: the PPD environment variable is not set\n");
        } else {
            std::fprintf(stderr, "ERROR: Unable to open PPD file %s: %s on line %d\n", path,
                         ppdErrorString(status), line);
        }
        return nullptr;
    }
    MarkJobOptions(ppd, *num_options, *options);
    WarnAboutJobOptions(ppd, *num_options, *options);
    return ppd;
}

// Converts pages until the stream ends, a page fails or the job is cancelled; returns the
// result of the last page (false when there was none).
bool RunPages(ppd_file_t* ppd, cups_raster_t* ras, FILE* out, JobLog& log) {
    FileSink sink(out);
    cups_page_header2_t header;
    int page_number = 0;
    bool last_result = false;
    while (cupsRasterReadHeader2(ras, &header) && Canceled == 0) {
        StartPage(ppd, sink, log);
        ++page_number;
        last_result = PrintPage(ppd, ras, header, page_number, out, log);
        EndPage(ppd, sink, log);
        if (!last_result) break;
    }
    if (page_number == 0 && Canceled == 0) {
        log.Say(LogLevel::kError, "The raster stream holds no page");
    }
    return last_result;
}

}  // namespace

void MarkJobOptions(ppd_file_t* ppd, int num_options, cups_option_t* options) {
    ppdMarkDefaults(ppd);
    cupsMarkOptions(ppd, num_options, options);
    ResolveConflicts(ppd);
}

bool RunJob(ppd_file_t* ppd, cups_raster_t* ras, FILE* out, JobLog& log) {
    FileSink sink(out);
    StartJob(ppd, sink, log);
    StartDoc(ppd, sink, log);
    bool last_result = RunPages(ppd, ras, out, log);
    EndDoc(ppd, sink, log);
    EndJob(ppd, sink, log);
    return last_result;
}

int ZolvernMain(int argc, char* argv[]) {
    LogArguments(argc, argv);
    setbuf(stderr, nullptr);
    if (argc < 6 || argc > 7) {
        // exec allows an empty argument list, and then there is no program name at all.
        const char* program = argc > 0 ? argv[0] : "zolvern";
        append_formatstring_to_file(kZolvernLogPath,
                                    "%s job-id user title copies options [file]\r\n", program);
        std::fprintf(stderr, "ERROR: Usage: %s job-id user title copies options [file]\n", program);
        return 1;
    }
    int fd = OpenRasterInput(argc, argv);
    if (fd == -1) return 1;
    cups_raster_t* ras = cupsRasterOpen(fd, CUPS_RASTER_READ);
    if (ras == nullptr) {
        append_formatstring_to_file(kZolvernLogPath, "cupsRasterOpen Failed\r\n");
        std::fprintf(stderr, "ERROR: Unable to read the job as CUPS raster: %s\n",
                     RasterErrorText().c_str());
        CloseRasterFile(fd);
        return 1;
    }
    append_formatstring_to_file(kZolvernLogPath, "reg signal\r\n");
    RegCancelSignal();
    int num_options = 0;
    cups_option_t* options = nullptr;
    ppd_file_t* ppd = OpenMarkedPpd(argv[5], &num_options, &options);
    if (ppd == nullptr) {
        cupsFreeOptions(num_options, options);
        cupsRasterClose(ras);
        CloseRasterFile(fd);
        return 1;
    }
    FilterJobLog log(stderr, kZolvernLogPath);
    bool last_result = RunJob(ppd, ras, stdout, log);
    std::fflush(stdout);
    ppdClose(ppd);
    cupsFreeOptions(num_options, options);
    cupsRasterClose(ras);
    CloseRasterFile(fd);
    return last_result ? 0 : 1;
}
