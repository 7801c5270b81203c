#pragma once
// The PPD settings that steer the page pipeline, read afresh for every page, all at once.

#include <cups/ppd.h>
#include <cups/raster.h>

#include "zolvern/encode/jpl.h"
#include "zolvern/encode/page_encoder.h"
#include "zolvern/encode/tspl.h"
#include "zolvern/filter/job_log.h"
#include "zolvern/image/streamed_page.h"

// TSPL.PAPERTYPE: how the label printer finds the next label; other numbers set neither.
inline constexpr int kTsplContinuous = 0;
inline constexpr int kTsplGapLabels = 1;
inline constexpr int kTsplBlackMark = 2;

struct PageSettings {
    PageShaping shaping;
    CommandConversion command_conversion = CommandConversion::kRasterBands;
    // Filled only when the command conversion is TSPL or JPL respectively.
    TSPLPrintParam tspl;
    JPLPrintParam jpl;
};

// Every setting of the page, in the order the PPD is asked; the TSPL or JPL settings only
// when that language is chosen. The header gives the resolutions of those parameters.
PageSettings ReadPageSettings(ppd_file_t* ppd, const cups_page_header2_t& header);

// True for a keyword ReadPageSettings reads, in any case (PPD keywords are matched so).
bool IsPageSettingKeyword(const char* keyword);

TSPLPrintParam ReadTSPLPrintParam(ppd_file_t* ppd, const cups_page_header2_t& header);
JPLPrintParam ReadJPLPrintParam(ppd_file_t* ppd, const cups_page_header2_t& header);

// The JPL parameters as read, for the log.
void LogJPLPrintParam(const JPLPrintParam& p, JobLog& log);
