#pragma once
// A PPD that offers every setting the filter reads as a job option, so that the fuzzer can
// reach each pipeline branch and encoder through the option text alone. The shipped PPDs
// fix most of these as attributes.

#include <string>
#include <utility>
#include <vector>

inline std::string SettingsPpdText() {
    const std::vector<std::pair<std::string, std::vector<std::string>>> settings = {
        {"PaperSaveTop", {"-1", "0", "1", "8"}},
        {"PaperSaveMiddle", {"-1", "1", "4"}},
        {"PaperSaveBottom", {"-1", "0", "2"}},
        {"StripLeftPadding", {"0", "1"}},
        {"StripRightPadding", {"0", "1"}},
        {"ImageBinarizationAlgorithm", {"0", "1", "2", "3"}},
        {"ImageCmdConversionAlgorithm", {"0", "1", "2", "3", "4", "5", "6", "7"}},
        {"ImageUpsideDownPrint", {"0", "1"}},
        {"MaxPrintableWidth", {"0", "8", "48", "576"}},
        {"HorizontalPrintPositionAdjustment", {"0", "1"}},
        {"HorizontalPrintAlignment", {"0", "1", "2", "3"}},
        {"HorizontalPrintOffset", {"0", "-100", "-8", "8", "100"}},
        {"TSPL.SPEED", {"0", "4"}},
        {"TSPL.DENSITY", {"-1", "8"}},
        {"TSPL.PAPERTYPE", {"1", "0", "2", "3"}},
        {"JPL.PAPERTYPE", {"0", "1", "2"}},
        {"JPL.IMAGECOMPRESSION", {"0", "1"}},
        {"JPL.SPEED", {"0", "3"}},
        {"JPL.DENSITY", {"-1", "5"}},
        {"JPL.FINISHPRINTFEED", {"0", "24"}},
        {"JPL.FINISHPRINTCUT", {"0", "1"}},
    };
    std::string text =
        "*PPD-Adobe: \"4.3\"\n*FormatVersion: \"4.3\"\n*LanguageVersion: English\n"
        "*LanguageEncoding: ISOLatin1\n*ModelName: \"Settings\"\n*NickName: \"Settings\"\n"
        "*StartJobCmd: \"1b40\"\n*StartDocCmd: \"a1\"\n*StartPageCmd: \"b1\"\n"
        "*EndPageCmd: \"b2\"\n*EndDocCmd: \"a2\"\n*EndJobCmd: \"1b 40\"\n";
    for (const auto& [keyword, choices] : settings) {
        text += "*OpenUI *" + keyword + ": PickOne\n*OrderDependency: 15 AnySetup *" + keyword +
                "\n*Default" + keyword + ": " + choices.front() + "\n";
        for (const std::string& choice : choices) text += "*" + keyword + " " + choice + ": \"\"\n";
        text += "*CloseUI: *" + keyword + "\n";
    }
    // Commands at every job step, two of them in one range to be sorted.
    const char* steps[][2] = {{"JobA", "20.5"},   {"JobB", "20.1"},    {"Doc", "21"},
                              {"Page", "22.99"},  {"PageEnd", "23.5"}, {"DocEnd", "24"},
                              {"JobEnd", "25.99"}};
    for (const auto& [keyword, order] : steps) {
        text += std::string("*OpenUI *") + keyword + ": PickOne\n*OrderDependency: " + order +
                " AnySetup *" + keyword + "\n*Default" + keyword + ": Off\n*" + keyword +
                " Off: \"\"\n*" + keyword + " On: \"1d 56 42 00\"\n*" + keyword +
                " Odd: \"0x1,2 F\"\n*CloseUI: *" + keyword + "\n";
    }
    return text;
}
