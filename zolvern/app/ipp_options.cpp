#include "zolvern/app/ipp_options.h"

#include <cstring>

#include "zolvern/filter/filter_main.h"

namespace {

// print-speed is in hundredths of millimetres a second; the PPDs' speeds in inches a second.
constexpr double kHundredthsMmPerInch = 2540.0;

// IPP's media-tracking keywords and PAPPL's bits for them.
constexpr struct {
    const char* keyword;
    pappl_media_tracking_t bit;
} kTrackings[] = {{"continuous", PAPPL_MEDIA_TRACKING_CONTINUOUS},
                  {"gap", PAPPL_MEDIA_TRACKING_GAP},
                  {"mark", PAPPL_MEDIA_TRACKING_MARK}};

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

// The job's media-tracking (its own, or the printer's ready media's) as the PPD's paper type.
int TrackingOption(const ModelDescription& model, const pappl_pr_options_t* options, int count,
                   cups_option_t** ppd_options) {
    if (model.tracking_option.empty()) return count;
    for (const ModelTracking& tracking : model.tracking) {
        if ((TrackingOf(tracking) & options->media.tracking) != 0)
            return cupsAddOption(model.tracking_option.c_str(), tracking.choice.c_str(), count,
                                 ppd_options);
    }
    return count;
}

}  // namespace

pappl_media_tracking_t TrackingOf(const ModelTracking& tracking) {
    for (const auto& t : kTrackings) {
        if (tracking.keyword == t.keyword) return t.bit;
    }
    return static_cast<pappl_media_tracking_t>(0);
}

pappl_media_tracking_t TrackingSupported(const ModelDescription& model) {
    int bits = 0;
    for (const ModelTracking& tracking : model.tracking) bits |= TrackingOf(tracking);
    return static_cast<pappl_media_tracking_t>(bits);
}

int VendorValuesToPpdOptions(const ModelDescription& model, int num_values, cups_option_t* values,
                             cups_option_t** ppd_options, std::vector<std::string>* refused) {
    int count = 0;
    for (const ModelOption& option : model.options) {
        const char* value = cupsGetOption(option.name.c_str(), num_values, values);
        if (value == nullptr) continue;
        const ModelChoice* marked = nullptr;
        for (const ModelChoice& choice : option.choices) {
            if (choice.keyword == value) marked = &choice;
        }
        if (marked != nullptr) {
            count =
                cupsAddOption(option.keyword.c_str(), marked->choice.c_str(), count, ppd_options);
        } else if (refused != nullptr) {
            refused->push_back(option.name + "=" + value);
        }
    }
    return count;
}

void MarkJob(pappl_job_t* job, PrinterModel* m, const pappl_pr_options_t* options) {
    cups_option_t* values = nullptr;
    int num_values = VendorValues(job, m->model, options, &values);
    num_values = StandardValues(job, m->model, options, num_values, &values);
    cups_option_t* ppd_options = nullptr;
    std::vector<std::string> refused;
    int count = VendorValuesToPpdOptions(m->model, num_values, values, &ppd_options, &refused);
    count = TrackingOption(m->model, options, count, &ppd_options);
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
