// Links the libcups functions zolvern's programs call, to learn whether libcups.a links
// with the stand-ins of zolvern/filter/cups_unreachable_linux.cpp (see ZolvernCups.cmake).
#include <cups/cups.h>
#include <cups/ppd.h>
#include <cups/raster.h>

int main(int argc, char* argv[]) {
    // An ordinary run has far fewer arguments, so the block is skipped and the program returns 0.
    // The compiler cannot know argc, so it has to keep the calls and the linker has to resolve
    // them; with a condition that is constantly false they could be dropped and the probe would
    // prove nothing.
    if (argc > 1000) {
        cups_option_t* options = nullptr;
        int count = cupsParseOptions(argv[0], 0, &options);
        ppd_file_t* ppd = ppdOpenFile(argv[1]);
        int line = 0;
        ppdErrorString(ppdLastError(&line));
        ppdMarkDefaults(ppd);
        cupsMarkOptions(ppd, count, options);
        int changed_count = 0;
        cups_option_t* changed = nullptr;
        if (ppdConflicts(ppd) > 0)
            cupsResolveConflicts(ppd, nullptr, nullptr, &changed_count, &changed);
        ppdFindAttr(ppd, argv[2], "");
        ppdFindMarkedChoice(ppd, argv[2]);
        // The empty body is enough: the loop is here to reference ppdFirstOption and
        // ppdNextOption.
        for (ppd_option_t* o = ppdFirstOption(ppd); o != nullptr; o = ppdNextOption(ppd)) {
        }
        ppdClose(ppd);
        cups_raster_t* ras = cupsRasterOpen(0, CUPS_RASTER_READ);
        cups_page_header2_t header;
        unsigned char row[8];
        while (cupsRasterReadHeader2(ras, &header)) cupsRasterReadPixels(ras, row, sizeof row);
        cupsRasterErrorString();
        cupsRasterClose(ras);
        cups_raster_t* out = cupsRasterOpen(1, CUPS_RASTER_WRITE);
        cupsRasterWriteHeader2(out, &header);
        cupsRasterWritePixels(out, row, sizeof row);
        cupsRasterClose(out);
        cupsFreeOptions(count, options);
    }
    return 0;
}
