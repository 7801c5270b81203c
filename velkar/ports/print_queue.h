// Output through an installed print queue (the DRIVER port kind). Nothing is sent to a queue
// that is offline, in error or still holds jobs. A queue whose port monitor describes its
// physical port is written to that port directly; any other gets the bytes as one RAW
// document through the spooler. The order of these steps and what each outcome reports are
// portable (print_queue.cpp); the spooler calls are the platform's. On POSIX systems the
// spooler is the print system (CUPS): a queue's port is its device URI, which stands in for
// the port monitor's answer (device_uri.h), and error codes are IPP status codes.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "velkar/ports/port_failure.h"
#include "velkar/ports/port_limits.h"
#include "velkar/ports/port_record.h"
#include "velkar/ports/send_to_port.h"

// The port monitor's description of its port ("GetPort" data exchange); a TCP port of 0 in
// the answer becomes 9100. False when the monitor does not answer.
bool GetMonitorPortRecord(std::u16string_view portName, PortRecord* record);
// The port of the first local queue named exactly queueName; false when there is none.
bool FindQueuePort(std::u16string_view queueName, std::u16string* portName);
// The speed of the serial port a queue prints to, which the pages preselect; 0 when the queue
// is not found or not on a serial port.
int32_t QueueSerialSpeed(std::u16string_view queueName);
// Writes to the queue CurrentPort names; every outcome is reported as status lines. The limits
// apply where the queue's port is written directly.
WriteOutcome SendToDriverQueuePort(const uint8_t* bytes, uint32_t length,
                                   const PortLimits& limits = {});
// Whether this platform has a spooler to write through.
bool HasSpooler();
// Makes the worker write DRIVER jobs with SendToDriverQueuePort; no-op where there is no
// spooler. Defined with the worker (velkar/jobs), which builds on the ports.
void InstallDriverQueueWriter();

// The queue's status word and job count. False with status = the system error code when the
// queue cannot be opened, false with both 0 when its information cannot be read.
bool GetQueueStatus(std::u16string_view queueName, uint32_t* status, uint32_t* jobs);

// What became of a RAW spool document.
struct RawDocumentResult {
    uint32_t written = 0;  // bytes the spooler accepted; 0 after any failure
    uint32_t error = 0;    // system error code of the failure; never 0 after a failure
    bool started = false;  // whether the document was started (the queue opened)
};
// Sends the bytes as one document "My Document" of data type "RAW".
RawDocumentResult PrintRawDocument(std::u16string_view queueName, const uint8_t* bytes,
                                   uint32_t length);
// The system's message text for an error code in the user's language, without its line end;
// empty when the system has none.
std::u16string SystemMessageText(uint32_t error);

// Status bits of a queue that takes no jobs for now: offline, or paused by its owner.
constexpr uint32_t kQueueStatusPaused = 0x1;
constexpr uint32_t kQueueStatusOffline = 0x80;

// What the platform's status word (statusRead) or the error code reading it failed with (not
// read) means for a queue; JobsWaiting is left to the job count.
QueueFault QueueFaultOf(bool statusRead, uint32_t statusOrError);

enum class QueueReadiness { Ready, StatusUnreadable, NotReady };
// Tells from the queue's status whether it may be written to, reporting each reason it may
// not as a status line.
QueueReadiness CheckQueueReady(bool statusRead, uint32_t status, uint32_t jobs);

// Reports what became of a RAW document of `length` bytes: "Complete!" when the spooler took
// all of them, else the system's message text for the failure.
WriteOutcome ReportRawDocument(const RawDocumentResult& result, uint32_t length);

// The port monitor's answer to "GetPort" (a PortRecord's wire layout) as a record.
bool PortRecordFromMonitorAnswer(const uint8_t* answer, size_t length, PortRecord* record);

constexpr uint16_t kDefaultMonitorTcpPort = 9100;
