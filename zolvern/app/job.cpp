#include "zolvern/app/job.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "zolvern/app/driver.h"
#include "zolvern/app/ipp_options.h"
#include "zolvern/filter/job_steps.h"
#include "zolvern/filter/page_engine.h"

namespace {

// The job's messages in the printer's log; the filter's trace lines at debug level.
class PapplJobLog : public JobLog {
public:
    explicit PapplJobLog(pappl_job_t* job) : job_(job) {}
    void Trace(const char* line) override {
        std::string text = line;
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
        papplLogJob(job_, PAPPL_LOGLEVEL_DEBUG, "%s", text.c_str());
    }
    void Say(LogLevel level, const char* text) override {
        static constexpr pappl_loglevel_t kLevels[] = {PAPPL_LOGLEVEL_DEBUG, PAPPL_LOGLEVEL_INFO,
                                                       PAPPL_LOGLEVEL_WARN, PAPPL_LOGLEVEL_ERROR};
        papplLogJob(job_, kLevels[static_cast<int>(level)], "%s", text);
    }

private:
    pappl_job_t* job_;
};

// The job's bytes to the printer's device, counted; a refused write is logged once.
class DeviceSink : public ByteSink {
public:
    DeviceSink(pappl_job_t* job, pappl_device_t* device) : job_(job), device_(device) {}
    bool Put(const unsigned char* bytes, size_t size) override {
        if (size == 0) return !refused_;
        if (!refused_ && papplDeviceWrite(device_, bytes, size) == static_cast<ssize_t>(size)) {
            sent_ += size;
            return true;
        }
        if (!refused_)
            papplLogJob(job_, PAPPL_LOGLEVEL_ERROR, "The printer did not take the job's bytes.");
        refused_ = true;
        return false;
    }
    size_t sent() const { return sent_; }
    bool refused() const { return refused_; }

private:
    pappl_job_t* job_;
    pappl_device_t* device_;
    size_t sent_ = 0;
    bool refused_ = false;
};

// The page in progress of a job, and what the job handed to the device.
struct JobWork {
    JobWork(pappl_job_t* job, pappl_device_t* device) : log(job), sink(job, device) {}
    ~JobWork() { delete page; }
    PapplJobLog log;
    DeviceSink sink;
    PageEngine* page = nullptr;
    size_t written_before = 0;  // the device's written bytes when the job started
};

ppd_file_t* PpdOf(pappl_job_t* job) { return ModelOf(papplJobGetPrinter(job))->ppd; }

JobWork* WorkOf(pappl_job_t* job) { return static_cast<JobWork*>(papplJobGetData(job)); }

size_t WrittenBytes(pappl_device_t* device) {
    pappl_devmetrics_t metrics;
    return papplDeviceGetMetrics(device, &metrics)->write_bytes;
}

// Writes what the device still buffers. papplDeviceFlush says nothing of a write that fails
// (a printer gone before the job's last bytes, which a small job sends all at once), so the
// device's count of written bytes must have grown by all the job handed to it.
bool FlushJob(pappl_job_t* job, pappl_device_t* device, const JobWork& work) {
    papplDeviceFlush(device);
    if (WrittenBytes(device) - work.written_before == work.sink.sent()) return true;
    if (!work.sink.refused())
        papplLogJob(job, PAPPL_LOGLEVEL_ERROR, "The printer did not take the job's last bytes.");
    return false;
}

// A step's bytes go out; false once the device has refused any of the job's bytes.
bool SendStep(pappl_job_t* job, JobStep step) {
    JobWork* work = WorkOf(job);
    step(PpdOf(job), work->sink, work->log);
    return !work->sink.refused();
}

pappl_jreason_t ReasonFor(PageFault fault) {
    switch (fault) {
        case PageFault::kNotEightBits:
        case PageFault::kEmpty:
        case PageFault::kRowsTooShort:
        case PageFault::kCutShort:
            return PAPPL_JREASON_DOCUMENT_FORMAT_ERROR;
        case PageFault::kNoMemory:
            return PAPPL_JREASON_ABORTED_BY_SYSTEM;
        default:
            return PAPPL_JREASON_DOCUMENT_UNPRINTABLE_ERROR;
    }
}

}  // namespace

bool StartRasterJob(pappl_job_t* job, pappl_pr_options_t* options, pappl_device_t* device) {
    auto* work = new JobWork(job, device);
    papplJobSetData(job, work);
    // Bytes an earlier job left in the device's buffer go out first: what the device writes
    // from here on is this job's.
    papplDeviceFlush(device);
    work->written_before = WrittenBytes(device);
    MarkJob(job, ModelOf(papplJobGetPrinter(job)), options);
    return SendStep(job, StartJob) && SendStep(job, StartDoc);
}

bool StartRasterPage(pappl_job_t* job, pappl_pr_options_t* options, pappl_device_t*,
                     unsigned page) {
    JobWork* work = WorkOf(job);
    delete work->page;
    work->page = new PageEngine(PpdOf(job), options->header, static_cast<int>(page), work->log,
                                RasterPages::kWholePages);
    return SendStep(job, StartPage);
}

bool WriteRasterLine(pappl_job_t* job, pappl_pr_options_t* options, pappl_device_t*, unsigned,
                     const unsigned char* line) {
    PageEngine* page = WorkOf(job)->page;
    // PAPPL hands on 8-bit black as ink and 8-bit gray as luminance.
    if (options->header.cupsColorSpace == CUPS_CSPACE_K)
        page->InkRow(line);
    else
        page->GrayRow(line);
    return true;
}

// Each copy's commands, then the page's end, as the filter writes them.
bool EndRasterPage(pappl_job_t* job, pappl_pr_options_t*, pappl_device_t*, unsigned) {
    JobWork* work = WorkOf(job);
    PageEngine* page = work->page;
    const PageFault fault = page->Finish();
    bool sent = fault == PageFault::kNone;
    if (!sent) papplJobSetReasons(job, ReasonFor(fault), PAPPL_JREASON_NONE);
    // A PWG header of no copies means one.
    const unsigned copies = page->copies() > 0 ? page->copies() : 1;
    for (unsigned i = 0; sent && i < copies && !papplJobIsCanceled(job); ++i)
        sent = work->sink.Put(page->commands().data(), page->commands().size());
    return SendStep(job, EndPage) && sent;
}

bool EndRasterJob(pappl_job_t* job, pappl_pr_options_t*, pappl_device_t* device) {
    JobWork* work = WorkOf(job);
    if (work == nullptr) {
        papplDeviceFlush(device);
        return false;
    }
    bool sent = SendStep(job, EndDoc) && SendStep(job, EndJob);
    sent = FlushJob(job, device, *work) && sent;
    delete work;
    papplJobSetData(job, nullptr);
    return sent;
}

bool PrintRasterFile(pappl_job_t* job, pappl_pr_options_t* options, pappl_device_t* device) {
    const int fd = open(papplJobGetFilename(job), O_RDONLY);
    cups_raster_t* ras = fd >= 0 ? cupsRasterOpen(fd, CUPS_RASTER_READ) : nullptr;
    cups_page_header2_t header;
    bool sent = ras != nullptr && cupsRasterReadHeader2(ras, &header) != 0;
    if (!sent) {
        papplLogJob(job, PAPPL_LOGLEVEL_ERROR, "The document is not a raster the printer takes.");
        papplJobSetReasons(job, PAPPL_JREASON_DOCUMENT_FORMAT_ERROR, PAPPL_JREASON_NONE);
    } else {
        sent = StartRasterJob(job, options, device);
    }
    std::vector<unsigned char> line;
    for (unsigned page = 1; sent && !papplJobIsCanceled(job); ++page) {
        papplJobSetImpressionsCompleted(job, 1);
        options->header = header;
        sent = StartRasterPage(job, options, device, page);
        // A header the page refuses (its size among them) is not read on.
        if (WorkOf(job)->page->fault() == PageFault::kNone) {
            line.resize(header.cupsBytesPerLine);
            for (unsigned y = 0; sent && y < header.cupsHeight; ++y) {
                if (cupsRasterReadPixels(ras, line.data(), header.cupsBytesPerLine) !=
                    header.cupsBytesPerLine)
                    break;
                WriteRasterLine(job, options, device, y, line.data());
            }
        }
        sent = EndRasterPage(job, options, device, page) && sent;
        if (!sent || cupsRasterReadHeader2(ras, &header) == 0) break;
    }
    if (WorkOf(job) != nullptr) sent = EndRasterJob(job, options, device) && sent;
    if (ras != nullptr) cupsRasterClose(ras);
    if (fd >= 0) close(fd);
    return sent;
}

bool PrintSpooledRaster(pappl_job_t* job, pappl_device_t* device, void*) {
    papplJobSetImpressions(job, 1);
    pappl_pr_options_t* options = papplJobCreatePrintOptions(job, 0, false);
    if (options == nullptr) return false;
    const bool sent = PrintRasterFile(job, options, device);
    papplJobDeletePrintOptions(options);
    return sent;
}
