/*
 * Carries out the jobs the worker takes: a stop is confirmed to its receiver, a search runs for
 * the message's window, and a write goes to a port and has its outcome delivered. Writes to a
 * DRIVER port go through the installed function pointer, others through SendToPort.
 */
#include <atomic>

#include "velkar/jobs/discovery.h"
#include "velkar/jobs/worker_queue.h"
#include "velkar/ports/port_record.h"
#include "velkar/ports/send_to_port.h"
#include "velkar/shell/debug_log.h"

namespace {

std::atomic<DriverQueueWriter> g_driverWriter{nullptr};
PortLimits g_portLimits;  // written before the worker starts, read only by it

WriteOutcome RunWriteJob(const WriteJob& job) {
    // The port is fetched when the job runs, not when it was queued, so waiting jobs follow a
    // later port change.
    return WritePortJob(CopyCurrentPort(), job.bytes.data(),
                        static_cast<uint32_t>(job.bytes.size()), g_portLimits);
}

}  // namespace

WriteOutcome WritePortJob(const PortRecord& port, const uint8_t* bytes, uint32_t length,
                          const PortLimits& limits) {
    if (port.kind != DRIVER) return SendToPort(port, bytes, length, limits);
    // One load serves both the test and the call, so a concurrent SetDriverQueueWriter cannot put
    // a null pointer between them.
    if (DriverQueueWriter writer = g_driverWriter.load()) return writer(bytes, length, limits);
    DebugLog("No print-queue output in this build");
    ReportPortOpenFailed();
    return WriteOutcome::OpenFailed;
}

void SetDriverQueueWriter(DriverQueueWriter writer) { g_driverWriter.store(writer); }

void SetWorkerPortLimits(const PortLimits& limits) { g_portLimits = limits; }

void HandleWorkerMessage(WorkerMessage& message) {
    if (std::holds_alternative<StopJob>(message.job)) {
        if (ReceiverChannel* channel = GetReceiverChannel())
            channel->DeliverJob(message.window, JOB_STOPPED, nullptr);
    } else if (std::holds_alternative<SearchJob>(message.job)) {
        RunNetworkSearch(message.window, WM_JOB, JOB_SEARCH);
    } else if (auto* write = std::get_if<WriteJob>(&message.job)) {
        const WriteOutcome outcome = RunWriteJob(*write);
        // The bytes go with the job, whatever its outcome.
        write->bytes = {};
        DeliverWriteOutcome(message.window, outcome);
    }
}
