// The Win32 channel hands a status text or job record over only to a window procedure that
// takes it; what no window took is freed, not leaked. Its own executable: it counts the
// program's live allocations by replacing the global operator new.
#include "velkar/shell/windows_headers_win.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "velkar/status/receiver_win.h"

namespace {
// Blocks handed out by the operators below and not yet given back. It is atomic because
// allocations may come from any thread.
std::atomic<long> g_liveAllocations{0};
}  // namespace

void* operator new(std::size_t size) {
    // malloc(0) may return null, which would be mistaken for running out of memory, so an empty
    // request asks for one byte.
    void* p = std::malloc(size != 0 ? size : 1);
    if (p == nullptr) std::abort();
    ++g_liveAllocations;
    return p;
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept {
    // Deleting null is allowed and was never counted by new, so it must not lower the count.
    if (p == nullptr) return;
    --g_liveAllocations;
    std::free(p);
}
void operator delete[](void* p) noexcept { operator delete(p); }
// The sized and array forms all end in the plain delete, so each block is counted down exactly
// once.
void operator delete(void* p, std::size_t) noexcept { operator delete(p); }
void operator delete[](void* p, std::size_t) noexcept { operator delete(p); }

namespace {

struct TakenJob {
    WPARAM kind;
    std::unique_ptr<JobRecord> record;
};
std::vector<std::u16string> g_texts;
std::vector<TakenJob> g_jobs;

// Takes over what the channel sends: a text arrives through wParam, while a job has its kind in
// wParam and its record in lParam. The two vectors keep the results for the test to inspect.
LRESULT CALLBACK TakingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_STATUS_TEXT) {
        g_texts.push_back(TakeStatusText(wParam));
        return 0;
    }
    if (message == WM_JOB) {
        g_jobs.push_back({wParam, TakeJobRecord(lParam)});
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

HWND MessageWindow(const wchar_t* className, WNDPROC procedure) {
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = className;
    RegisterClassW(&windowClass);
    return CreateWindowExW(0, className, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                           GetModuleHandleW(nullptr), nullptr);
}

TEST(Win32ReceiverChannel, WhatNoWindowTookIsFreedAndALiveWindowTakesIt) {
    // The handle is kept after the window is destroyed, as a receiver that has gone away.
    HWND gone = MessageWindow(L"VelkarTakingWindow", TakingProc);
    ASSERT_NE(gone, nullptr);
    DestroyWindow(gone);
    // DefWindowProcW returns 0 for messages it does not know, just as TakingProc does for those it
    // takes, so the return value alone cannot tell the channel whether a payload was taken.
    HWND ignoring = MessageWindow(L"VelkarIgnoringWindow", DefWindowProcW);
    // Created directly because MessageWindow would register the same class a second time.
    HWND live = CreateWindowExW(0, L"VelkarTakingWindow", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(ignoring, nullptr);
    ASSERT_NE(live, nullptr);
    Win32ReceiverChannel channel;

    long leaked[2] = {};
    int i = 0;
    for (HWND window : {gone, ignoring}) {
        // Read anew for each window, after all windows exist, so only the two deliveries are
        // measured. No message loop runs, so freeing has to be finished when they return.
        const long before = g_liveAllocations.load();
        // Long enough to live on the heap, like every status line with its timestamp.
        channel.DeliverStatusLine(ReceiverOf(window), std::u16string(64, u'x'));
        channel.DeliverJob(ReceiverOf(window), JOB_WRITE, std::make_unique<JobRecord>());
        leaked[i++] = g_liveAllocations.load() - before;
    }
    EXPECT_EQ(leaked[0], 0) << "delivered to a destroyed window";
    EXPECT_EQ(leaked[1], 0) << "delivered to a window that ignores the messages";
    EXPECT_TRUE(g_texts.empty());
    EXPECT_TRUE(g_jobs.empty());

    auto record = std::make_unique<JobRecord>();
    record->resultKind = WRITE_COMPLETED;
    channel.DeliverStatusLine(ReceiverOf(live), u"Complete!        2026-01-02 03:04:05:006");
    channel.DeliverJob(ReceiverOf(live), JOB_WRITE, std::move(record));
    // A job may come without a record; the window still gets the message, with a null pointer.
    channel.DeliverJob(ReceiverOf(live), JOB_STOPPED, nullptr);
    EXPECT_EQ(g_texts, std::vector<std::u16string>{u"Complete!        2026-01-02 03:04:05:006"});
    ASSERT_EQ(g_jobs.size(), 2u);
    EXPECT_EQ(g_jobs[0].kind, static_cast<WPARAM>(JOB_WRITE));
    // Stops the test before the null pointer would be dereferenced below.
    ASSERT_NE(g_jobs[0].record, nullptr);
    EXPECT_EQ(g_jobs[0].record->resultKind, WRITE_COMPLETED);
    EXPECT_EQ(g_jobs[1].kind, static_cast<WPARAM>(JOB_STOPPED));
    EXPECT_EQ(g_jobs[1].record, nullptr);
    DestroyWindow(ignoring);
    DestroyWindow(live);
}

}  // namespace
