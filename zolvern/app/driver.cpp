#include "zolvern/app/driver.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "zolvern/app/image_document.h"
#include "zolvern/app/ipp_options.h"
#include "zolvern/app/job.h"
#include "zolvern/app/test_page.h"

namespace {

constexpr const char* kInstalledPpdDirectory = "/usr/share/ppd/zolvern";
constexpr const char* kRollSource = "main-roll";
// The least margin stated for media, in hundredths of millimetres (see FillMedia).
constexpr int kLeastMargin = 1;
// The drivers' own format: a raster PrintRasterFile reads. PAPPL looks for a filter from a
// document's format to it before one to image/pwg-raster, where its own image filters are.
constexpr const char* kDriverFormat = "application/vnd.zolvern-raster";
// print-speed is in hundredths of millimetres a second; the PPDs' speeds in inches a second.
constexpr double kHundredthsMmPerInch = 2540.0;
// PAPPL's printer-darkness-configured, from which a job's print-darkness counts: the middle.
constexpr int kDarknessConfigured = 50;

// The darkness PAPPL's web interface offers nearest to `percent`: it lists levels 100 * i /
// (levels - 1) and, when the configured value is none of them, marks no choice, so that saving
// any default there would send its first, 0.
int OfferedDarkness(int percent, int levels) {
    int best = 0;
    for (int i = 0; i < levels; ++i) {
        const int offered = 100 * i / (levels - 1);
        if (std::abs(offered - percent) < std::abs(best - percent)) best = offered;
    }
    return best;
}

PrinterModel* ModelOfData(const pappl_pr_driver_data_t& data) {
    return static_cast<PrinterModel*>(data.extension);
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
    const PrinterModel* m = ModelOfData(data);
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
    // CUPS names a driverless queue's sizes whose margins are all zero "X.Borderless" but its
    // default from media-col-default's size alone ("X"), so a label printer with no margins
    // would get a default size its PPD does not offer, and print on Letter. A hundredth of a
    // millimetre is no dot at any resolution.
    data->borderless = false;
    data->left_right = std::max(model.left_right_margin, kLeastMargin);
    data->bottom_top = std::max(model.bottom_top_margin, kLeastMargin);
    data->tracking_supported = TrackingSupported(model);

    const ModelMedia& d = model.media[model.default_media];
    pappl_media_col_t& col = data->media_default;
    std::strncpy(col.size_name, d.pwg_name.c_str(), sizeof col.size_name - 1);
    col.size_width = d.width;
    col.size_length = d.length;
    col.left_margin = col.right_margin = data->left_right;
    col.bottom_margin = col.top_margin = data->bottom_top;
    std::strncpy(col.source, kRollSource, sizeof col.source - 1);
    std::strncpy(col.type, data->type[0], sizeof col.type - 1);
    col.tracking = TrackingOf(model.tracking[model.default_tracking]);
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
    // An unknown document is taken for the printer's own format (PAPPL needs a format) and
    // comes to PrintRasterFile, as a spooled PWG raster does through its filter.
    data->format = kDriverFormat;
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
        data->darkness_configured = OfferedDarkness(kDarknessConfigured, data->darkness_supported);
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

PrinterModel* ModelOf(pappl_printer_t* printer) {
    pappl_pr_driver_data_t data;
    papplPrinterGetDriverData(printer, &data);
    return ModelOfData(data);
}

void AddDocumentFilters(pappl_system_t* system) {
    papplSystemAddMIMEFilter(system, "image/png", kDriverFormat, PrintPngDocument, nullptr);
    papplSystemAddMIMEFilter(system, "image/jpeg", kDriverFormat, PrintJpegDocument, nullptr);
    papplSystemAddMIMEFilter(system, "image/pwg-raster", kDriverFormat, PrintSpooledRaster,
                             nullptr);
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
