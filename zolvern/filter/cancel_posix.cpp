/*
 * Turns SIGTERM into a flag that the page loop checks between pages.
 */
#include "zolvern/filter/cancel.h"

volatile std::sig_atomic_t Canceled = 0;

void CancelJob(int signal_number) {
    (void)signal_number;
    Canceled = 1;
}

void RegCancelSignal() {
    Canceled = 0;
    std::signal(SIGTERM, CancelJob);
}
