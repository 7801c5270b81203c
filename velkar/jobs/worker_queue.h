// The single first-in first-out queue between the user-interface thread and the worker.
#pragma once
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <variant>
#include <vector>

#include "velkar/ports/port_limits.h"
#include "velkar/ports/port_record.h"
#include "velkar/ports/write_outcome.h"
#include "velkar/status/job_record.h"
#include "velkar/status/receiver.h"

// The work the worker is handed, each kind with what it needs and nothing more: the bytes to
// write, a network search, or the stop (handled after everything posted before it).
struct WriteJob {
    std::vector<uint8_t> bytes;
};
struct SearchJob {};
struct StopJob {};
using WorkerJob = std::variant<StopJob, SearchJob, WriteJob>;

struct WorkerMessage {
    Receiver window = 0;  // receives the replies; 0 for none
    WorkerJob job;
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

// Whether one write job can take `length` bytes; a longer one is refused with a status line.
bool CheckWriteJobLength(uint32_t length);
// Copies length bytes into a new write job and queues it; never waits for I/O. A job longer
// than kJobDataCapacity is refused with a status line and false. With a receiver, the job's end
// is delivered to it as JOB_WRITE with a record whose resultKind is the outcome's WRITE_* value:
// by the worker once the job has ended, or, for a refused job, before this returns (as its
// status line is).
bool EnqueueWriteJob(const uint8_t* bytes, uint32_t length, Receiver receiver = 0);
// Delivers a write job's end to its receiver (none: nothing is delivered).
void DeliverWriteOutcome(Receiver receiver, WriteOutcome outcome);
// Queues the job a message of the job-record form names: {WM_JOB, JOB_SEARCH}, {WM_JOB,
// JOB_WRITE, the record with the bytes} or the stop {0, 0}. Any other code or kind, or a write
// without a record, is dropped without a reply.
void PostWorkerMessage(Receiver window, uint32_t code, int32_t kind,
                       std::unique_ptr<JobRecord> record);
void PostWorkerJob(Receiver window, WorkerJob job);

// Runs the queue's handler on each message in order; returns after the stop message.
void WorkerThreadProc(WorkerQueue& queue);
std::thread StartWorkerThread(WorkerQueue& queue);

// The worker's handler: writes, searches and the stop confirmation.
void HandleWorkerMessage(WorkerMessage& message);

// Writes through an installed print queue (the DRIVER port kind); set by the print-queue code.
using DriverQueueWriter = WriteOutcome (*)(const uint8_t* bytes, uint32_t length,
                                           const PortLimits& limits);
void SetDriverQueueWriter(DriverQueueWriter writer);
// One write job to `port`: the print-queue writer for a queue, the port writer for any other
// kind. The worker writes each job it takes this way, and so does velkar-cli.
WriteOutcome WritePortJob(const PortRecord& port, const uint8_t* bytes, uint32_t length,
                          const PortLimits& limits);
// The time limits of the write jobs; the settings program keeps the defaults. Set before the
// worker starts.
void SetWorkerPortLimits(const PortLimits& limits);
