// The single first-in first-out queue between the user-interface thread and the worker.
#pragma once
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

#include "velkar/ports/port_limits.h"
#include "velkar/ports/write_outcome.h"
#include "velkar/status/job_record.h"
#include "velkar/status/receiver.h"

struct WorkerMessage {
    Receiver window = 0;                // receives the replies; 0 for none
    uint32_t code = 0;                  // WM_JOB for work, 0 to stop the worker
    int32_t kind = 0;                   // JOB_SEARCH or JOB_WRITE with WM_JOB
    std::unique_ptr<JobRecord> record;  // the JOB_WRITE's bytes
};

using WorkerHandler = void (*)(WorkerMessage& message);

class WorkerQueue {
public:
    void Append(WorkerMessage message);
    // Waits until a message is queued and takes the oldest.
    WorkerMessage Take();
    size_t Count() const;
    void SetHandler(WorkerHandler handler);
    WorkerHandler Handler() const;

private:
    mutable std::mutex lock_;
    std::condition_variable queued_;
    std::deque<WorkerMessage> messages_;
    WorkerHandler handler_ = nullptr;
};

// The program's one queue, empty until the first post.
WorkerQueue& GlobalWorkerQueue();

// Copies length bytes into a new write job and queues it; never waits for I/O. A job longer
// than kJobDataCapacity is refused with a status line and false. With a receiver, the job's end
// is delivered to it as JOB_WRITE with a record whose resultKind is the outcome's WRITE_* value:
// by the worker once the job has ended, or, for a refused job, before this returns (as its
// status line is).
bool EnqueueWriteJob(const uint8_t* bytes, uint32_t length, Receiver receiver = 0);
// Delivers a write job's end to its receiver (none: nothing is delivered).
void DeliverWriteOutcome(Receiver receiver, WriteOutcome outcome);
void PostWorkerMessage(Receiver window, uint32_t code, int32_t kind,
                       std::unique_ptr<JobRecord> record);

// Runs the queue's handler on each message in order; returns after the stop message.
void WorkerThreadProc(WorkerQueue& queue);
std::thread StartWorkerThread(WorkerQueue& queue);

// The worker's handler: writes, searches and the stop confirmation.
void HandleWorkerMessage(WorkerMessage& message);

// Writes through an installed print queue (the DRIVER port kind); set by the print-queue code.
using DriverQueueWriter = WriteOutcome (*)(const uint8_t* bytes, uint32_t length,
                                           const PortLimits& limits);
void SetDriverQueueWriter(DriverQueueWriter writer);
// The time limits of the write jobs; the settings program keeps the defaults. Set before the
// worker starts.
void SetWorkerPortLimits(const PortLimits& limits);
