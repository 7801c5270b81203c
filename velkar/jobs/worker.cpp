#include <atomic>

#include "velkar/jobs/discovery.h"
#include "velkar/jobs/worker_queue.h"
#include "velkar/ports/port_record.h"
#include "velkar/ports/send_to_port.h"
#include "velkar/shell/debug_log.h"

namespace {

std::atomic<DriverQueueWriter> g_driverWriter{nullptr};
PortLimits g_portLimits;  // written before the worker starts, read only by it

WriteOutcome RunWriteJob(const JobRecord& job) {
    const PortRecord port = CopyCurrentPort();
    const uint8_t* bytes = job.data.data();
    const uint32_t length = static_cast<uint32_t>(job.dataLength);
    if (port.kind != DRIVER) return SendToPort(port, bytes, length, g_portLimits);
    if (DriverQueueWriter writer = g_driverWriter.load())
        return writer(bytes, length, g_portLimits);
    DebugLog("No print-queue output in this build");
    ReportPortOpenFailed();
    return WriteOutcome::OpenFailed;
}

}  // namespace

void SetDriverQueueWriter(DriverQueueWriter writer) { g_driverWriter.store(writer); }

void SetWorkerPortLimits(const PortLimits& limits) { g_portLimits = limits; }

void HandleWorkerMessage(WorkerMessage& message) {
    if (message.code == 0) {
        if (ReceiverChannel* channel = GetReceiverChannel())
            channel->DeliverJob(message.window, JOB_STOPPED, nullptr);
        return;
    }
    if (message.code != WM_JOB) return;
    if (message.kind == JOB_SEARCH) {
        RunNetworkSearch(message.window, message.code, JOB_SEARCH);
    } else if (message.kind == JOB_WRITE && message.record) {
        const WriteOutcome outcome = RunWriteJob(*message.record);
        message.record.reset();
        DeliverWriteOutcome(message.window, outcome);
    }
}
