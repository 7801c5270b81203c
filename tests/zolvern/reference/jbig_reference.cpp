#include "encode_reference.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "zolvern/encode/le16.h"

// The T.85 header declares its functions without C linkage guards.
extern "C" {
#include <jbig85.h>
}

namespace {

constexpr int kBandRows = 24;
constexpr size_t kCommandHead = 8;
// Room beyond a band's raw bits for its header, markers and coding overhead.
constexpr size_t kBandSlack = 256;

// The encoder's defaults: stripes of 128 lines, adaptive-template offsets up to 127.
constexpr int kStripeLines = 128;
constexpr unsigned char kMaxTemplateOffset = 127;
// The header (BIH) is the encoder's first chunk; this byte declares the largest offset.
constexpr size_t kBihLength = 20;
constexpr size_t kBihMaxOffset = 16;

// Where the encoder's chunks go: a chunk is kept only when it fits whole behind those stored.
struct BieSink {
    unsigned char* out;
    size_t capacity;
    size_t stored;
    size_t produced;
    bool declare_default_offset;  // write kMaxTemplateOffset into the header's offset byte
};

void output_bie(unsigned char* start, size_t len, void* file) {
    auto* sink = static_cast<BieSink*>(file);
    if (sink->declare_default_offset && sink->produced == 0 && len == kBihLength)
        start[kBihMaxOffset] = kMaxTemplateOffset;
    sink->produced += len;
    if (sink->out && sink->stored <= sink->capacity && len <= sink->capacity - sink->stored) {
        std::memcpy(sink->out + sink->stored, start, len);
        sink->stored += len;
    }
}

}  // namespace

bool RasterDataCompressToJBIG85Data(int width_dots, int rows, const unsigned char* raster,
                                    unsigned char* out, size_t capacity, size_t* bie_length) {
    // The encoder gathers statistics for moving the template pixel while a stripe is coded,
    // but a move takes effect only at the start of the next stripe. An image of one stripe
    // never moves it, so its bytes are those of an encoder told not to look, apart from the
    // largest offset the header declares. Looking costs 125 comparisons a pixel until about
    // 2,000 pixels are counted: five of the 24 lines of a 576-dot band.
    const bool one_stripe = rows <= kStripeLines;
    BieSink sink{out, out ? capacity : 0, 0, 0, one_stripe};
    if (width_dots > 0 && rows > 0) {
        const size_t bytes_per_row = (static_cast<size_t>(width_dots) + 7) / 8;
        // Lines above the image are white; the encoder gets them explicitly.
        auto* white = static_cast<unsigned char*>(std::calloc(bytes_per_row, 1));
        if (!white) {
            if (bie_length) *bie_length = 0;
            return false;
        }
        jbg85_enc_state state;
        jbg85_enc_init(&state, static_cast<unsigned long>(width_dots),
                       static_cast<unsigned long>(rows), output_bie, &sink);
        jbg85_enc_options(&state, 0, kStripeLines, one_stripe ? 0 : kMaxTemplateOffset);
        auto line = [&](int y) {
            return y < 0 ? white
                         : const_cast<unsigned char*>(raster +
                                                      bytes_per_row * static_cast<size_t>(y));
        };
        for (int y = 0; y < rows; ++y) jbg85_enc_lineout(&state, line(y), line(y - 1), line(y - 2));
        std::free(white);
    }
    if (bie_length) *bie_length = sink.produced;
    return sink.produced == sink.stored;
}

size_t RasterDataToJBIG5Cmd(int width_dots, int rows, const unsigned char* raster,
                            unsigned char* out, size_t capacity, size_t* written) {
    if (written) *written = 0;
    if (width_dots <= 0 || rows <= 0 || !FitsField16(width_dots)) return 0;
    if (!out) capacity = 0;
    const size_t bytes_per_row = (static_cast<size_t>(width_dots) + 7) / 8;
    // Each band is an image of its own, coded into a buffer of its own.
    const int bands = (rows + kBandRows - 1) / kBandRows;
    std::vector<std::vector<unsigned char>> coded(static_cast<size_t>(bands));
    for (int band = 0; band < bands; ++band) {
        const int y = band * kBandRows;
        const int h = rows - y < kBandRows ? rows - y : kBandRows;
        std::vector<unsigned char>& bie = coded[static_cast<size_t>(band)];
        // Bands rarely code larger than their raw bits; a larger one is coded a second time.
        bie.resize(bytes_per_row * static_cast<size_t>(h) + kBandSlack);
        size_t length = 0;
        const unsigned char* first = raster + bytes_per_row * static_cast<size_t>(y);
        if (!RasterDataCompressToJBIG85Data(width_dots, h, first, bie.data(), bie.size(),
                                            &length)) {
            bie.resize(length);
            RasterDataCompressToJBIG85Data(width_dots, h, first, bie.data(), bie.size(), &length);
        }
        bie.resize(length);
    }
    size_t needed = 0;
    size_t done = 0;
    for (int band = 0; band < bands; ++band) {
        const std::vector<unsigned char>& bie = coded[static_cast<size_t>(band)];
        const int h = rows - band * kBandRows < kBandRows ? rows - band * kBandRows : kBandRows;
        // The command's length field counts the BIE plus width and height bytes.
        if (!FitsField16(static_cast<int64_t>(bie.size()) + 3)) return 0;
        needed += bie.size() + kCommandHead;
        const size_t room = capacity > done + kCommandHead ? capacity - done - kCommandHead : 0;
        if (!bie.empty() && bie.size() <= room) {
            unsigned char* p = out + done;
            p[0] = 0x1F;
            p[1] = 0x28;
            p[2] = 0x4A;
            p = PutLE16(PutLE16(p + 3, static_cast<int64_t>(bie.size()) + 3), width_dots);
            *p++ = static_cast<unsigned char>(h);
            std::memcpy(p, bie.data(), bie.size());
            done += bie.size() + kCommandHead;
        }
    }
    if (written) *written = done;
    return needed;
}
