#pragma once
// One raster page to printer commands, written once per copy.

#include <cups/ppd.h>
#include <cups/raster.h>

#include <cstdio>

#include "zolvern/filter/job_log.h"

// Reads the page's pixels from `ras` (its header already read), reshapes, binarizes and
// encodes them as the PPD asks (PageEngine), and writes the commands once per copy to `out`,
// with the print system's progress lines on standard error. True when every copy was
// written, or when nothing was left to print after paper saving.
bool PrintPage(ppd_file_t* ppd, cups_raster_t* ras, const cups_page_header2_t& header,
               int page_number, FILE* out, JobLog& log);
