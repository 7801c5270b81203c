#include "zolvern/encode/jbig.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "zolvern/encode/le16.h"

// The T.85 header declares its functions without C linkage guards.
extern "C" {
#include <jbig85.h>
}

namespace {

constexpr int kBandRows = 24;
constexpr size_t kCommandHead = 8;

// Where the encoder's chunks go: a chunk is kept only when it fits whole behind those stored.
struct BieSink {
    unsigned char* out;
    size_t capacity;
    size_t stored;
    size_t produced;
};

void output_bie(unsigned char* start, size_t len, void* file) {
    auto* sink = static_cast<BieSink*>(file);
    sink->produced += len;
    if (sink->out && sink->stored <= sink->capacity && len <= sink->capacity - sink->stored) {
        std::memcpy(sink->out + sink->stored, start, len);
        sink->stored += len;
    }
}

}  // namespace

bool RasterDataCompressToJBIG85Data(int width_dots, int rows, const unsigned char* raster,
                                    unsigned char* out, size_t capacity, size_t* bie_length) {
    BieSink sink{out, out ? capacity : 0, 0, 0};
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
        jbg85_enc_options(&state, 0, 0, -1);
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
    size_t needed = 0;
    size_t done = 0;
    for (int y = 0; y < rows; y += kBandRows) {
        const int h = rows - y < kBandRows ? rows - y : kBandRows;
        const size_t room = capacity > done + kCommandHead ? capacity - done - kCommandHead : 0;
        size_t bie = 0;
        const bool stored = RasterDataCompressToJBIG85Data(
            width_dots, h, raster + bytes_per_row * static_cast<size_t>(y),
            room ? out + done + kCommandHead : nullptr, room, &bie);
        // The command's length field counts the BIE plus width and height bytes.
        if (!FitsField16(static_cast<int64_t>(bie) + 3)) return 0;
        needed += bie + kCommandHead;
        if (stored && bie > 0) {
            unsigned char* p = out + done;
            p[0] = 0x1F;
            p[1] = 0x28;
            p[2] = 0x4A;
            p = PutLE16(PutLE16(p + 3, static_cast<int64_t>(bie) + 3), width_dots);
            *p = static_cast<unsigned char>(h);
            done += bie + kCommandHead;
        }
    }
    if (written) *written = done;
    return needed;
}
