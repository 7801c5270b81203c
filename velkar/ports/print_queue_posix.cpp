// No spooler here: no queue can be asked or written to, and the worker keeps its own answer
// for DRIVER jobs.
#include "velkar/ports/print_queue.h"

bool GetQueueStatus(std::u16string_view, uint32_t* status, uint32_t* jobs) {
    *status = 0;
    *jobs = 0;
    return false;
}

bool GetMonitorPortRecord(std::u16string_view, PortRecord*) { return false; }

RawDocumentResult PrintRawDocument(std::u16string_view, const uint8_t*, uint32_t) { return {}; }

std::u16string SystemMessageText(uint32_t) { return {}; }

bool HasSpooler() { return false; }
