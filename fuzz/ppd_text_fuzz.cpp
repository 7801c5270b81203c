// The PPD text: any file an administrator may install, read and used for a small fixed job
// (two pages, the second with two copies) through RunJob.
#include <cups/cups.h>
#include <cups/ppd.h>
#include <cups/raster.h>

#include <cstdio>
#include <string>

#include "fuzz/fuzz_support.h"
#include "fuzz/raster_pages.h"
#include "zolvern/filter/filter_main.h"

namespace {

std::string g_raster;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    KeepFilterLogPrivate();
    BufferStandardError();
    g_raster = RasterStream({PatternPage(40, 12, 1), PatternPage(16, 4, 2)}, CUPS_RASTER_WRITE);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // libcups reads a PPD through a descriptor, so the text goes in as a file.
    ppd_file_t* ppd = ppdOpenFile(InputAsFile(data, size).c_str());
    if (ppd == nullptr) return 0;
    MarkJobOptions(ppd, 0, nullptr);
    MemoryStream stream{reinterpret_cast<const uint8_t*>(g_raster.data()), g_raster.size(), 0};
    if (cups_raster_t* ras = cupsRasterOpenIO(ReadMemoryStream, &stream, CUPS_RASTER_READ)) {
        SilentJobLog log;
        RunJob(ppd, ras, DiscardingStream(), log);
        cupsRasterClose(ras);
    }
    ppdClose(ppd);
    return 0;
}
