#pragma once
// A page's binarized rows to its printer commands, in the form the PPD chose: the one place
// that knows which encoder each form has. The filter's PrintPage and a printer application's
// page callbacks both put it after the binarized page (StreamedPage) and before their sink.

#include <cstddef>

#include "zolvern/encode/byte_sink.h"
#include "zolvern/encode/jpl.h"
#include "zolvern/encode/tspl.h"
#include "zolvern/image/mono_row_sink.h"
#include "zolvern/image/page_fault.h"

class BandEncoder;
class MonoBands;

// ImageCmdConversionAlgorithm: the command form of the page. The PPD may hold any number;
// one without an encoder (kReserved among them) produces nothing and fails the page.
enum class CommandConversion : int {
    kRasterBands = 0,  // GS v 0, one command per band of 24 rows
    kRunLength = 1,    // 1F 28 50 per row
    kJbig = 2,         // 1F 28 4A per band
    kLabel = 3,        // byte-coded label commands (1A)
    kTspl = 4,
    kReserved = 5,
    kJpl = 6,
};

// The label command forms print each page as one label of the image's size.
bool IsLabelForm(CommandConversion conversion);

// The banded forms write each band into the sink as it is complete. The label forms state the
// label's size before its image, so their page is held until its last row and written at
// Finish. A form without an encoder takes the rows and drops them.
class PageEncoder : public MonoRowSink {
public:
    // The TSPL or JPL parameters are read only for that form.
    PageEncoder(CommandConversion conversion, const TSPLPrintParam& tspl, const JPLPrintParam& jpl,
                ByteSink& out)
        : conversion_(conversion), tspl_(tspl), jpl_(jpl), out_(out) {}
    ~PageEncoder() override;
    PageEncoder(const PageEncoder&) = delete;
    PageEncoder& operator=(const PageEncoder&) = delete;

    bool Start(int bytes_per_row, int max_rows) override;
    void MonoRow(const unsigned char* bits) override;
    // After the page's last row: the rest of its commands. kTooLargeForCommands when a size
    // does not fit the form's fields, kNoMemory when the sink refused bytes, kNoCommandForm
    // for a form without an encoder.
    PageFault Finish();

private:
    CommandConversion conversion_;
    TSPLPrintParam tspl_;
    JPLPrintParam jpl_;
    ByteSink& out_;
    size_t bytes_per_row_ = 0;
    int rows_ = 0;
    BandEncoder* encoder_ = nullptr;
    MonoBands* bands_ = nullptr;
    unsigned char* held_ = nullptr;
};
