#include "zolvern/filter/option_warnings.h"

#include <strings.h>

#include <string>

#include "zolvern/filter/label_page.h"
#include "zolvern/filter/page_settings.h"

namespace {

constexpr double kPointsPerMm = 72.0 / 25.4;
constexpr size_t kMaxShownBytes = 80;

// A job's option name or value as a warning may show it. The print system reads the filter's
// standard error line by line and acts on lines such as "PPD:" (new queue defaults) and
// "ATTR:", so a value with a line break must not start a line of its own; a long one is cut.
std::string Shown(const char* text) {
    std::string shown;
    for (const char* c = text; *c != '\0'; ++c) {
        if (shown.size() == kMaxShownBytes) return shown + "...";
        const unsigned char byte = static_cast<unsigned char>(*c);
        shown.push_back(byte < 0x20 || byte == 0x7f ? '?' : *c);
    }
    return shown;
}

// The options that choose the page size, and how a custom size is written in each.
bool IsCustomSizeValue(const char* name, const char* value) {
    const bool size_option = strcasecmp(name, "PageSize") == 0 ||
                             strcasecmp(name, "PageRegion") == 0 || strcasecmp(name, "media") == 0;
    return size_option &&
           (strncasecmp(value, "Custom.", 7) == 0 || strncasecmp(value, "custom_", 7) == 0);
}

void WarnCustomSize(ppd_file_t* ppd, const cups_option_t& option, FILE* err) {
    CustomSizeFit fit;
    if (!CustomSizeOutsideLimits(ppd, &fit)) return;
    std::fprintf(err,
                 "WARNING: %s=%s is outside the sizes this printer takes (%.1f to %.1f mm "
                 "across, %.1f to %.1f mm long); using %.1f x %.1f mm\n",
                 Shown(option.name).c_str(), Shown(option.value).c_str(),
                 ppd->custom_min[0] / kPointsPerMm, ppd->custom_max[0] / kPointsPerMm,
                 ppd->custom_min[1] / kPointsPerMm, ppd->custom_max[1] / kPointsPerMm,
                 fit.fitted_width / kPointsPerMm, fit.fitted_length / kPointsPerMm);
}

// A value that is none of the option's choices leaves the choice marked before it.
void WarnUnknownChoice(ppd_file_t* ppd, ppd_option_t* o, const cups_option_t& option, FILE* err) {
    if (ppdFindChoice(o, option.value) != nullptr) return;
    // Page sizes are also taken by the names CUPS knows for them.
    if (strcasecmp(o->keyword, "PageSize") == 0 && ppdPageSize(ppd, option.value) != nullptr)
        return;
    const ppd_choice_t* used = ppdFindMarkedChoice(ppd, o->keyword);
    if (used == nullptr) {
        std::fprintf(err, "WARNING: %s=%s is not among the choices for %s; using none\n",
                     Shown(option.name).c_str(), Shown(option.value).c_str(), o->text);
        return;
    }
    std::fprintf(err, "WARNING: %s=%s is not among the choices for %s; using %s (%s)\n",
                 Shown(option.name).c_str(), Shown(option.value).c_str(), o->text, used->choice,
                 used->text);
}

}  // namespace

void WarnAboutJobOptions(ppd_file_t* ppd, int num_options, const cups_option_t* options,
                         FILE* err) {
    bool custom_size_told = false;
    for (int i = 0; i < num_options; ++i) {
        const cups_option_t& option = options[i];
        // A custom size where the PPD takes none is an unknown choice like any other.
        if (ppd->variable_sizes != 0 && IsCustomSizeValue(option.name, option.value)) {
            // PageSize and media may both carry it: the size is told about once.
            if (!custom_size_told) WarnCustomSize(ppd, option, err);
            custom_size_told = true;
            continue;
        }
        ppd_option_t* o = ppdFindOption(ppd, option.name);
        if (o != nullptr) {
            WarnUnknownChoice(ppd, o, option, err);
        } else if (IsPageSettingKeyword(option.name)) {
            // A setting the filter reads, which this PPD does not let a job choose.
            std::fprintf(err,
                         "WARNING: %s=%s is not an option of this printer; its own setting is "
                         "used\n",
                         Shown(option.name).c_str(), Shown(option.value).c_str());
        }
    }
}
