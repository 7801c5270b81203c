#pragma once
// A printer model as its PPD describes it, in the terms an IPP printer states: media by PWG
// names, resolutions, and each PPD option as a vendor attribute whose keywords map back onto
// the PPD's choices. The PPD stays the one description of a model: the filter reads it for
// every job, and the printer application derives its driver from it.

#include <cups/ppd.h>

#include <string>
#include <vector>

// One PPD choice as an IPP keyword, with its text for the web interface.
struct ModelChoice {
    std::string keyword;  // IPP keyword, made from the choice's text
    std::string choice;   // the PPD choice it marks
    std::string text;
};

// One PPD option as a vendor attribute ("name-default", "name-supported").
struct ModelOption {
    std::string name;     // IPP attribute name, made from the PPD keyword
    std::string keyword;  // the PPD option keyword
    std::string text;
    std::vector<ModelChoice> choices;
    int default_choice = 0;  // index into choices: the PPD's default
};

// One PPD page size by its PWG media name.
struct ModelMedia {
    std::string pwg_name;
    std::string ppd_name;
    int width = 0;  // hundredths of millimetres
    int length = 0;
};

// One way the printer finds the next label, as IPP's media-tracking keyword ("continuous",
// "gap", "mark") and the PPD paper-type choice that sets it (none without such an option).
struct ModelTracking {
    std::string keyword;
    std::string choice;
};

struct ModelDescription {
    std::string nickname;
    bool label = false;            // the PPD's command form prints each page as one label
    std::vector<int> resolutions;  // dots per inch, the same both ways
    int default_resolution = 0;
    int left_right_margin = 0;  // hundredths of millimetres
    int bottom_top_margin = 0;
    std::vector<ModelMedia> media;
    int default_media = 0;   // index into media
    std::string custom_min;  // PWG "custom_min_..." / "custom_max_..." names, or empty
    std::string custom_max;
    std::vector<ModelOption> options;
    // The paper-type option (*.PAPERTYPE), stated as media-tracking rather than as a vendor
    // attribute: its PPD keyword (empty when the PPD has none), its ways, and the default's.
    std::string tracking_option;
    std::vector<ModelTracking> tracking;
    int default_tracking = 0;
    // The options print-darkness and print-speed choose among (index into options), or -1:
    // an option named *.DENSITY or *.SPEED whose choices are numbers (darkness levels, inches
    // a second; below 0 and 0 respectively leave the printer's own setting).
    int darkness_option = -1;
    int speed_option = -1;
};

// The choice of `option` whose number is nearest to `value`, among those of at least `least`;
// none when no choice is a number of at least `least`.
const ModelChoice* NearestNumberChoice(const ModelOption& option, double value, int least);

// The largest number among the option's choices, or -1.
int LargestNumberChoice(const ModelOption& option);

// The description of an opened PPD; false when it has no page size or no resolution.
bool DescribeModel(ppd_file_t* ppd, ModelDescription* model);

// An IPP attribute name for a PPD option keyword: "CutAfterPage" gives "cut-after-page",
// "TSPL.DENSITY" gives "tspl-density".
std::string IppNameForKeyword(const char* keyword);

// An IPP keyword for a choice's text: "Error Diffusion" gives "error-diffusion", "2 in/s"
// gives "2-in-s".
std::string IppKeywordForText(const char* text);
