// The seam between the worker and whatever shows its results (windows, a console).
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "velkar/status/job_record.h"

// Names a receiver (a window on Windows); opaque to the core. Zero means none.
using Receiver = uintptr_t;

// Delivers to a receiver and returns only once the receiver has handled the delivery.
class ReceiverChannel {
public:
    virtual ~ReceiverChannel() = default;
    // The receiver shows `line` as its one-line status.
    virtual void DeliverStatusLine(Receiver receiver, std::u16string line) = 0;
    // kind is JOB_SEARCH with a record or JOB_STOPPED with none; the receiver owns the record.
    virtual void DeliverJob(Receiver receiver, int32_t kind, std::unique_ptr<JobRecord> record) = 0;
};

// The channel in use (not owned); set before the worker starts. Without one, deliveries are
// dropped.
void SetReceiverChannel(ReceiverChannel* channel);
ReceiverChannel* GetReceiverChannel();

// The receiver that shows status lines: the port dialog, or the settings window while open.
void SetStatusWindow(Receiver receiver);
Receiver GetStatusWindow();
