// Why the last port operation of this thread failed, kept for front ends that explain a
// failure beside its status line (the status texts themselves stay as they are).
#pragma once
#include <cstdint>

// Stall: a write moved no byte within the front end's time limit (PortLimits::stallMs).
// NoDevice: the port names a device by its identity (a USB VID/PID) and none is attached.
// Queue: a print queue took no job; PortFailure::queue says why.
enum class PortStep { None, Resolve, Connect, Open, Write, Stall, NoDevice, Queue };

// What kept a print queue from taking a job, as the print-queue path found it.
enum class QueueFault {
    None,
    Unreachable,  // the spooler (print system) does not answer
    Missing,      // no local queue has that name
    Unreadable,   // the spooler answered but not with the queue's state
    Stopped,      // paused, or stopped by its owner: it holds jobs until started
    Rejecting,    // it takes no new jobs
    Offline,
    Error,
    JobsWaiting,  // earlier jobs are still in it (PortFailure::jobs)
    Spool,        // the spooler refused or lost the document (PortFailure::error)
};

struct PortFailure {
    PortStep step = PortStep::None;
    int error = 0;  // the system's error code (errno, GetLastError, WSAGetLastError); 0 if none
    QueueFault queue = QueueFault::None;
    uint32_t jobs = 0;  // jobs waiting in the queue
};

void NotePortFailure(PortStep step, int error);
void NoteQueueFailure(QueueFault fault, uint32_t jobs, int error);
// The failure noted last on this thread; taking it clears it.
PortFailure TakePortFailure();
