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

// Whole-image form: returns a new malloc'd MonoImage (sizes reported either way), none when
// it cannot be allocated. Streams from the buffer's rows, so it needs only a few rows of
// doubles.
unsigned char* Tamblor_ImgUtils_ConvertGrayImageToMonoFormatUseErrorDiffusionV2(
    const unsigned char* gray, int width, int height, int stride, size_t* size, int* bytes_per_row);

// Reference form: diffuses a width * height row-major double array (src may equal dst, the
// usual in-place use). Afterwards every value is 0 or 255; a dot is a value <= 127.0.
void Tamblor_ImgUtils_dither_image_5x5(int width, int height, const double* src, double* dst);

// Adds `amount` to values[y * width + x] when (x, y) is inside; no clamping.
void Tamblor_ImgUtils_AddValueToImagePixel(int width, int height, double* values, int x, int y,
                                           double amount);

// Diffuses `height` rows of `width` pixels from `source` into `mono` (MonoImageSize bytes,
// fully written, no need to zero). False (mono untouched) when the three-row window cannot be
// allocated or a dimension is negative; true and nothing written for an empty image.
bool ErrorDiffuseRowsToMono(int width, int height, GrayRowSource& source, unsigned char* mono,
                            DiffusionKernel kernel = DiffusionKernel::kBest);

// Error diffusion fed one row at a time (a streamed page, whose height is known at its end):
// the same bits as ErrorDiffuseRowsToMono. Mono row y goes to `out` once row y + 2 has been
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

// Same calling form as thresholding and dithering (binarize.h), streaming from a strided gray
// buffer. Returns false only when dst was given and the window could not be allocated.
bool ConvertGrayImageToMonoFormatUseErrorDiffusionStreaming(const unsigned char* gray, int width,
                                                            int height, int stride,
                                                            unsigned char* dst, size_t* size,
                                                            int* bytes_per_row);
