#pragma once
// The job, document and page boundary steps: each traces its name, then sends its PPD
// command attribute and the option commands of its order range into the sink.

#include <cups/ppd.h>

#include "zolvern/encode/byte_sink.h"
#include "zolvern/filter/job_log.h"

void StartJob(ppd_file_t* ppd, ByteSink& out, JobLog& log);
void StartDoc(ppd_file_t* ppd, ByteSink& out, JobLog& log);
void StartPage(ppd_file_t* ppd, ByteSink& out, JobLog& log);
void EndPage(ppd_file_t* ppd, ByteSink& out, JobLog& log);
void EndDoc(ppd_file_t* ppd, ByteSink& out, JobLog& log);
void EndJob(ppd_file_t* ppd, ByteSink& out, JobLog& log);

using JobStep = void (*)(ppd_file_t* ppd, ByteSink& out, JobLog& log);
