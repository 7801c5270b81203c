#pragma once
// Error diffusion: 5 x 5 kernel, weights / 44, serpentine scan (even rows left to right).
// The streaming forms keep only three rows of doubles (24 * width bytes) and take gray rows
// one at a time, running up to two rows ahead of the mono row being finished; they give the
// same bits as diffusing a double array of the whole page.

#include <cstddef>

#include "zolvern/image/gray_row_source.h"
#include "zolvern/image/mono_row_sink.h"

// The row kernels of error diffusion: one with fused multiply-adds where the processor has them,
// and one without. They give the same bits; the best is chosen by the processor, and the other
// can be asked for so that the tests check both.
enum class DiffusionKernel { kBest, kWithoutFma };

// Error diffusion fed one row at a time (a streamed page, whose height is known at its end):
// the same bits as diffusing the whole page's double array (Tamblor_ImgUtils_dither_image_5x5,
// kept with the tests as their reference). Mono row y goes to `out` once row y + 2 has been
// pushed, the last two rows at Finish (an image 0 wide sends none).
class ErrorDiffuser {
public:
    // `out` has been started for rows of MonoBytesPerRow(width) bytes.
    ErrorDiffuser(int width, MonoRowSink& out, DiffusionKernel kernel = DiffusionKernel::kBest);
    ~ErrorDiffuser();
    ErrorDiffuser(const ErrorDiffuser&) = delete;
    ErrorDiffuser& operator=(const ErrorDiffuser&) = delete;

    // False when the three-row window could not be allocated (nothing may then be pushed).
    bool ok() const;
    // The next row's `width` gray pixels; the pointer need not stay valid after the call.
    void Push(const unsigned char* gray);
    void Finish();
    int rows() const { return loaded_; }

private:
    struct Window;
    using RowKernel = void (*)(int width, double* cur, double* n1, double* n2, unsigned char* mono);
    void DiffuseNext();

    int width_;
    size_t bytes_per_row_;
    MonoRowSink& out_;
    unsigned char* row_ = nullptr;  // the mono row being diffused
    Window* window_ = nullptr;
    RowKernel even_ = nullptr;  // left to right
    RowKernel odd_ = nullptr;   // right to left
    int loaded_ = 0;
    int diffused_ = 0;
};
