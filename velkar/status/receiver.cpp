/*
 * Holds the channel and the status window as process-wide atomics, so one thread can set them
 * while another reads them without a lock.
 */
#include "velkar/status/receiver.h"

#include <atomic>

namespace {
std::atomic<ReceiverChannel*> g_channel{nullptr};
std::atomic<Receiver> g_statusWindow{0};
}  // namespace

void SetReceiverChannel(ReceiverChannel* channel) { g_channel.store(channel); }
ReceiverChannel* GetReceiverChannel() { return g_channel.load(); }
void SetStatusWindow(Receiver receiver) { g_statusWindow.store(receiver); }
Receiver GetStatusWindow() { return g_statusWindow.load(); }
