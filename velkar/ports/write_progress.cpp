/*
 * Keeps process-wide progress state in two atomics, so that writers and a front end can use it
 * from different threads without a lock.
 */
#include "velkar/ports/write_progress.h"

#include <atomic>

namespace {

std::atomic<uint64_t> g_bytes{0};
std::atomic<bool> g_progressLines{true};

}  // namespace

void CountPortBytes(uint32_t count) { g_bytes.fetch_add(count, std::memory_order_relaxed); }

uint64_t PortBytesCounted() { return g_bytes.load(std::memory_order_relaxed); }

void SetProgressStatusLines(bool shown) { g_progressLines.store(shown); }

bool ProgressStatusLines() { return g_progressLines.load(); }
