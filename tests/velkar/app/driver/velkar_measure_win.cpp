// Start-up time and peak memory of velkar.exe, as bench/README.md reports them.
// usage: velkar_measure.exe [runs]   (under Wine: tests/wine/wine-run velkar_measure.exe 15)
// Each run starts velkar.exe without options and times from just before CreateProcess until
// its port dialog is visible (polled every millisecond), reads the process's peak working
// set there and again once the settings window has created all its pages, then closes it.
// The first run warms Wine's caches and is left out.
#include <windows.h>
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

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(2, std::atoi(argv[1])) : 15;
    std::vector<double> startMs;
    std::vector<double> dialogMb;
    std::vector<double> settingsMb;
    for (int run = 0; run < runs; ++run) {
        LARGE_INTEGER begin;
        LARGE_INTEGER shown;
        QueryPerformanceCounter(&begin);
        drive::VelkarProcess velkar;
        HWND dialog = nullptr;
        const ULONGLONG end = GetTickCount64() + drive::kPatienceMs;
        while ((dialog = velkar.PortDialog(0)) == nullptr && GetTickCount64() < end) Sleep(1);
        if (dialog == nullptr) {
            std::fprintf(stderr, "run %d: no port dialog\n", run);
            return 1;
        }
        QueryPerformanceCounter(&shown);
        const double dialogPeak = PeakMegabytes(velkar.Handle());
        HWND settings = drive::OpenSettingsOverNetwork(velkar, dialog);
        Sleep(300);
        const double settingsPeak = PeakMegabytes(velkar.Handle());
        if (settings != nullptr) PostMessageW(settings, WM_SYSCOMMAND, SC_CLOSE, 0);
        velkar.WaitExit();
        if (run == 0) continue;
        startMs.push_back(Milliseconds(begin, shown));
        dialogMb.push_back(dialogPeak);
        settingsMb.push_back(settingsPeak);
        std::printf("run %2d: port dialog after %6.1f ms, peak %.1f MB, with settings %.1f MB\n",
                    run, startMs.back(), dialogPeak, settingsPeak);
    }
    std::printf(
        "median of %zu warm runs: port dialog after %.1f ms (%.1f..%.1f), "
        "peak working set %.1f MB at the port dialog, %.1f MB with the settings window\n",
        startMs.size(), Median(startMs), *std::min_element(startMs.begin(), startMs.end()),
        *std::max_element(startMs.begin(), startMs.end()), Median(dialogMb), Median(settingsMb));
    return 0;
}
