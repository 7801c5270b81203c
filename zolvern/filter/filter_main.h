#pragma once
// The filter process: arguments, raster and PPD, the job/document/page sequence.

#include <cups/ppd.h>
#include <cups/raster.h>

#include <cstdio>

#include "zolvern/filter/job_log.h"

// Runs one job as the print system starts it; returns the exit status (0 or 1).
int ZolvernMain(int argc, char* argv[]);

// Marks the PPD's defaults, then the job's options, then settles the choices its constraints
// forbid together with its own resolvers. Can be repeated on one PPD for another job.
void MarkJobOptions(ppd_file_t* ppd, int num_options, cups_option_t* options);

// The job on an opened, marked PPD and an opened raster: job and document start, the pages
// until the stream ends, a page fails or the job is cancelled, then the closing steps. The
// printer bytes go to `out`, the messages and the trace to `log`. Returns the last page's
// result (false when there was none).
bool RunJob(ppd_file_t* ppd, cups_raster_t* ras, FILE* out, JobLog& log);
