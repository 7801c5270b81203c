// The filter's whole page path: a raster stream through a PPD with job options, as
// RunJob gets them from the print system.
//
// Input: one byte choosing the PPD (the shipped ones in name order, then the settings PPD),
// the job's option text up to the first newline, then the raster stream.
#include <cups/cups.h>
#include <cups/ppd.h>
#include <cups/raster.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "fuzz/settings_ppd.h"
#include "zolvern/filter/filter_main.h"

namespace {

// Longer option texts are not looked for: the newline must come within this many bytes.
constexpr size_t kMaxOptionText = 512;

// Opened once: parsing a PPD costs more than a page, and the print system opens it once
// per job too. Each run marks the defaults afresh before its own options. Never destroyed,
// so the PPDs stay reachable for the leak check at exit.
std::vector<ppd_file_t*>& g_ppds = *new std::vector<ppd_file_t*>;

ppd_file_t* OpenPpdText(const std::string& text) {
    return ppdOpenFile(
        InputAsFile(reinterpret_cast<const uint8_t*>(text.data()), text.size()).c_str());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    KeepFilterLogPrivate();
    BufferStandardError();
    std::vector<std::string> paths;
    for (const auto& entry : std::filesystem::directory_iterator(FUZZ_PPD_DIR)) {
        if (entry.path().extension() == ".ppd") paths.push_back(entry.path());
    }
    std::sort(paths.begin(), paths.end());
    for (const std::string& path : paths) {
        if (ppd_file_t* ppd = ppdOpenFile(path.c_str())) g_ppds.push_back(ppd);
    }
    if (ppd_file_t* ppd = OpenPpdText(SettingsPpdText())) g_ppds.push_back(ppd);
    if (g_ppds.size() != paths.size() + 1) {
        std::fprintf(stderr, "a PPD in %s did not open\n", FUZZ_PPD_DIR);
        std::exit(1);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    ppd_file_t* ppd = g_ppds[data[0] % g_ppds.size()];
    const uint8_t* rest = data + 1;
    size_t left = size - 1;
    std::string options;
    const void* newline = std::memchr(rest, '\n', std::min(left, kMaxOptionText));
    if (newline != nullptr) {
        const size_t length = static_cast<size_t>(static_cast<const uint8_t*>(newline) - rest);
        options.assign(reinterpret_cast<const char*>(rest), length);
        rest += length + 1;
        left -= length + 1;
    }
    cups_option_t* parsed = nullptr;
    const int count = cupsParseOptions(options.c_str(), 0, &parsed);
    MarkJobOptions(ppd, count, parsed);
    cupsFreeOptions(count, parsed);

    MemoryStream stream{rest, left, 0};
    cups_raster_t* ras = cupsRasterOpenIO(ReadMemoryStream, &stream, CUPS_RASTER_READ);
    if (ras == nullptr) return 0;
    SilentJobLog log;
    RunJob(ppd, ras, DiscardingStream(), log);
    cupsRasterClose(ras);
    return 0;
}
