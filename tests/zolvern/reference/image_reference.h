#pragma once
// The whole-image forms of the page pipeline's steps, as the filter ran them before it streamed
// pages: the reference the streamed page, the row kernels and the row reader are held to, bit
// for bit. Buffers are malloc'd and owned by the caller (free()).

#include <cups/raster.h>

#include <cstddef>

#include "zolvern/image/error_diffusion.h"
#include "zolvern/image/mono_row_sink.h"
#include "zolvern/image/page_fault.h"

// --- Geometry (gray images: 0 black, 255 white; rows of `stride` bytes) ---

// Consecutive blank rows from row 0 downward, looking at no more than `row_limit` rows.
int GetScalLineEqualsHeightForward(const unsigned char* image, int width, int row_limit, int stride,
                                   unsigned char value);

// Consecutive blank rows ending at row `row_limit` - 1, going upward.
int GetScalLineEqualsHeightBackward(const unsigned char* image, int width, int row_limit,
                                    int stride, unsigned char value);

// Copies the image into `dst` (height * stride bytes) with runs of blank rows shortened:
// at most `top` above the content, `bottom` below it and `middle` anywhere (a limit <= 0 is
// no limit; `middle` also caps the top and bottom runs). Returns the rows copied.
int GetStripedBitmap(const unsigned char* image, int width, int height, int stride,
                     unsigned char value, int top, int middle, int bottom, unsigned char* dst);

// Reverses `count` bytes; on a packed image (stride == width) that is a 180-degree turn.
void UpsideDownGrayImage(unsigned char* buffer, size_t count);

// Consecutive blank columns from column width - 1 leftward.
int GetGrayImageRightPadding(const unsigned char* image, int width, int height, int stride,
                             unsigned char value);

// Consecutive blank columns from column 0 rightward, within `width`.
int GetGrayImageLeftPadding(const unsigned char* image, int width, int height, int stride,
                            unsigned char value);

// Removes blank edge columns in place (stride unchanged); returns the new width, which is at
// least 1 when `width` was.
int StripGrayImageLeftRightPadding(unsigned char* image, int width, int height, int stride,
                                   unsigned char value, bool strip_left, bool strip_right);

// Centred crop to `target_width` in place, only when stride > target_width; afterwards the
// rows are packed (stride = target_width).
void TurncateGrayImageToDstWidth(unsigned char* image, int width, int height, int stride,
                                 int target_width);

// New white canvas (canvas_stride * canvas_height bytes, malloc'd) with the image copied to
// (x, y) and clipped; none when it cannot be allocated or a size is negative or absurd.
unsigned char* LayoutGrayImageToNewImage(const unsigned char* image, int width, int height,
                                         int stride, int canvas_width, int canvas_height,
                                         int canvas_stride, int x, int y);

// --- Binarization into a MonoImage ---

// Thresholding and ordered dithering share one calling form: `size` and `bytes_per_row`
// (each optional) are always reported; when `dst` is given (size bytes) every byte of it is
// written. Call once with dst = nullptr, allocate, call again.

// Dots where a pixel is below the image's mean (128 for a buffer whose bytes are all equal).
void ConvertGrayImageToMonoFormatUseThresholding(const unsigned char* gray, int width, int height,
                                                 int stride, unsigned char* dst, size_t* size,
                                                 int* bytes_per_row);

// Dots where a pixel is <= Floyd16x16[y % 16][x % 16].
void ConvertGrayImageToMonoFormatUseDithering(const unsigned char* gray, int width, int height,
                                              int stride, unsigned char* dst, size_t* size,
                                              int* bytes_per_row);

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

// Same calling form as thresholding and dithering (binarize.h), streaming from a strided gray
// buffer. Returns false only when dst was given and the window could not be allocated.
bool ConvertGrayImageToMonoFormatUseErrorDiffusionStreaming(const unsigned char* gray, int width,
                                                            int height, int stride,
                                                            unsigned char* dst, size_t* size,
                                                            int* bytes_per_row);

// --- The page read whole ---

// Reads the current page's pixels (8 bits per pixel only) and inverts ink into luminance.
// Dumps the header first. Returns none for another depth, an empty or absurdly large page,
// a header whose row length cannot hold its width, a raster cut short, or no memory; `fault`
// (optional) then says which.
unsigned char* cupsRasterToGrayImage(cups_raster_t* ras, const cups_page_header2_t& header,
                                     int* width, int* height, int* stride,
                                     PageFault* fault = nullptr);

// --- Packing one pixel at a time ---

// One pixel at a time: the reference the faster forms are checked against.
void PackRowAtMostPlain(const unsigned char* row, int width, const unsigned char* limits16,
                        unsigned char* out);

// Rows into a caller's MonoImage buffer, one after the other.
class MonoBufferRows : public MonoRowSink {
public:
    explicit MonoBufferRows(unsigned char* mono) : next_(mono) {}
    bool Start(int bytes_per_row, int) override;
    void MonoRow(const unsigned char* bits) override;

private:
    unsigned char* next_;
    int bytes_per_row_ = 0;
};
