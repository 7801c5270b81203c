// The print-queue path through the print system (CUPS): queue state and pending jobs over
// IPP, the queue's device URI in the port monitor's place, raw jobs.
#include "velkar/ports/print_queue.h"

#include <cups/cups.h>

#include "velkar/ports/cups_posix.h"
#include "velkar/ports/device_uri.h"
#include "velkar/shell/debug_log.h"
#include "velkar/shell/text_utf.h"

namespace {

constexpr char kDocumentName[] = "My Document";

}  // namespace

bool GetQueueStatus(std::u16string_view queueName, uint32_t* status, uint32_t* jobs) {
    *status = 0;
    *jobs = 0;
    CupsConnection cups;
    if (!cups) {
        *status = IPP_STATUS_ERROR_SERVICE_UNAVAILABLE;
        return false;
    }
    ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    const std::string uri = CupsQueueUri(Utf16ToUtf8(queueName));
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri.c_str());
    static const char* const kWanted[] = {"printer-state", "printer-is-accepting-jobs",
                                          "queued-job-count"};
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                  sizeof kWanted / sizeof *kWanted, nullptr, kWanted);
    IppResponse response(cupsDoRequest(cups.get(), request, "/"));
    if (response.get() == nullptr || cupsLastError() > IPP_STATUS_OK_EVENTS_COMPLETE) {
        DebugLog("Get-Printer-Attributes failed: %s", cupsLastErrorString());
        *status = CupsFailureCode();
        return false;
    }
    ipp_attribute_t* state = ippFindAttribute(response.get(), "printer-state", IPP_TAG_ENUM);
    ipp_attribute_t* accepting =
        ippFindAttribute(response.get(), "printer-is-accepting-jobs", IPP_TAG_BOOLEAN);
    ipp_attribute_t* queued = ippFindAttribute(response.get(), "queued-job-count", IPP_TAG_INTEGER);
    if (state == nullptr || accepting == nullptr || queued == nullptr) return false;
    // A stopped queue keeps its jobs until someone starts it; one that rejects jobs takes
    // none: both wait for a person, as a paused or offline Windows queue does.
    if (ippGetInteger(state, 0) == IPP_PSTATE_STOPPED) *status |= kQueueStatusPaused;
    if (!ippGetBoolean(accepting, 0)) *status |= kQueueStatusOffline;
    *jobs = static_cast<uint32_t>(ippGetInteger(queued, 0));
    return true;
}

QueueFault QueueFaultOf(bool statusRead, uint32_t statusOrError) {
    if (!statusRead) {
        switch (static_cast<ipp_status_t>(statusOrError)) {
            case IPP_STATUS_ERROR_SERVICE_UNAVAILABLE:
                return QueueFault::Unreachable;
            case IPP_STATUS_ERROR_NOT_FOUND:
                return QueueFault::Missing;
            default:
                return QueueFault::Unreadable;
        }
    }
    // GetQueueStatus's own bits: a stopped queue, and one that rejects jobs.
    if (statusOrError & kQueueStatusPaused) return QueueFault::Stopped;
    if (statusOrError & kQueueStatusOffline) return QueueFault::Rejecting;
    return QueueFault::Error;
}

bool GetMonitorPortRecord(std::u16string_view portName, PortRecord* record) {
    return PortRecordFromDeviceUri(Utf16ToUtf8(portName), record);
}

RawDocumentResult PrintRawDocument(std::u16string_view queueName, const uint8_t* bytes,
                                   uint32_t length) {
    RawDocumentResult result;
    CupsConnection cups;
    if (!cups) {
        result.error = IPP_STATUS_ERROR_SERVICE_UNAVAILABLE;
        return result;
    }
    const std::string name = Utf16ToUtf8(queueName);
    const int job = cupsCreateJob(cups.get(), name.c_str(), kDocumentName, 0, nullptr);
    if (job == 0) {
        DebugLog("Create-Job failed: %s", cupsLastErrorString());
        result.error = CupsFailureCode();
        return result;
    }
    result.started = true;
    http_status_t sent =
        cupsStartDocument(cups.get(), name.c_str(), job, kDocumentName, CUPS_FORMAT_RAW, 1);
    bool ok = sent == HTTP_STATUS_CONTINUE;
    if (ok) {
        sent = cupsWriteRequestData(cups.get(), reinterpret_cast<const char*>(bytes), length);
        // The answer is read even after a failed write: it says why.
        const ipp_status_t finished = cupsFinishDocument(cups.get(), name.c_str());
        ok = sent == HTTP_STATUS_CONTINUE && finished <= IPP_STATUS_OK_EVENTS_COMPLETE;
    }
    if (!ok) {
        DebugLog("Send-Document failed: %s", cupsLastErrorString());
        result.error = CupsFailureCode();
        // A job with part of the bytes must not print.
        cupsCancelJob2(cups.get(), name.c_str(), job, 0);
        return result;
    }
    result.written = length;
    return result;
}

std::u16string SystemMessageText(uint32_t error) {
    return Utf8ToUtf16(ippErrorString(static_cast<ipp_status_t>(error)));
}

bool HasSpooler() { return true; }
