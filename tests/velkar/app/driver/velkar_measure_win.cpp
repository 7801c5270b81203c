// Start-up time and peak memory of velkar.exe, as bench/README.md reports them.
// usage: velkar_measure.exe [runs]   (under Wine: tests/wine/wine-run velkar_measure.exe 15)
// Each run starts velkar.exe without options and times from just before CreateProcess until
// its port dialog window exists (still hidden, being initialised) and until it is visible
// (polled every millisecond); it reads the process's peak working set there and again once
// the settings window has created all its pages, then closes it. For scale, each run also
// times Wine's own notepad.exe until its window is visible. The first run warms Wine's caches
// and is left out.
#include "velkar/shell/windows_headers_win.h"
#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "drive_test_util_win.h"
#include "velkar/resources/resource.h"

namespace {

double Milliseconds(LARGE_INTEGER from, LARGE_INTEGER to) {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return 1000.0 * static_cast<double>(to.QuadPart - from.QuadPart) /
           static_cast<double>(frequency.QuadPart);
}

double PeakMegabytes(HANDLE process) {
    PROCESS_MEMORY_COUNTERS counters = {};
    counters.cb = sizeof counters;
    if (!GetProcessMemoryInfo(process, &counters, sizeof counters)) return 0;
    return static_cast<double>(counters.PeakWorkingSetSize) / (1024.0 * 1024.0);
}

// Polls every millisecond until `find` gives a window; the milliseconds since `begin`.
template <typename Find>
double TimeUntil(LARGE_INTEGER begin, Find find, HWND* window) {
    const ULONGLONG end = GetTickCount64() + drive::kPatienceMs;
    while ((*window = find()) == nullptr && GetTickCount64() < end) Sleep(1);
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return Milliseconds(begin, now);
}

// Wine's notepad.exe from start to its window shown.
double NotepadMs() {
    LARGE_INTEGER begin;
    QueryPerformanceCounter(&begin);
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    wchar_t line[] = L"notepad.exe";
    if (!CreateProcessW(nullptr, line, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process))
        return 0;
    struct Find {
        DWORD id;
        HWND found;
    } find = {process.dwProcessId, nullptr};
    HWND window = nullptr;
    const double ms = TimeUntil(
        begin,
        [&] {
            find.found = nullptr;
            EnumWindows(
                [](HWND w, LPARAM data) {
                    auto* f = reinterpret_cast<Find*>(data);
                    DWORD owner = 0;
                    GetWindowThreadProcessId(w, &owner);
                    if (owner == f->id && IsWindowVisible(w)) f->found = w;
                    return f->found == nullptr ? TRUE : FALSE;
                },
                reinterpret_cast<LPARAM>(&find));
            return find.found;
        },
        &window);
    TerminateProcess(process.hProcess, 0);
    WaitForSingleObject(process.hProcess, drive::kPatienceMs);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return window != nullptr ? ms : 0;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(2, std::atoi(argv[1])) : 15;
    std::vector<double> createdMs;
    std::vector<double> shownMs;
    std::vector<double> notepadMs;
    std::vector<double> dialogMb;
    std::vector<double> settingsMb;
    for (int run = 0; run < runs; ++run) {
        LARGE_INTEGER begin;
        QueryPerformanceCounter(&begin);
        drive::VelkarProcess velkar;
        HWND dialog = nullptr;
        const double created = TimeUntil(
            begin, [&] { return velkar.HiddenPortDialog(0); }, &dialog);
        const double shown = TimeUntil(
            begin, [&] { return velkar.PortDialog(0); }, &dialog);
        if (dialog == nullptr) {
            std::fprintf(stderr, "run %d: no port dialog\n", run);
            return 1;
        }
        const double dialogPeak = PeakMegabytes(velkar.Handle());
        HWND settings = drive::OpenSettingsOverNetwork(velkar, dialog);
        Sleep(300);
        const double settingsPeak = PeakMegabytes(velkar.Handle());
        if (settings != nullptr) PostMessageW(settings, WM_SYSCOMMAND, SC_CLOSE, 0);
        velkar.WaitExit();
        const double notepad = NotepadMs();
        if (run == 0) continue;
        createdMs.push_back(created);
        shownMs.push_back(shown);
        notepadMs.push_back(notepad);
        dialogMb.push_back(dialogPeak);
        settingsMb.push_back(settingsPeak);
        std::printf(
            "run %2d: port dialog made after %6.1f ms, shown after %6.1f ms; "
            "peak %.1f MiB, with settings %.1f MiB; notepad shown after %6.1f ms\n",
            run, created, shown, dialogPeak, settingsPeak, notepad);
    }
    std::printf(
        "median of %zu warm runs: port dialog made after %.1f ms, shown after %.1f ms "
        "(%.1f..%.1f); peak working set %.1f MiB at the port dialog, %.1f MiB with the "
        "settings window; Wine's notepad shown after %.1f ms\n",
        shownMs.size(), Median(createdMs), Median(shownMs),
        *std::min_element(shownMs.begin(), shownMs.end()),
        *std::max_element(shownMs.begin(), shownMs.end()), Median(dialogMb), Median(settingsMb),
        Median(notepadMs));
    return 0;
}
