#pragma once
// Small helpers for byte-exact encoder tests.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

using Bytes = std::vector<unsigned char>;

inline Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

inline Bytes FromText(const std::string& text) { return Bytes(text.begin(), text.end()); }

// Calls a size-query encoder twice, checking that both calls agree.
template <typename Encode>
Bytes SizeQuery(Encode encode) {
    const size_t size = encode(nullptr);
    Bytes out(size, 0xEE);
    if (size) {
        const size_t again = encode(out.data());
        if (again != size) out.clear();
    }
    return out;
}

#include "zolvern/encode/band_encoder.h"
#include "zolvern/encode/byte_sink.h"

// Bytes written into a vector; after `limit` bytes it refuses more.
class VectorSink : public ByteSink {
public:
    explicit VectorSink(size_t limit = SIZE_MAX) : limit_(limit) {}
    bool Put(const unsigned char* bytes, size_t size) override {
        if (size > limit_ - bytes_.size()) return false;
        bytes_.insert(bytes_.end(), bytes, bytes + size);
        return true;
    }
    Bytes bytes_;

private:
    size_t limit_;
};

// A MonoImage fed row by row through MonoBands into a band encoder, as the pipeline feeds it;
// false when a band or the finish failed.
inline bool FeedRows(BandEncoder& encoder, int bytes_per_row, int rows, const Bytes& img) {
    MonoBands bands(encoder);
    if (!bands.Start(bytes_per_row, rows)) return false;
    for (int y = 0; y < rows; ++y) bands.MonoRow(img.data() + size_t(bytes_per_row) * y);
    return bands.Finish();
}
