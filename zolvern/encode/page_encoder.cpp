/*
 * Turns rows that arrive one at a time into one page's commands. Start picks the path from the
 * conversion: banded forms get an encoder with a band gatherer in front of it, label forms get a
 * buffer for the whole page. MonoRow feeds whichever of the two exists, and Finish either flushes
 * the bands or writes the held page. Start must come before the rows and Finish after them, once
 * per page, since rows_ is not reset.
 */
#include "zolvern/encode/page_encoder.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "zolvern/encode/band_encoder.h"
#include "zolvern/encode/compressed.h"
#include "zolvern/encode/escpos_raster.h"
#include "zolvern/encode/jbig.h"
#include "zolvern/encode/label.h"
#include "zolvern/image/page_memory.h"

bool IsLabelForm(CommandConversion conversion) {
    return conversion == CommandConversion::kLabel || conversion == CommandConversion::kTspl ||
           conversion == CommandConversion::kJpl;
}

PageEncoder::~PageEncoder() {
    // bands_ was built on *encoder_, so it goes before the encoder it refers to.
    delete bands_;
    delete encoder_;
    std::free(held_);
}

bool PageEncoder::Start(int bytes_per_row, int max_rows) {
    bytes_per_row_ = static_cast<size_t>(bytes_per_row);
    switch (conversion_) {
        case CommandConversion::kRasterBands:
            encoder_ = new (std::nothrow) RasterBands(out_, bytes_per_row);
            break;
        case CommandConversion::kRunLength:
            encoder_ = new (std::nothrow) CompressedRows(out_, bytes_per_row);
            break;
        case CommandConversion::kJbig:
            // This encoder takes its width in dots, so the row's padding bits are coded as part of
            // the image.
            encoder_ = new (std::nothrow) JbigBands(out_, 8 * bytes_per_row);
            break;
        case CommandConversion::kLabel:
        case CommandConversion::kTspl:
        case CommandConversion::kJpl:
            held_ = AllocatePageBuffer(bytes_per_row_ * static_cast<size_t>(max_rows));
            return held_ != nullptr;
        case CommandConversion::kReserved:
        default:
            return true;  // no encoder: the rows are dropped
    }
    // Only the banded forms get here, so null means the allocation failed.
    if (encoder_ == nullptr) return false;
    bands_ = new (std::nothrow) MonoBands(*encoder_);
    return bands_ != nullptr && bands_->Start(bytes_per_row, max_rows);
}

void PageEncoder::MonoRow(const unsigned char* bits) {
    if (bands_ != nullptr) bands_->MonoRow(bits);
    // rows_ is the index of this row until it is incremented below; nothing here checks it, so the
    // caller must not send more than the max_rows given to Start.
    if (held_ != nullptr)
        std::memcpy(held_ + bytes_per_row_ * static_cast<size_t>(rows_), bits, bytes_per_row_);
    ++rows_;
}

PageFault PageEncoder::Finish() {
    if (bands_ != nullptr)
        return bands_->Finish() ? PageFault::kNone : PageFault::kTooLargeForCommands;
    const int bytes_per_row = static_cast<int>(bytes_per_row_);
    switch (conversion_) {
        case CommandConversion::kLabel:
            // The height is the number of rows received, which may be less than max_rows.
            return WriteLabelPage(out_, 0, 0, 8 * bytes_per_row, rows_, held_)
                       ? PageFault::kNone
                       : PageFault::kTooLargeForCommands;
        case CommandConversion::kTspl:
            return WriteTsplPage(out_, bytes_per_row, rows_, held_, tspl_) ? PageFault::kNone
                                                                           : PageFault::kNoMemory;
        case CommandConversion::kJpl:
            return WriteJplPage(out_, bytes_per_row, rows_, held_, jpl_) ? PageFault::kNone
                                                                         : PageFault::kNoMemory;
        default:
            return PageFault::kNoCommandForm;
    }
}
