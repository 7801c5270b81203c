// The worker writes DRIVER jobs through the print-queue path wherever there is a spooler.
#include "velkar/jobs/worker_queue.h"
#include "velkar/ports/print_queue.h"

void InstallDriverQueueWriter() {
    if (HasSpooler()) SetDriverQueueWriter(SendToDriverQueuePort);
}
