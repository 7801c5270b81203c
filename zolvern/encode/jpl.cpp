#include "zolvern/encode/jpl.h"

#include <cstdint>
#include <cstdlib>
#include <initializer_list>

#include "zolvern/encode/bands.h"
#include "zolvern/encode/compressed.h"
#include "zolvern/encode/escpos_raster.h"
#include "zolvern/encode/jbig.h"
#include "zolvern/encode/piece_sink.h"

namespace {

void Bytes(PieceSink& out, std::initializer_list<unsigned char> bytes) {
    out.Piece(bytes.begin(), bytes.size());
}

// The page's bands, in order, to a band encoder.
bool SendBands(BandEncoder& encoder, int bytes_per_row, int rows, const unsigned char* raster) {
    const size_t row_bytes = static_cast<size_t>(bytes_per_row);
    for (int y = 0; y < rows; y += kBandRows) {
        const int h = rows - y < kBandRows ? rows - y : kBandRows;
        if (!encoder.Band(raster + row_bytes * static_cast<size_t>(y), h)) return false;
    }
    return encoder.Finish();
}

// A piece that goes out whole or not at all, written through to the piece sink.
class PartsOf : public ByteSink {
public:
    explicit PartsOf(PieceSink& out) : out_(out) {}
    bool Put(const unsigned char* bytes, size_t size) override {
        out_.Part(bytes, size);
        return out_.ok();
    }

private:
    PieceSink& out_;
};

// The image in the chosen form, when all of it fits. The raster forms' lengths are known
// before they are written; a JBIG image's only once it is coded, so it is kept (at most the
// room left, about the raw image) until then.
void Image(PieceSink& out, int bytes_per_row, int rows, const unsigned char* raster,
           int compression) {
    PartsOf parts(out);
    if (compression == kJplJbig) {
        ByteBuffer image(out.room());
        JbigBands bands(image, bytes_per_row * 8);
        if (SendBands(bands, bytes_per_row, rows, raster)) out.Piece(image.data(), image.size());
        return;
    }
    if (compression == kJplRunLength) {
        const size_t size = CompressedRowsLength(bytes_per_row, rows, raster);
        if (size == 0 || size > out.room()) return;
        CompressedRows bands(parts, bytes_per_row);
        SendBands(bands, bytes_per_row, rows, raster);
        return;
    }
    const size_t size = RasterBandsLength(bytes_per_row, rows);
    if (size == 0 || size > out.room()) return;
    RasterBands bands(parts, bytes_per_row);
    SendBands(bands, bytes_per_row, rows, raster);
}

void Feed(PieceSink& out, int feed_mm, int vertical_resolution) {
    if (feed_mm <= 0) return;
    const double exact = feed_mm / 25.4 * vertical_resolution + 0.5;
    // Beyond what the bound could ever take anyway; keeps the conversion defined.
    const int64_t dots = exact >= 1e12 ? int64_t{1000000000000} : static_cast<int64_t>(exact);
    if (dots <= 0) return;
    for (int64_t i = 0; i < dots / 255 && out.room() >= 3; ++i) Bytes(out, {0x1B, 0x4A, 0xFF});
    if (dots % 255 > 0) Bytes(out, {0x1B, 0x4A, static_cast<unsigned char>(dots % 255)});
}

}  // namespace

bool WriteJplPage(ByteSink& sink, int bytes_per_row, int rows, const unsigned char* raster,
                  const JPLPrintParam& p) {
    PieceSink out(sink, PageCommandCapacity(bytes_per_row, rows));
    if (p.density_enabled && p.density >= 0 && p.density <= 15)
        Bytes(out, {0x12, 0x23, static_cast<unsigned char>(p.density)});
    if (p.speed_enabled) {
        const int64_t v = int64_t{p.speed} * 25;
        if (v > 0)
            Bytes(out, {0x1F, 0x28, 0x73, 0x02, 0x00, static_cast<unsigned char>(v & 0xFF),
                        static_cast<unsigned char>((v >> 8) & 0xFF)});
    }
    if (p.paper_type == kJplGapLabels) Bytes(out, {0x1A, 0x0C, 0xFF});
    if (bytes_per_row >= 1 && rows >= 1 && raster && bytes_per_row <= INT32_MAX / 8)
        Image(out, bytes_per_row, rows, raster, p.image_compression);
    if (p.paper_type == kJplGapLabels) Bytes(out, {0x1A, 0x0C, 0x00});
    Feed(out, p.finish_print_feed, p.vertical_resolution);
    if (p.finish_print_cut == kJplPartialCut) Bytes(out, {0x1B, 0x6D});
    if (p.finish_print_cut == kJplFullCut) Bytes(out, {0x1B, 0x69});
    return out.ok();
}
