#pragma once
// Gray image (0 black .. 255 white) to MonoImage: rows of (width + 7) / 8 bytes, leftmost pixel
// in the most significant bit, 1 = printed dot, unused low bits 0, rows packed back to back.

#include <cstddef>
#include <cstdint>

// Bytes per MonoImage row for `width` pixels (0 for width <= 0).
int MonoBytesPerRow(int width);

// MonoImage size in bytes, 64-bit (0 for a non-positive dimension).
size_t MonoImageSize(int width, int height);

// The 16 x 16 threshold matrix of ordered dithering, [y % 16][x % 16].
extern const unsigned char Floyd16x16[16][16];

// Thresholding and ordered dithering share one calling form: `size` and `bytes_per_row`
// (each optional) are always reported; when `dst` is given (size bytes) every byte of it is
// written. Call once with dst = nullptr, allocate, call again.

// Dots where a pixel is below the image's mean (128 for a buffer whose bytes are all equal).
void ConvertGrayImageToMonoFormatUseThresholding(const unsigned char* gray, int width, int height,
                                                 int stride, unsigned char* dst, size_t* size,
                                                 int* bytes_per_row);

// Thresholding an image whose rows pass by before it is binarized (a streamed page): the
// figures gathered from its rows give the threshold the whole-image form finds on the same
// image packed (stride = width).
struct ThresholdFigures {
    uint64_t sum = 0;
    bool all_equal = true;
    int first = -1;  // the first pixel, once seen
    void Add(const unsigned char* row, int width);
};

// The limit of a dot (a pixel at most it) for an image of those figures; false when no pixel
// can be a dot.
bool ThresholdDotLimit(const ThresholdFigures& figures, int width, int height,
                       unsigned char* limit);

// Dots where a pixel is <= Floyd16x16[y % 16][x % 16].
void ConvertGrayImageToMonoFormatUseDithering(const unsigned char* gray, int width, int height,
                                              int stride, unsigned char* dst, size_t* size,
                                              int* bytes_per_row);

// --- Error diffusion (5 x 5 kernel, weights / 44, serpentine: even rows left to right) ---

// The row kernels of error diffusion: one with fused multiply-adds where the processor has them,
// and one without. They give the same bits; the best is chosen by the processor, and the other
// can be asked for so that the tests check both.
enum class DiffusionKernel { kBest, kWithoutFma };

// Whole-image form: returns a new malloc'd MonoImage (sizes reported either way), none when
// it cannot be allocated. Internally streams (see below), so it needs only a few rows of
// doubles, and gives the same bits as diffusing a whole double array.
unsigned char* Tamblor_ImgUtils_ConvertGrayImageToMonoFormatUseErrorDiffusionV2(
    const unsigned char* gray, int width, int height, int stride, size_t* size, int* bytes_per_row);

// Reference form: diffuses a width * height row-major double array (src may equal dst, the
// usual in-place use). Afterwards every value is 0 or 255; a dot is a value <= 127.0.
void Tamblor_ImgUtils_dither_image_5x5(int width, int height, const double* src, double* dst);

// Adds `amount` to values[y * width + x] when (x, y) is inside; no clamping.
void Tamblor_ImgUtils_AddValueToImagePixel(int width, int height, double* values, int x, int y,
                                           double amount);

// Streaming error diffusion: bit-identical to the whole-array form, but it keeps only three
// rows of doubles (24 * width bytes) and asks for gray rows one at a time, so the caller never
// needs a double copy of the page, and need not even hold the gray page in one piece.
//
// Rows are requested exactly once each, in increasing order 0, 1, ..., height - 1, running up
// to two rows ahead of the mono row being finished. The pointer returned for row y must stay
// valid only until the next call of GrayRow; it points at `width` gray pixels.
class GrayRowSource {
public:
    virtual ~GrayRowSource() = default;
    virtual const unsigned char* GrayRow(int y) = 0;
};

// Diffuses `height` rows of `width` pixels from `source` into `mono` (MonoImageSize bytes,
// fully written, no need to zero). False (mono untouched) when the three-row window cannot be
// allocated or a dimension is negative; true and nothing written for an empty image.
bool ErrorDiffuseRowsToMono(int width, int height, GrayRowSource& source, unsigned char* mono,
                            DiffusionKernel kernel = DiffusionKernel::kBest);

// Error diffusion fed one row at a time (a streamed page, whose height is known at its end):
// the same bits as ErrorDiffuseRowsToMono. Row y of `mono` is written once row y + 2 has been
// pushed, the last two rows by Finish.
class ErrorDiffuser {
public:
    // `mono` must hold a MonoImage row for every row that will be pushed.
    ErrorDiffuser(int width, unsigned char* mono, DiffusionKernel kernel = DiffusionKernel::kBest);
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
    unsigned char* mono_;
    Window* window_ = nullptr;
    RowKernel even_ = nullptr;  // left to right
    RowKernel odd_ = nullptr;   // right to left
    int loaded_ = 0;
    int diffused_ = 0;
};

// Same calling form as thresholding/dithering above, streaming from a strided gray buffer.
// Returns false only when dst was given and the window could not be allocated.
bool ConvertGrayImageToMonoFormatUseErrorDiffusionStreaming(const unsigned char* gray, int width,
                                                            int height, int stride,
                                                            unsigned char* dst, size_t* size,
                                                            int* bytes_per_row);
