/*
 * Turns an open PPD into a ModelDescription, the form in which the application offers a printer
 * over IPP. DescribeModel clears the description, then fills it in a fixed order: name, label
 * form, resolutions, media, options, and last a paper type if the options gave none. The defaults
 * and the darkness and speed options are kept as positions in the description's vectors, so
 * reordering or removing entries afterwards would make them point at the wrong one. The two number
 * lookups at the end work on the finished options and serve print-darkness and print-speed.
 */
#include "zolvern/app/model.h"

#include <cups/cups.h>
#include <strings.h>

#include <cctype>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "zolvern/encode/page_encoder.h"
#include "zolvern/filter/page_settings.h"
#include "zolvern/filter/ppd_settings.h"

namespace {

// Options the printer states through IPP's own attributes (media, printer-resolution,
// print-color-mode), not as vendor attributes.
bool IsStandardOption(const char* keyword) {
    static constexpr const char* kStandard[] = {"PageSize",   "PageRegion", "Resolution",
                                                "ColorModel", "InputSlot",  "MediaType"};
    for (const char* k : kStandard) {
        if (strcasecmp(k, keyword) == 0) return true;
    }
    return false;
}

int PointsToHundredthsMm(double points) {
    // 72 points and 2540 hundredths of a millimetre both make an inch: 288 points (4 inches)
    // become 10160. Rounding rather than truncating keeps sizes from coming out a hundredth short.
    return static_cast<int>(std::lround(points * 2540.0 / 72.0));
}

// The dots per inch of a Resolution choice ("203dpi", "203x203dpi"); 0 when it has none or
// its two directions differ.
int ChoiceDpi(const char* choice) {
    unsigned x = 0, y = 0;
    // The INT_MAX test keeps the cast below in range.
    if (!ResolutionChoiceDpi(choice, &x, &y) || x != y || x > INT_MAX) return 0;
    return static_cast<int>(x);
}

void ReadResolutions(ppd_file_t* ppd, ModelDescription* model) {
    ppd_option_t* option = ppdFindOption(ppd, "Resolution");
    if (option == nullptr) return;
    for (int i = 0; i < option->num_choices; ++i) {
        const int dpi = ChoiceDpi(option->choices[i].choice);
        if (dpi <= 0) continue;
        // The first usable resolution stands as the default until the PPD's own default choice
        // turns up, so a default choice without a usable dpi still leaves a valid one.
        if (strcmp(option->choices[i].choice, option->defchoice) == 0 || model->resolutions.empty())
            model->default_resolution = dpi;
        model->resolutions.push_back(dpi);
    }
}

// A PWG self-describing name for a PPD size, in the units its name uses.
std::string PwgName(const char* prefix, const char* name, int width, int length, bool inches) {
    char keyword[128];
    pwgFormatSizeName(keyword, sizeof keyword, prefix, name, width, length, inches ? "in" : "mm");
    // A name made from the size ("1.25x1in") may not hold a point in its middle part.
    std::string pwg = keyword;
    const size_t first = pwg.find('_');
    const size_t second = pwg.find('_', first + 1);
    // Only the part between the two underscores changes: "oe_1.25x1in_1.25x1in" becomes
    // "oe_1-25x1in_1.25x1in". Without any underscore, first + 1 wraps to 0 and the npos test ends
    // the loop.
    for (size_t i = first + 1; first != std::string::npos && i < second; ++i) {
        if (pwg[i] == '.') pwg[i] = '-';
    }
    return pwg;
}

void ReadMedia(ppd_file_t* ppd, ModelDescription* model) {
    ppd_option_t* page_size = ppdFindOption(ppd, "PageSize");
    const char* default_size = page_size != nullptr ? page_size->defchoice : "";
    for (int i = 0; i < ppd->num_sizes; ++i) {
        const ppd_size_t& size = ppd->sizes[i];
        // The custom entry is no fixed size; its limits are read from custom_min and custom_max
        // below.
        if (strcasecmp(size.name, "Custom") == 0) continue;
        ModelMedia media;
        media.ppd_name = size.name;
        media.width = PointsToHundredthsMm(size.width);
        media.length = PointsToHundredthsMm(size.length);
        const bool inches = std::strstr(size.name, "mm") == nullptr;
        // PWG names a size of no standard by its units: "oe_" in inches, "om_" in millimetres.
        media.pwg_name = PwgName(inches ? "oe" : "om", nullptr, media.width, media.length, inches);
        // PPD sizes of the same dimensions and unit get the same PWG name. The first is kept, so
        // that a PWG name leads back to one PPD size.
        bool known = false;
        for (const ModelMedia& m : model->media) known = known || m.pwg_name == media.pwg_name;
        if (known) continue;
        // Taken before the push, the vector's size is the position this entry is about to get.
        if (strcmp(size.name, default_size) == 0) model->default_media = model->media.size();
        model->media.push_back(media);
    }
    if (ppd->variable_sizes != 0) {
        model->custom_min = PwgName("custom", "min", PointsToHundredthsMm(ppd->custom_min[0]),
                                    PointsToHundredthsMm(ppd->custom_min[1]), false);
        model->custom_max = PwgName("custom", "max", PointsToHundredthsMm(ppd->custom_max[0]),
                                    PointsToHundredthsMm(ppd->custom_max[1]), false);
    }
    // One pair of margins serves the whole model, taken from the left and bottom of the first
    // size.
    if (ppd->num_sizes > 0) {
        model->left_right_margin = PointsToHundredthsMm(ppd->sizes[0].left);
        model->bottom_top_margin = PointsToHundredthsMm(ppd->sizes[0].bottom);
    }
}

ModelOption DescribeOption(const ppd_option_t& option) {
    ModelOption o;
    o.name = IppNameForKeyword(option.keyword);
    o.keyword = option.keyword;
    o.text = option.text[0] != '\0' ? option.text : option.keyword;
    for (int i = 0; i < option.num_choices; ++i) {
        const ppd_choice_t& c = option.choices[i];
        ModelChoice choice;
        choice.choice = c.choice;
        choice.text = c.text[0] != '\0' ? c.text : c.choice;
        choice.keyword = IppKeywordForText(choice.text.c_str());
        // If choices "1" and "2" both read "Cut", the first becomes "cut"; the second's keyword is
        // cleared here and then made from its PPD name, "2".
        for (const ModelChoice& other : o.choices) {
            if (other.keyword == choice.keyword) choice.keyword.clear();
        }
        // Two choices of one text, or a text of no letters or digits: the PPD's own name.
        if (choice.keyword.empty()) choice.keyword = IppKeywordForText(c.choice);
        if (strcmp(c.choice, option.defchoice) == 0) o.default_choice = o.choices.size();
        o.choices.push_back(choice);
    }
    return o;
}

// The choice's number, when its PPD name is one.
bool ChoiceNumber(const ModelChoice& choice, int* number) {
    char* end = nullptr;
    const long value = std::strtol(choice.choice.c_str(), &end, 10);
    // The whole name must be a number: "8" passes, "8mm" does not. An empty name leaves end at the
    // start, which the first test catches.
    if (end == choice.choice.c_str() || *end != '\0') return false;
    *number = static_cast<int>(value);
    return true;
}

bool HasSuffix(const std::string& keyword, const char* suffix) {
    const size_t n = std::strlen(suffix);
    // The name must be longer than the suffix, which also keeps the subtraction from wrapping;
    // ".SPEED" alone does not match.
    return keyword.size() > n && strcasecmp(keyword.c_str() + keyword.size() - n, suffix) == 0;
}

// The paper types of a *.PAPERTYPE option, by the numbers the label forms give them; false
// when a choice is none of them (the option is then a vendor attribute like any other).
bool ReadTracking(const ppd_option_t& option, ModelDescription* model) {
    // Collected aside, so that a choice refused halfway leaves the model untouched for
    // DescribeOption to take the option instead.
    std::vector<ModelTracking> tracking;
    int default_tracking = 0;
    for (int i = 0; i < option.num_choices; ++i) {
        const char* choice = option.choices[i].choice;
        char* end = nullptr;
        const long number = std::strtol(choice, &end, 10);
        if (end == choice || *end != '\0') return false;
        const char* keyword = number == kTsplContinuous  ? "continuous"
                              : number == kTsplGapLabels ? "gap"
                              : number == kTsplBlackMark ? "mark"
                                                         : nullptr;
        if (keyword == nullptr) return false;
        if (std::strcmp(choice, option.defchoice) == 0) default_tracking = tracking.size();
        tracking.push_back(ModelTracking{keyword, choice});
    }
    model->tracking_option = option.keyword;
    model->tracking = tracking;
    model->default_tracking = default_tracking;
    return true;
}

void ReadOptions(ppd_file_t* ppd, ModelDescription* model) {
    for (int g = 0; g < ppd->num_groups; ++g) {
        const ppd_group_t& group = ppd->groups[g];
        for (int i = 0; i < group.num_options; ++i) {
            const ppd_option_t& option = group.options[i];
            if (IsStandardOption(option.keyword) || option.num_choices == 0) continue;
            if (HasSuffix(option.keyword, ".PAPERTYPE") && ReadTracking(option, model)) continue;
            model->options.push_back(DescribeOption(option));
            const ModelOption& added = model->options.back();
            // A position rather than a pointer, since a later push_back may move the options.
            const int index = static_cast<int>(model->options.size()) - 1;
            // StandardValues scales a darkness percentage by the largest number, so an option
            // whose choices are all words (-1) or no higher than 0 cannot serve.
            if (LargestNumberChoice(added) > 0) {
                if (HasSuffix(added.keyword, ".DENSITY")) model->darkness_option = index;
                if (HasSuffix(added.keyword, ".SPEED")) model->speed_option = index;
            }
        }
    }
}

}  // namespace

// Lower-case words joined by single hyphens, with none at either end: "CutAfterPage" gives
// "cut-after-page". A run of capitals is not split: "USBPort" gives "usbport".
std::string IppNameForKeyword(const char* keyword) {
    std::string name;
    char previous = '\0';
    for (const char* p = keyword; *p != '\0'; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (std::isalnum(c) == 0) {
            if (!name.empty() && name.back() != '-') name += '-';
        } else {
            // A capital after a small letter or digit starts a word: "CutAfterPage".
            if (std::isupper(c) != 0 && previous != '\0' &&
                (std::islower(static_cast<unsigned char>(previous)) != 0 ||
                 std::isdigit(static_cast<unsigned char>(previous)) != 0) &&
                !name.empty() && name.back() != '-')
                name += '-';
            name += static_cast<char>(std::tolower(c));
        }
        // The character as the PPD spells it, since the name holds only lower case and could not
        // show where a capital follows a small letter.
        previous = *p;
    }
    while (!name.empty() && name.back() == '-') name.pop_back();
    return name;
}

// Unlike IppNameForKeyword, capitals start no word here: "Full Cut (50%)" gives "full-cut-50". A
// text with no letters or digits gives an empty keyword, which DescribeOption tests for.
std::string IppKeywordForText(const char* text) {
    std::string keyword;
    for (const char* p = text; *p != '\0'; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (std::isalnum(c) != 0) {
            keyword += static_cast<char>(std::tolower(c));
        } else if (!keyword.empty() && keyword.back() != '-') {
            keyword += '-';
        }
    }
    while (!keyword.empty() && keyword.back() == '-') keyword.pop_back();
    return keyword;
}

// False when the PPD yields no media or no usable resolution; the description is filled in as far
// as it goes even then.
bool DescribeModel(ppd_file_t* ppd, ModelDescription* model) {
    *model = ModelDescription{};
    ppd_attr_t* nickname = ppdFindAttr(ppd, "NickName", nullptr);
    model->nickname = nickname != nullptr && nickname->value != nullptr ? nickname->value
                      : ppd->nickname != nullptr                        ? ppd->nickname
                                                                        : "Zolvern printer";
    const int form = retrivePPDAttributeValueToInt(ppd, "ImageCmdConversionAlgorithm", 0);
    model->label = IsLabelForm(static_cast<CommandConversion>(form));
    ReadResolutions(ppd, model);
    ReadMedia(ppd, model);
    ReadOptions(ppd, model);
    // Must follow ReadOptions, which may have found the paper types. The entry added here leaves
    // tracking_option empty, so TrackingOption marks nothing on the PPD for it.
    if (model->tracking.empty())
        model->tracking.push_back(ModelTracking{model->label ? "gap" : "continuous", ""});
    return !model->media.empty() && !model->resolutions.empty();
}

// Choices that are not numbers or lie below `least` are passed over; null when none remains.
// StandardValues passes 1 for speed, so a choice of 0 is never picked for it.
const ModelChoice* NearestNumberChoice(const ModelOption& option, double value, int least) {
    const ModelChoice* nearest = nullptr;
    double distance = 0.0;
    for (const ModelChoice& choice : option.choices) {
        int number = 0;
        if (!ChoiceNumber(choice, &number) || number < least) continue;
        const double d = number > value ? number - value : value - number;
        // Strictly nearer, so a tie goes to the choice listed first: darkness 50 with a largest
        // choice of 15 asks for 7.5, and a PPD listing 7 before 8 gets 7.
        if (nearest == nullptr || d < distance) {
            nearest = &choice;
            distance = d;
        }
    }
    return nearest;
}

int LargestNumberChoice(const ModelOption& option) {
    // Starting at -1 lets a choice of 0 count and tells it from an option with no numbers;
    // negative choices never raise it.
    int largest = -1;
    for (const ModelChoice& choice : option.choices) {
        int number = 0;
        if (ChoiceNumber(choice, &number) && number > largest) largest = number;
    }
    return largest;
}
