// A write job's end as it travels to its receiver: a JOB_WRITE record whose resultKind is one
// of the WRITE_* values.
#pragma once
#include <cstdint>

#include "velkar/ports/write_outcome.h"
#include "velkar/status/job_record.h"

constexpr int32_t WriteResultKind(WriteOutcome outcome) {
    switch (outcome) {
        case WriteOutcome::Completed:
            return WRITE_COMPLETED;
        case WriteOutcome::OpenFailed:
            return WRITE_OPEN_FAILED;
        case WriteOutcome::WriteFailed:
            return WRITE_WRITE_FAILED;
        case WriteOutcome::Refused:
            break;
    }
    return WRITE_REFUSED;
}

// The outcome a JOB_WRITE record carries; false for a resultKind that is no WRITE_* value.
constexpr bool WriteOutcomeOf(int32_t resultKind, WriteOutcome* outcome) {
    switch (resultKind) {
        case WRITE_COMPLETED:
            *outcome = WriteOutcome::Completed;
            return true;
        case WRITE_OPEN_FAILED:
            *outcome = WriteOutcome::OpenFailed;
            return true;
        case WRITE_WRITE_FAILED:
            *outcome = WriteOutcome::WriteFailed;
            return true;
        case WRITE_REFUSED:
            *outcome = WriteOutcome::Refused;
            return true;
        default:
            return false;
    }
}
