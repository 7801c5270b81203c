#pragma once
// Job cancellation: the print system stops a job with SIGTERM; the filter finishes the copy
// in progress and then closes the job normally.

#include <csignal>

// 0 while the job runs, 1 once SIGTERM has arrived.
extern volatile std::sig_atomic_t Canceled;

// Clears Canceled and installs CancelJob for SIGTERM.
void RegCancelSignal();
void CancelJob(int signal_number);
