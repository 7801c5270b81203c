#include "velkar/ports/port_failure.h"

namespace {

// Each job runs on one thread (the worker), so a failure stays with the job that had it.
thread_local PortFailure t_failure;

}  // namespace

void NotePortFailure(PortStep step, int error) { t_failure = {step, error}; }

void NoteQueueFailure(QueueFault fault, uint32_t jobs, int error) {
    t_failure = {PortStep::Queue, error, fault, jobs};
}

PortFailure TakePortFailure() {
    const PortFailure failure = t_failure;
    t_failure = {};
    return failure;
}
