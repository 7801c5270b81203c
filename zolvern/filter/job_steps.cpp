#include "zolvern/filter/job_steps.h"

#include "zolvern/filter/ppd_settings.h"

namespace {

// Order ranges are inclusive; each upper bound is the float nearest to N.99.
void RunStep(ppd_file_t* ppd, ByteSink& out, JobLog& log, const char* log_line,
             const char* attribute, float lo, float hi) {
    log.Trace(log_line);
    translatePPDAttribute(ppd, attribute, out);
    translatePPDOptions(ppd, lo, hi, out);
}

}  // namespace

void StartJob(ppd_file_t* ppd, ByteSink& out, JobLog& log) {
    log.Trace("StartJob\r\n");
    // Zero bytes first: they flush whatever partial command a printer may still be parsing.
    static const unsigned char kZeros[64] = {};
    out.Put(kZeros, sizeof kZeros);
    translatePPDAttribute(ppd, "StartJobCmd", out);
    translatePPDOptions(ppd, 20.0f, 20.99f, out);
}

void StartDoc(ppd_file_t* ppd, ByteSink& out, JobLog& log) {
    RunStep(ppd, out, log, "StartDoc\r\n", "StartDocCmd", 21.0f, 21.99f);
}

void StartPage(ppd_file_t* ppd, ByteSink& out, JobLog& log) {
    RunStep(ppd, out, log, "StartPage\r\n", "StartPageCmd", 22.0f, 22.99f);
}

void EndPage(ppd_file_t* ppd, ByteSink& out, JobLog& log) {
    RunStep(ppd, out, log, "EndPage\r\n", "EndPageCmd", 23.0f, 23.99f);
}

void EndDoc(ppd_file_t* ppd, ByteSink& out, JobLog& log) {
    RunStep(ppd, out, log, "EndDoc\r\n", "EndDocCmd", 24.0f, 24.99f);
}

void EndJob(ppd_file_t* ppd, ByteSink& out, JobLog& log) {
    RunStep(ppd, out, log, "EndJob\r\n", "EndJobCmd", 25.0f, 25.99f);
}
