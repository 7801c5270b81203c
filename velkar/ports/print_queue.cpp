/*
 * Sends a block of bytes to the print queue named in the selected port and reports how that went.
 * The queue's status and job count are read first, and only an idle queue without any status bit
 * goes on to the port lookup. If the port can be described as a record, the bytes go straight to
 * it through SendToPort; otherwise they are spooled as one raw document, whose result becomes the
 * outcome. Failures found on the way here leave both a status line for the user and a noted queue
 * fault.
 */
#include "velkar/ports/print_queue.h"

#include <string>

#include "velkar/ports/port_lists.h"
#include "velkar/shell/debug_log.h"
#include "velkar/shell/text_utf.h"
#include "velkar/status/status_line.h"

namespace {

// The print-queue path's own texts, not translated.
constexpr std::string_view kStatusFailedText = "CheckPrinterStatus Failed";
constexpr std::string_view kOfflineText = "Printer Offline";
constexpr std::string_view kErrorText = "Printer Error";
constexpr std::string_view kPendingJobsText = "Print Queue Exist Unfinished Jobs";
constexpr std::string_view kNotFoundText = "Print Queue Not Found";
constexpr std::string_view kCompleteText = "Complete!";

// Falls back to the number so that the status line is not blank: without a system text, error 1234
// reads "System Error 1234".
std::u16string FailureMessage(uint32_t error) {
    std::u16string text = SystemMessageText(error);
    return text.empty() ? Utf8ToUtf16("System Error " + std::to_string(error)) : text;
}

}  // namespace

// An unread status is handled first because `status` then holds an error code, whose bits would be
// mistaken for queue states.
QueueReadiness CheckQueueReady(bool statusRead, uint32_t status, uint32_t jobs) {
    if (!statusRead) {
        AppendStatusLineAscii(kStatusFailedText);
        return QueueReadiness::StatusUnreadable;
    }
    // A paused queue is no more broken than an offline one: both just wait for someone.
    if (status != 0)
        AppendStatusLineAscii(status & (kQueueStatusOffline | kQueueStatusPaused) ? kOfflineText
                                                                                  : kErrorText);
    // Independent of the status test, so one call can add two lines: status 0x80 with 2 jobs
    // reports both the offline printer and the unfinished jobs.
    if (jobs != 0) AppendStatusLineAscii(kPendingJobsText);
    return status == 0 && jobs == 0 ? QueueReadiness::Ready : QueueReadiness::NotReady;
}

bool PortRecordFromMonitorAnswer(const uint8_t* answer, size_t length, PortRecord* record) {
    if (!ParsePortRecord(answer, length, record)) return false;
    if (record->tcpPort == 0) record->tcpPort = kDefaultMonitorTcpPort;
    return true;
}

bool FindQueuePort(std::u16string_view queueName, std::u16string* portName) {
    // The list belongs to this loop and is dropped on return, so the port name can be moved out of
    // it. Without a match *portName stays unchanged.
    for (auto& queue : ListLocalQueuePorts()) {
        if (queue.queueName == queueName) {
            *portName = std::move(queue.portName);
            return true;
        }
    }
    return false;
}

int32_t QueueSerialSpeed(std::u16string_view queueName) {
    std::u16string portName;
    PortRecord port;
    if (!FindQueuePort(queueName, &portName) || !GetMonitorPortRecord(portName, &port)) return 0;
    // The speed is passed on only for a serial port; for other kinds the field has no bearing on
    // the port.
    return port.kind == COM ? port.baudRate : 0;
}

WriteOutcome SendToDriverQueuePort(const uint8_t* bytes, uint32_t length,
                                   const PortLimits& limits) {
    // Copied once under the lock, so the whole send stays with one queue even if the user selects
    // another meanwhile.
    const std::u16string queueName = CopyCurrentPort().queueName;
    uint32_t status = 0, jobs = 0;
    bool statusRead = GetQueueStatus(queueName, &status, &jobs);
    switch (CheckQueueReady(statusRead, status, jobs)) {
        case QueueReadiness::StatusUnreadable:
            DebugLog("Print queue status unreadable. Error:%u", status);
            // Here `status` is the error code, or 0 if the queue opened but its information could
            // not be read; QueueFaultOf turns that 0 into Unreadable.
            NoteQueueFailure(QueueFaultOf(false, status), 0, static_cast<int>(status));
            return WriteOutcome::OpenFailed;
        case QueueReadiness::NotReady: {
            // The state first: it is what someone has to change before the jobs can go.
            const QueueFault fault =
                status != 0 ? QueueFaultOf(true, status) : QueueFault::JobsWaiting;
            // The job count goes along even when the state decides the fault: a paused queue with
            // 3 jobs is noted as Stopped with 3.
            NoteQueueFailure(fault, jobs, 0);
            return WriteOutcome::Refused;
        }
        case QueueReadiness::Ready:
            break;
    }
    std::u16string portName;
    // The status and this list come from separate queries, so a queue that answered above can
    // still be missing here.
    if (!FindQueuePort(queueName, &portName)) {
        AppendStatusLineAscii(kNotFoundText);
        NoteQueueFailure(QueueFault::Missing, 0, 0);
        return WriteOutcome::OpenFailed;
    }
    PortRecord monitorPort;
    // No record is not an error: it selects the spooler, where `limits` plays no part.
    if (GetMonitorPortRecord(portName, &monitorPort))
        return SendToPort(monitorPort, bytes, length, limits);

    return ReportRawDocument(PrintRawDocument(queueName, bytes, length), length);
}

WriteOutcome ReportRawDocument(const RawDocumentResult& result, uint32_t length) {
    // Both tests are needed, since a short count without an error is no success either. A length
    // of 0 completes if the spooler reported no error.
    if (result.error == 0 && result.written == length) {
        AppendStatusLineAscii(kCompleteText);
        return WriteOutcome::Completed;
    }
    DebugLog("RAW document failed. Error:%u Written:%u of %u", result.error, result.written,
             length);
    AppendStatusLine(FailureMessage(result.error));
    NoteQueueFailure(QueueFault::Spool, 0, static_cast<int>(result.error));
    // Tells a document that never started from one that broke off after its start.
    return result.started ? WriteOutcome::WriteFailed : WriteOutcome::OpenFailed;
}
