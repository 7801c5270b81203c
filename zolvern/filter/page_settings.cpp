/*
 * Collects the PPD's numbers for one page into a PageSettings that the page engine hands to the
 * shaping and encoding steps. Each number comes from retrivePPDPrinterDataToInt, where a marked
 * option choice beats a fixed attribute and the default applies when the PPD has neither. The
 * command conversion is read before the language parameters, because it decides whether the TSPL
 * or the JPL reader runs. The keyword list used by IsPageSettingKeyword repeats the names by hand
 * and has to follow any change to the readers.
 */
#include "zolvern/filter/page_settings.h"

#include <strings.h>

#include "zolvern/filter/log.h"
#include "zolvern/filter/ppd_settings.h"

namespace {

// Numbers without a meaning here, 0 and negative ones included, fall back to ordered dithering
// instead of failing the page.
Binarization ToBinarization(int value) {
    if (value == 1) return Binarization::kThreshold;
    if (value == 2) return Binarization::kErrorDiffusion;
    return Binarization::kOrderedDither;
}

// As above, unknown numbers have a fallback: 3 or -1 aligns left, just like 0.
Alignment ToAlignment(int value) {
    if (value == 1) return Alignment::kCentre;
    if (value == 2) return Alignment::kRight;
    return Alignment::kLeft;
}

}  // namespace

PageSettings ReadPageSettings(ppd_file_t* ppd, const cups_page_header2_t& header) {
    PageSettings s;
    // The default of -1 keeps a PPD that says nothing apart from one that sets 0.
    s.shaping.paper_save_top = retrivePPDPrinterDataToInt(ppd, "PaperSaveTop", -1);
    s.shaping.paper_save_middle = retrivePPDPrinterDataToInt(ppd, "PaperSaveMiddle", -1);
    s.shaping.paper_save_bottom = retrivePPDPrinterDataToInt(ppd, "PaperSaveBottom", -1);
    // The number is taken with atoi, so any nonzero value switches a flag on, while a choice named
    // by a word, such as "True", reads as 0 and leaves it off.
    s.shaping.strip_left = retrivePPDPrinterDataToInt(ppd, "StripLeftPadding", 0) != 0;
    s.shaping.strip_right = retrivePPDPrinterDataToInt(ppd, "StripRightPadding", 0) != 0;
    s.shaping.binarization =
        ToBinarization(retrivePPDPrinterDataToInt(ppd, "ImageBinarizationAlgorithm", 0));
    // Any number is kept as it is: one without an encoder fails the page, it is not mended.
    s.command_conversion = static_cast<CommandConversion>(
        retrivePPDPrinterDataToInt(ppd, "ImageCmdConversionAlgorithm", 0));
    s.shaping.upside_down = retrivePPDPrinterDataToInt(ppd, "ImageUpsideDownPrint", 0) != 0;
    s.shaping.max_printable_width = retrivePPDPrinterDataToInt(ppd, "MaxPrintableWidth", 0);
    s.shaping.position_adjustment =
        retrivePPDPrinterDataToInt(ppd, "HorizontalPrintPositionAdjustment", 0) != 0;
    s.shaping.alignment =
        ToAlignment(retrivePPDPrinterDataToInt(ppd, "HorizontalPrintAlignment", 0));
    s.shaping.offset = retrivePPDPrinterDataToInt(ppd, "HorizontalPrintOffset", 0);
    // Only the chosen language's parameters are read; the other struct keeps its defaults.
    if (s.command_conversion == CommandConversion::kTspl) s.tspl = ReadTSPLPrintParam(ppd, header);
    if (s.command_conversion == CommandConversion::kJpl) s.jpl = ReadJPLPrintParam(ppd, header);
    return s;
}

// A setting added to one of the readers must be added to this list as well, or this function will
// deny that the filter reads it.
bool IsPageSettingKeyword(const char* keyword) {
    // Every keyword read above and by the TSPL and JPL readers below.
    static constexpr const char* kKeywords[] = {"PaperSaveTop",
                                                "PaperSaveMiddle",
                                                "PaperSaveBottom",
                                                "StripLeftPadding",
                                                "StripRightPadding",
                                                "ImageBinarizationAlgorithm",
                                                "ImageCmdConversionAlgorithm",
                                                "ImageUpsideDownPrint",
                                                "MaxPrintableWidth",
                                                "HorizontalPrintPositionAdjustment",
                                                "HorizontalPrintAlignment",
                                                "HorizontalPrintOffset",
                                                "TSPL.PAPERTYPE",
                                                "TSPL.DENSITY",
                                                "TSPL.SPEED",
                                                "JPL.PAPERTYPE",
                                                "JPL.IMAGECOMPRESSION",
                                                "JPL.SPEED",
                                                "JPL.DENSITY",
                                                "JPL.FINISHPRINTFEED",
                                                "JPL.FINISHPRINTCUT"};
    for (const char* k : kKeywords) {
        if (strcasecmp(k, keyword) == 0) return true;
    }
    return false;
}

TSPLPrintParam ReadTSPLPrintParam(ppd_file_t* ppd, const cups_page_header2_t& header) {
    TSPLPrintParam p;
    // HWResolution holds the dots per inch across the page first, then down it.
    p.horizontal_resolution = static_cast<int>(header.HWResolution[0]);
    p.vertical_resolution = static_cast<int>(header.HWResolution[1]);
    p.reference_enabled = 1;
    // A PPD without this setting gets gap labels, with a gap height of 3.0. Continuous paper also
    // enables the gap, but with height 0.0; a black mark sets the line fields instead, and any
    // other number leaves both disabled.
    int paper = retrivePPDPrinterDataToInt(ppd, "TSPL.PAPERTYPE", 1);
    if (paper == kTsplContinuous || paper == kTsplGapLabels) {
        p.gap_enabled = 1;
        p.gap_height = paper == kTsplGapLabels ? 3.0 : 0.0;
    } else if (paper == kTsplBlackMark) {
        p.black_line_enabled = 1;
        p.black_line_height = 3.0;
    }
    int density = retrivePPDPrinterDataToInt(ppd, "TSPL.DENSITY", -1);
    // Density 0 is a real value, so only negative numbers, the default -1 among them, mean unset.
    // Speed differs: 0 is its default and means unset. Density 0 with speed 0 thus enables density
    // alone.
    p.density_enabled = density >= 0 ? 1 : 0;
    p.density = density;
    int speed = retrivePPDPrinterDataToInt(ppd, "TSPL.SPEED", 0);
    p.speed_enabled = speed > 0 ? 1 : 0;
    p.speed = speed;
    return p;
}

JPLPrintParam ReadJPLPrintParam(ppd_file_t* ppd, const cups_page_header2_t& header) {
    JPLPrintParam p;
    p.horizontal_resolution = static_cast<int>(header.HWResolution[0]);
    p.vertical_resolution = static_cast<int>(header.HWResolution[1]);
    // Paper type and compression are passed on as read, without a range check here.
    p.paper_type = retrivePPDPrinterDataToInt(ppd, "JPL.PAPERTYPE", 0);
    p.image_compression = retrivePPDPrinterDataToInt(ppd, "JPL.IMAGECOMPRESSION", 0);
    int speed = retrivePPDPrinterDataToInt(ppd, "JPL.SPEED", 0);
    int density = retrivePPDPrinterDataToInt(ppd, "JPL.DENSITY", -1);
    p.finish_print_feed = retrivePPDPrinterDataToInt(ppd, "JPL.FINISHPRINTFEED", 0);
    p.finish_print_cut = retrivePPDPrinterDataToInt(ppd, "JPL.FINISHPRINTCUT", 0);
    // The same rule as for TSPL: density counts from 0 up, speed from 1 up. The raw numbers are
    // stored even when their flag is 0.
    p.density_enabled = density >= 0 ? 1 : 0;
    p.density = density;
    p.speed_enabled = speed > 0 ? 1 : 0;
    p.speed = speed;
    return p;
}

// The enabled flags are not printed, but they can be told from the numbers: density:-1 or speed:0
// in the trace means that the value is not enabled.
void LogJPLPrintParam(const JPLPrintParam& p, JobLog& log) {
    // Density and speed as read, whether or not they are sent.
    Tracef(log,
           "PrintPage: JPLPrintParam: hres:%d vres:%d paper_type:%d image_compression:%d "
           "density:%d speed:%d finish_print_feed:%d finish_print_cut:%d\r\n",
           p.horizontal_resolution, p.vertical_resolution, p.paper_type, p.image_compression,
           p.density, p.speed, p.finish_print_feed, p.finish_print_cut);
}
