#include "zolvern/encode/jbig.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "zolvern/encode/bands.h"
#include "zolvern/encode/le16.h"
#include "zolvern/encode/parallel.h"

// The T.85 header declares its functions without C linkage guards.
extern "C" {
#include <jbig85.h>
}

namespace {

constexpr size_t kCommandHead = 8;

// The encoder's defaults: stripes of 128 lines, adaptive-template offsets up to 127.
constexpr int kStripeLines = 128;
constexpr unsigned char kMaxTemplateOffset = 127;
// The header (BIH) is the encoder's first chunk; this byte declares the largest offset.
constexpr size_t kBihLength = 20;
constexpr size_t kBihMaxOffset = 16;

// Where the encoder's chunks go: the band's BIE, grown as it comes.
struct BieSink {
    std::vector<unsigned char>* bie;
    bool declare_default_offset;  // write kMaxTemplateOffset into the header's offset byte
};

void output_bie(unsigned char* start, size_t len, void* file) {
    auto* sink = static_cast<BieSink*>(file);
    if (sink->declare_default_offset && sink->bie->empty() && len == kBihLength)
        start[kBihMaxOffset] = kMaxTemplateOffset;
    sink->bie->insert(sink->bie->end(), start, start + len);
}

// Codes `rows` rows as one BIE into the sink; false when the white line cannot be had.
bool CodeBie(int width_dots, int rows, const unsigned char* raster, BieSink* sink) {
    // The encoder gathers statistics for moving the template pixel while a stripe is coded,
    // but a move takes effect only at the start of the next stripe. An image of one stripe
    // never moves it, so its bytes are those of an encoder told not to look, apart from the
    // largest offset the header declares. Looking costs 125 comparisons a pixel until about
    // 2,000 pixels are counted: five of the 24 lines of a 576-dot band.
    const bool one_stripe = rows <= kStripeLines;
    sink->declare_default_offset = one_stripe;
    if (width_dots <= 0 || rows <= 0) return true;
    const size_t bytes_per_row = (static_cast<size_t>(width_dots) + 7) / 8;
    // Lines above the image are white; the encoder gets them explicitly.
    auto* white = static_cast<unsigned char*>(std::calloc(bytes_per_row, 1));
    if (!white) return false;
    jbg85_enc_state state;
    jbg85_enc_init(&state, static_cast<unsigned long>(width_dots), static_cast<unsigned long>(rows),
                   output_bie, sink);
    jbg85_enc_options(&state, 0, kStripeLines, one_stripe ? 0 : kMaxTemplateOffset);
    auto line = [&](int y) {
        return y < 0 ? white
                     : const_cast<unsigned char*>(raster + bytes_per_row * static_cast<size_t>(y));
    };
    for (int y = 0; y < rows; ++y) jbg85_enc_lineout(&state, line(y), line(y - 1), line(y - 2));
    std::free(white);
    return true;
}

}  // namespace

namespace {

// Bands coded side by side at a time: few enough rows to hold (1,536), enough bands that
// starting the second thread and waiting for the slower one cost little per band.
constexpr int kBatchBands = 64;

}  // namespace

JbigBands::JbigBands(ByteSink& out, int width_dots)
    : out_(out),
      width_dots_(width_dots),
      bytes_per_row_((static_cast<size_t>(width_dots) + 7) / 8) {}

bool JbigBands::Band(const unsigned char* bits, int rows) {
    if (width_dots_ <= 0 || !FitsField16(width_dots_)) return false;
    const size_t band_bytes = bytes_per_row_ * kBandRows;
    if (pending_.size() < band_bytes * kBatchBands) pending_.resize(band_bytes * kBatchBands);
    std::memcpy(pending_.data() + band_bytes * heights_.size(), bits,
                bytes_per_row_ * static_cast<size_t>(rows));
    heights_.push_back(rows);
    return heights_.size() < kBatchBands || Flush();
}

bool JbigBands::Finish() { return Flush(); }

// Each band is an image of its own: the batch's bands are coded side by side, each into a
// buffer of its own, once, and then written in order.
bool JbigBands::Flush() {
    const int bands = static_cast<int>(heights_.size());
    if (bands == 0) return true;
    if (coded_.size() < heights_.size()) coded_.resize(heights_.size());
    const size_t band_bytes = bytes_per_row_ * kBandRows;
    bool coded = true;
    ForEachShared(bands, [&](int band) {
        std::vector<unsigned char>& bie = coded_[static_cast<size_t>(band)];
        bie.clear();
        BieSink sink{&bie, false};
        if (!CodeBie(width_dots_, heights_[static_cast<size_t>(band)],
                     pending_.data() + band_bytes * static_cast<size_t>(band), &sink))
            coded = false;
    });
    if (!coded) return false;
    for (int band = 0; band < bands; ++band) {
        const std::vector<unsigned char>& bie = coded_[static_cast<size_t>(band)];
        // The command's length field counts the BIE plus width and height bytes.
        if (!FitsField16(static_cast<int64_t>(bie.size()) + 3)) return false;
        unsigned char head[kCommandHead] = {0x1F, 0x28, 0x4A};
        unsigned char* p =
            PutLE16(PutLE16(head + 3, static_cast<int64_t>(bie.size()) + 3), width_dots_);
        *p = static_cast<unsigned char>(heights_[static_cast<size_t>(band)]);
        if (!out_.Put(head, sizeof head) || !out_.Put(bie.data(), bie.size())) return false;
    }
    heights_.clear();
    return true;
}
