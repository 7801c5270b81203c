#pragma once
// The banded command forms (GS v 0, run-length, JBIG) take a page's MonoImage a band at a
// time and write their commands into a sink as they go: nothing of the page is held but the
// band. MonoBands collects binarized rows into those bands.

#include <cstddef>

#include "zolvern/encode/bands.h"
#include "zolvern/encode/byte_sink.h"
#include "zolvern/image/mono_row_sink.h"

class BandEncoder {
public:
    virtual ~BandEncoder() = default;
    // The next `rows` rows (kBandRows, fewer only in the page's last band), packed. False when
    // the form cannot carry them (a size its fields cannot hold) or the sink refused them;
    // nothing more is then written.
    virtual bool Band(const unsigned char* bits, int rows) = 0;
    // After the last band.
    virtual bool Finish() { return true; }
};

// Rows into bands of kBandRows rows for a BandEncoder.
class MonoBands : public MonoRowSink {
public:
    explicit MonoBands(BandEncoder& encoder) : encoder_(encoder) {}
    ~MonoBands() override;
    MonoBands(const MonoBands&) = delete;
    MonoBands& operator=(const MonoBands&) = delete;

    bool Start(int bytes_per_row, int max_rows) override;
    void MonoRow(const unsigned char* bits) override;
    // Sends the last, short band and finishes the encoder; false when any band failed.
    bool Finish();

private:
    BandEncoder& encoder_;
    size_t bytes_per_row_ = 0;
    unsigned char* band_ = nullptr;
    int held_ = 0;
    bool failed_ = false;
};
