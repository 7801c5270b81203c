#include "zolvern/app/driver.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "zolvern/app/model.h"
#include "zolvern/app/pushed_page.h"
#include "zolvern/app/step_bytes.h"
#include "zolvern/app/test_page.h"
#include "zolvern/filter/filter_main.h"
#include "zolvern/filter/job_steps.h"

namespace {

constexpr const char* kInstalledPpdDirectory = "/usr/share/ppd/zolvern";
constexpr const char* kRollSource = "main-roll";
// print-speed is in hundredths of millimetres a second; the PPDs' speeds in inches a second.
constexpr double kHundredthsMmPerInch = 2540.0;
// PAPPL's printer-darkness-configured, from which a job's print-darkness counts.
constexpr int kDarknessConfigured = 50;

// What a printer keeps for its jobs: its PPD (marked afresh for each job; PAPPL runs one job
// at a time per printer) and the texts its driver data points at.
struct PrinterModel {
    ppd_file_t* ppd = nullptr;
    ModelDescription model;
    std::deque<std::string> texts;  // a deque keeps its elements in place as it grows
};

// The page in progress of a job, and what the job handed to the device.
struct JobWork {
    PushedPage* page = nullptr;
    size_t sent = 0;            // bytes the device took into its buffer or wrote
    size_t written_before = 0;  // the device's written bytes when the job started
    bool refused = false;       // a write failed (and was logged)
};

PrinterModel* ModelOf(pappl_job_t* job) {
    pappl_pr_driver_data_t data;
    papplPrinterGetDriverData(papplJobGetPrinter(job), &data);
    return static_cast<PrinterModel*>(data.extension);
}

JobWork* WorkOf(pappl_job_t* job) { return static_cast<JobWork*>(papplJobGetData(job)); }

size_t WrittenBytes(pappl_device_t* device) {
    pappl_devmetrics_t metrics;
    return papplDeviceGetMetrics(device, &metrics)->write_bytes;
}

bool Send(pappl_job_t* job, pappl_device_t* device, const void* bytes, size_t size) {
    if (size == 0) return true;
    JobWork* work = WorkOf(job);
    if (papplDeviceWrite(device, bytes, size) == static_cast<ssize_t>(size)) {
        if (work != nullptr) work->sent += size;
        return true;
    }
    papplLogJob(job, PAPPL_LOGLEVEL_ERROR, "The printer did not take the job's bytes.");
    if (work != nullptr) work->refused = true;
    return false;
}

// Writes what the device still buffers. papplDeviceFlush says nothing of a write that fails
// (a printer gone before the job's last bytes, which a small job sends all at once), so the
// device's count of written bytes must have grown by all the job handed to it.
bool FlushJob(pappl_job_t* job, pappl_device_t* device, const JobWork& work) {
    papplDeviceFlush(device);
    if (WrittenBytes(device) - work.written_before == work.sent) return true;
    if (!work.refused)
        papplLogJob(job, PAPPL_LOGLEVEL_ERROR, "The printer did not take the job's last bytes.");
    return false;
}

bool SendStep(pappl_job_t* job, pappl_device_t* device, JobStep step) {
    std::string bytes;
    if (!StepBytes(step, ModelOf(job)->ppd, &bytes)) {
        papplLogJob(job, PAPPL_LOGLEVEL_ERROR, "Not enough memory for the job's commands.");
        return false;
    }
    return Send(job, device, bytes.data(), bytes.size());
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

// The job's vendor values, with the printer's defaults for those the job does not give:
// PAPPL 1.3 looks for a vendor attribute's default among the job's own attributes, so the
// defaults set in the web interface or with "modify" would never reach a job.
int VendorValues(pappl_job_t* job, const ModelDescription& model, const pappl_pr_options_t* options,
                 cups_option_t** values) {
    int count = 0;
    for (int i = 0; i < options->num_vendor; ++i)
        count = cupsAddOption(options->vendor[i].name, options->vendor[i].value, count, values);
    ipp_t* printer = papplPrinterGetDriverAttributes(papplJobGetPrinter(job));
    for (const ModelOption& option : model.options) {
        if (cupsGetOption(option.name.c_str(), count, *values) != nullptr) continue;
        ipp_attribute_t* attr =
            ippFindAttribute(printer, (option.name + "-default").c_str(), IPP_TAG_KEYWORD);
        if (const char* value = attr != nullptr ? ippGetString(attr, 0, nullptr) : nullptr)
            count = cupsAddOption(option.name.c_str(), value, count, values);
    }
    ippDelete(printer);
    return count;
}

// print-darkness and print-speed, when the job gives them, choose the nearest density and speed
// of the PPD, unless the job names that choice itself with the vendor attribute.
int StandardValues(pappl_job_t* job, const ModelDescription& model,
                   const pappl_pr_options_t* options, int count, cups_option_t** values) {
    const auto given = [&](int index) {
        return cupsGetOption(model.options[index].name.c_str(), options->num_vendor,
                             options->vendor) != nullptr;
    };
    if (model.darkness_option >= 0 && papplJobGetAttribute(job, "print-darkness") != nullptr &&
        !given(model.darkness_option)) {
        const ModelOption& option = model.options[model.darkness_option];
        int darkness = options->darkness_configured + options->print_darkness;
        darkness = darkness < 0 ? 0 : darkness > 100 ? 100 : darkness;
        const double level = darkness * LargestNumberChoice(option) / 100.0;
        if (const ModelChoice* choice = NearestNumberChoice(option, level, 0))
            count = cupsAddOption(option.name.c_str(), choice->keyword.c_str(), count, values);
    }
    if (model.speed_option >= 0 && papplJobGetAttribute(job, "print-speed") != nullptr &&
        !given(model.speed_option)) {
        const ModelOption& option = model.options[model.speed_option];
        const double inches = options->print_speed / kHundredthsMmPerInch;
        if (const ModelChoice* choice = NearestNumberChoice(option, inches, 1))
            count = cupsAddOption(option.name.c_str(), choice->keyword.c_str(), count, values);
    }
    return count;
}

// The job's IPP options onto the PPD, as the filter marks a job's options.
void MarkJob(pappl_job_t* job, PrinterModel* m, const pappl_pr_options_t* options) {
    cups_option_t* values = nullptr;
    int num_values = VendorValues(job, m->model, options, &values);
    num_values = StandardValues(job, m->model, options, num_values, &values);
    cups_option_t* ppd_options = nullptr;
    std::vector<std::string> refused;
    const int count =
        VendorValuesToPpdOptions(m->model, num_values, values, &ppd_options, &refused);
    cupsFreeOptions(num_values, values);
    // PAPPL 1.3 takes any keyword for a vendor attribute: the job prints with the default, as
    // the filter prints one whose option its PPD does not offer, and says so.
    for (const std::string& value : refused) {
        papplLogJob(job, PAPPL_LOGLEVEL_WARN,
                    "%s is not one of the printer's choices: its default is used.", value.c_str());
    }
    MarkJobOptions(m->ppd, count, ppd_options);
    cupsFreeOptions(count, ppd_options);
}

bool StartRasterJob(pappl_job_t* job, pappl_pr_options_t* options, pappl_device_t* device) {
    PrinterModel* m = ModelOf(job);
    auto* work = new JobWork;
    papplJobSetData(job, work);
    // Bytes an earlier job left in the device's buffer go out first: what the device writes
    // from here on is this job's.
    papplDeviceFlush(device);
    work->written_before = WrittenBytes(device);
    MarkJob(job, m, options);
    return SendStep(job, device, StartJob) && SendStep(job, device, StartDoc);
}

bool StartRasterPage(pappl_job_t* job, pappl_pr_options_t* options, pappl_device_t* device,
                     unsigned) {
    JobWork* work = WorkOf(job);
    delete work->page;
    work->page = new PushedPage(ModelOf(job)->ppd, options->header);
    return SendStep(job, device, StartPage);
}

bool WriteRasterLine(pappl_job_t* job, pappl_pr_options_t*, pappl_device_t*, unsigned,
                     const unsigned char* line) {
    WorkOf(job)->page->Row(line);
    return true;
}

// Each copy's commands, then the page's end, as the filter writes them.
bool EndRasterPage(pappl_job_t* job, pappl_pr_options_t*, pappl_device_t* device,
                   unsigned page_number) {
    PushedPage* page = WorkOf(job)->page;
    const PageFault fault = page->Finish();
    bool sent = fault == PageFault::kNone;
    if (!sent) {
        papplLogJob(job, PAPPL_LOGLEVEL_ERROR, "Page %u not printed: %s.", page_number,
                    PageFaultText(fault));
        papplJobSetReasons(job, ReasonFor(fault), PAPPL_JREASON_NONE);
    }
    for (unsigned i = 0; sent && i < page->copies() && !papplJobIsCanceled(job); ++i)
        sent = Send(job, device, page->commands().data(), page->commands().size());
    return SendStep(job, device, EndPage) && sent;
}

bool EndRasterJob(pappl_job_t* job, pappl_pr_options_t*, pappl_device_t* device) {
    JobWork* work = WorkOf(job);
    bool sent = SendStep(job, device, EndDoc) && SendStep(job, device, EndJob);
    if (work == nullptr) {
        papplDeviceFlush(device);
        return sent;
    }
    sent = FlushJob(job, device, *work) && sent;
    delete work->page;
    delete work;
    papplJobSetData(job, nullptr);
    return sent;
}

// A PWG raster PAPPL spooled rather than streamed (it streams one only to an idle printer),
// through the same callbacks, as PAPPL's own raster reader would call them.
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

// A receipt's test page is this long; a label's is the label.
constexpr int kReceiptTestPageLength = 6000;  // hundredths of millimetres

// The test page for the loaded media, written where PAPPL keeps temporary files; PAPPL
// prints it as a spooled PWG raster and removes the file once that job is done. Each request
// has a file of its own, made afresh: a test page still waiting for its printer keeps its
// page, and no other user of that directory can lay the name down first.
const char* TestPage(pappl_printer_t* printer, char* buffer, size_t size) {
    pappl_pr_driver_data_t data;
    papplPrinterGetDriverData(printer, &data);
    const auto* m = static_cast<const PrinterModel*>(data.extension);
    const pappl_media_col_t& media =
        data.media_ready[0].size_width > 0 ? data.media_ready[0] : data.media_default;
    const int length = m->model.label ? media.size_length : kReceiptTestPageLength;
    constexpr int kSuffixLength = 4;  // ".pwg", which PAPPL types the file by
    std::snprintf(buffer, size, "%s/zolvern-app-test-page-XXXXXX.pwg", papplGetTempDir());
    const int fd = mkstemps(buffer, kSuffixLength);
    if (fd < 0 || !WriteTestPage(fd, media.size_width, length, media.left_margin, data.x_default)) {
        papplLog(papplPrinterGetSystem(printer), PAPPL_LOGLEVEL_ERROR,
                 "Unable to write the test page %s.", buffer);
        if (fd >= 0) unlink(buffer);
        return nullptr;
    }
    return buffer;
}

void DeletePrinter(pappl_printer_t*, pappl_pr_driver_data_t* data) {
    auto* m = static_cast<PrinterModel*>(data->extension);
    if (m == nullptr) return;
    ppdClose(m->ppd);
    delete m;
    data->extension = nullptr;
}

const char* Keep(PrinterModel* m, const std::string& text) {
    m->texts.push_back(text);
    return m->texts.back().c_str();
}

void FillMedia(PrinterModel* m, pappl_pr_driver_data_t* data) {
    const ModelDescription& model = m->model;
    data->num_media = 0;
    for (const ModelMedia& media : model.media) {
        if (data->num_media >= PAPPL_MAX_MEDIA - 2) break;
        data->media[data->num_media++] = Keep(m, media.pwg_name);
    }
    if (!model.custom_min.empty()) {
        data->media[data->num_media++] = Keep(m, model.custom_max);
        data->media[data->num_media++] = Keep(m, model.custom_min);
    }
    data->num_source = 1;
    data->source[0] = kRollSource;
    data->num_type = 1;
    data->type[0] = model.label ? "labels" : "continuous";
    data->left_right = model.left_right_margin;
    data->bottom_top = model.bottom_top_margin;
    data->tracking_supported =
        model.label ? static_cast<pappl_media_tracking_t>(PAPPL_MEDIA_TRACKING_GAP |
                                                          PAPPL_MEDIA_TRACKING_MARK |
                                                          PAPPL_MEDIA_TRACKING_CONTINUOUS)
                    : static_cast<pappl_media_tracking_t>(PAPPL_MEDIA_TRACKING_CONTINUOUS);

    const ModelMedia& d = model.media[model.default_media];
    pappl_media_col_t& col = data->media_default;
    std::strncpy(col.size_name, d.pwg_name.c_str(), sizeof col.size_name - 1);
    col.size_width = d.width;
    col.size_length = d.length;
    col.left_margin = col.right_margin = model.left_right_margin;
    col.bottom_margin = col.top_margin = model.bottom_top_margin;
    std::strncpy(col.source, kRollSource, sizeof col.source - 1);
    std::strncpy(col.type, data->type[0], sizeof col.type - 1);
    col.tracking = model.label ? PAPPL_MEDIA_TRACKING_GAP : PAPPL_MEDIA_TRACKING_CONTINUOUS;
    data->media_ready[0] = col;
}

// IPP Everywhere attributes PAPPL leaves to the driver, with the values that hold for a
// one-sided monochrome printer: rendering intents change nothing on it.
void FillFixedAttributes(ipp_t* attributes) {
    ippAddBoolean(attributes, IPP_TAG_PRINTER, "preferred-attributes-supported", 0);
    ippAddString(attributes, IPP_TAG_PRINTER, IPP_TAG_KEYWORD, "print-rendering-intent-default",
                 nullptr, "auto");
    ippAddString(attributes, IPP_TAG_PRINTER, IPP_TAG_KEYWORD, "print-rendering-intent-supported",
                 nullptr, "auto");
    ippAddString(attributes, IPP_TAG_PRINTER, IPP_TAG_KEYWORD, "pwg-raster-document-sheet-back",
                 nullptr, "normal");
}

void FillVendorAttributes(PrinterModel* m, pappl_pr_driver_data_t* data, ipp_t** attributes) {
    *attributes = ippNew();
    FillFixedAttributes(*attributes);
    data->num_vendor = 0;
    for (const ModelOption& option : m->model.options) {
        if (data->num_vendor >= PAPPL_MAX_VENDOR) break;
        data->vendor[data->num_vendor++] = Keep(m, option.name);
        std::vector<const char*> keywords;
        for (const ModelChoice& choice : option.choices) keywords.push_back(choice.keyword.c_str());
        ippAddString(*attributes, IPP_TAG_PRINTER, IPP_TAG_KEYWORD,
                     (option.name + "-default").c_str(), nullptr,
                     option.choices[option.default_choice].keyword.c_str());
        ippAddStrings(*attributes, IPP_TAG_PRINTER, IPP_TAG_KEYWORD,
                      (option.name + "-supported").c_str(), static_cast<int>(keywords.size()),
                      nullptr, keywords.data());
    }
}

void FillDriverData(PrinterModel* m, pappl_pr_driver_data_t* data) {
    const ModelDescription& model = m->model;
    data->extension = m;
    data->delete_cb = DeletePrinter;
    data->rstartjob_cb = StartRasterJob;
    data->rstartpage_cb = StartRasterPage;
    data->rwriteline_cb = WriteRasterLine;
    data->rendpage_cb = EndRasterPage;
    data->rendjob_cb = EndRasterJob;
    // The printer's own format is PWG raster: an unknown document is taken for one (PAPPL
    // needs a format), and a spooled raster comes to PrintRasterFile.
    data->format = "image/pwg-raster";
    data->printfile_cb = PrintRasterFile;
    data->testpage_cb = TestPage;
    std::strncpy(data->make_and_model, model.nickname.c_str(), sizeof data->make_and_model - 1);
    data->ppm = 10;
    data->kind = static_cast<pappl_kind_t>((model.label ? PAPPL_KIND_LABEL : PAPPL_KIND_RECEIPT) |
                                           PAPPL_KIND_ROLL);
    data->orient_default = IPP_ORIENT_PORTRAIT;
    data->color_supported =
        static_cast<pappl_color_mode_t>(PAPPL_COLOR_MODE_AUTO | PAPPL_COLOR_MODE_MONOCHROME);
    data->color_default = PAPPL_COLOR_MODE_MONOCHROME;
    data->content_default = PAPPL_CONTENT_AUTO;
    data->quality_default = IPP_QUALITY_NORMAL;
    data->scaling_default = PAPPL_SCALING_AUTO;
    // 8-bit black and gray only: PAPPL 1.3 hands a 1-bit raster's rows on with a page header
    // of its own making (8 bits, the job's media), so a driver cannot read them.
    data->raster_types = static_cast<pappl_raster_type_t>(PAPPL_PWG_RASTER_TYPE_BLACK_8 |
                                                          PAPPL_PWG_RASTER_TYPE_SGRAY_8);
    data->duplex = PAPPL_DUPLEX_NONE;
    data->sides_supported = PAPPL_SIDES_ONE_SIDED;
    data->sides_default = PAPPL_SIDES_ONE_SIDED;
    data->num_resolution = 0;
    for (int dpi : model.resolutions) {
        if (data->num_resolution >= PAPPL_MAX_RESOLUTION) break;
        data->x_resolution[data->num_resolution] = dpi;
        data->y_resolution[data->num_resolution++] = dpi;
    }
    data->x_default = data->y_default = model.default_resolution;
    if (model.darkness_option >= 0) {
        data->darkness_supported = LargestNumberChoice(model.options[model.darkness_option]) + 1;
        data->darkness_configured = kDarknessConfigured;
    }
    if (model.speed_option >= 0) {
        const ModelOption& speed = model.options[model.speed_option];
        const ModelChoice* slowest = NearestNumberChoice(speed, 0, 1);
        int least = 0;
        if (slowest != nullptr) least = std::atoi(slowest->choice.c_str());
        data->speed_supported[0] = static_cast<int>(least * kHundredthsMmPerInch);
        data->speed_supported[1] =
            static_cast<int>(LargestNumberChoice(speed) * kHundredthsMmPerInch);
    }
    FillMedia(m, data);
}

}  // namespace

std::string PpdDirectory() {
    const char* dir = std::getenv("ZOLVERN_PPD_DIR");
    return dir != nullptr && *dir != '\0' ? dir : kInstalledPpdDirectory;
}

void ListDrivers(const std::string& directory, DriverList* list) {
    std::vector<std::string> files;
    if (DIR* dir = opendir(directory.c_str())) {
        while (dirent* entry = readdir(dir)) {
            const std::string name = entry->d_name;
            if (name.size() > 4 && name.compare(name.size() - 4, 4, ".ppd") == 0)
                files.push_back(name.substr(0, name.size() - 4));
        }
        closedir(dir);
    }
    std::sort(files.begin(), files.end());
    for (const std::string& name : files) {
        ppd_file_t* ppd = ppdOpenFile((directory + "/" + name + ".ppd").c_str());
        if (ppd == nullptr) continue;
        ModelDescription model;
        if (DescribeModel(ppd, &model)) {
            list->names.push_back(name);
            list->descriptions.push_back(model.nickname);
        }
        ppdClose(ppd);
    }
    list->drivers.clear();
    for (size_t i = 0; i < list->names.size(); ++i) {
        list->drivers.push_back(pappl_pr_driver_t{list->names[i].c_str(),
                                                  list->descriptions[i].c_str(), nullptr, nullptr});
    }
}

bool DriverCallback(pappl_system_t* system, const char* driver_name, const char*, const char*,
                    pappl_pr_driver_data_t* data, ipp_t** attributes, void*) {
    if (driver_name == nullptr || data == nullptr || attributes == nullptr) return false;
    // Driver names are PPD file names without a path: nothing else is opened.
    if (std::strchr(driver_name, '/') != nullptr || driver_name[0] == '.') return false;
    const std::string path = PpdDirectory() + "/" + driver_name + ".ppd";
    auto* m = new PrinterModel;
    m->ppd = ppdOpenFile(path.c_str());
    if (m->ppd == nullptr || !DescribeModel(m->ppd, &m->model)) {
        papplLog(system, PAPPL_LOGLEVEL_ERROR, "Unable to read the printer description %s.",
                 path.c_str());
        if (m->ppd != nullptr) ppdClose(m->ppd);
        delete m;
        return false;
    }
    FillDriverData(m, data);
    FillVendorAttributes(m, data, attributes);
    return true;
}
