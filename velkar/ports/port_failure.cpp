#include "velkar/ports/port_failure.h"

namespace {

// Each job runs on one thread (the worker), so a failure stays with the job that had it.
thread_local PortFailure t_failure;

}  // namespace

void NotePortFailure(PortStep step, int error) { t_failure = {step, error}; }

PortFailure TakePortFailure() {
    const PortFailure failure = t_failure;
    t_failure = {};
    return failure;
}
