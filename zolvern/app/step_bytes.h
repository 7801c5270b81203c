#pragma once
// The bytes a job step of the filter (job_steps.h) writes, caught in memory, so that the
// application sends exactly what the filter sends at each boundary.

#include <cups/ppd.h>

#include <cstdio>
#include <string>

using JobStep = void (*)(ppd_file_t* ppd, FILE* out);

// The step's bytes; false when no memory stream could be made.
bool StepBytes(JobStep step, ppd_file_t* ppd, std::string* bytes);
