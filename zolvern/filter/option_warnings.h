#pragma once
// The print system hands a job's options to the filter unchecked. A value the PPD cannot take
// is told to the administrator in one WARNING line (the print system's filter log), naming
// the option, the value and what is used instead.

#include <cups/cups.h>
#include <cups/ppd.h>

#include <cstdio>

// For a PPD on which the defaults and then the options were marked: one line for each option
// of the PPD given a value that is none of its choices (its marked choice stays), for a
// setting the filter reads that this PPD offers no option for (the PPD's own setting stays),
// and for a custom page size outside the PPD's limits (the nearest size within them is used).
// Other options (job attributes, other filters' options) pass without a word.
void WarnAboutJobOptions(ppd_file_t* ppd, int num_options, const cups_option_t* options,
                         FILE* err = stderr);
