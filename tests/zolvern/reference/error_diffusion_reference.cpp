/*
 * Diffuses gray images to black and white in two ways: over a whole array of doubles, and row by
 * row through an ErrorDiffuser that delivers into a MonoBufferRows sink. The entry points that
 * take a gray buffer wrap it in a StridedRows source and go through ErrorDiffuseRowsToMono. They
 * differ in who allocates the output and in how a failed diffusion is reported.
 */
#include <cstdlib>
#include <cstring>

#include "image_reference.h"
#include "zolvern/image/binarize.h"

namespace {

class StridedRows : public GrayRowSource {
public:
    StridedRows(const unsigned char* gray, int stride) : gray_(gray), stride_(stride) {}
    const unsigned char* GrayRow(int y) override {
        return gray_ + static_cast<size_t>(stride_) * static_cast<size_t>(y);
    }

private:
    const unsigned char* gray_;
    int stride_;
};

}  // namespace

void Tamblor_ImgUtils_AddValueToImagePixel(int width, int height, double* values, int x, int y,
                                           double amount) {
    // A share aimed outside the image is dropped, not given to another pixel, so the diffusion
    // loop needs no edge tests of its own.
    if (x < 0 || x >= width || y < 0 || y >= height) return;
    values[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] += amount;
}

void Tamblor_ImgUtils_dither_image_5x5(int width, int height, const double* src, double* dst) {
    if (width <= 0 || height <= 0) return;
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    if (src != dst) std::memmove(dst, src, count * sizeof(double));
    auto add = [&](int x, int y, double amount) {
        Tamblor_ImgUtils_AddValueToImagePixel(width, height, dst, x, y, amount);
    };
    for (int y = 0; y < height; ++y) {
        // Even rows run left to right and odd rows right to left. The two shares within the row
        // follow d so that they land on pixels not yet visited; the shares for the rows below are
        // symmetric and need no mirroring.
        const int d = (y % 2 == 0) ? 1 : -1;
        for (int i = 0; i < width; ++i) {
            const int x = d == 1 ? i : width - 1 - i;
            double& v =
                dst[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
            // The error must be taken before v is overwritten. A value of 100 becomes 0 and passes
            // on 100, of which the next pixel gets 100 * 6 / 44, about 13.6; a value of 200
            // becomes 255 and passes on -55. The twelve weights add up to 44, so away from the
            // edges the whole error is handed on.
            const double error = v < 128 ? v : v - 255;
            v = v < 128 ? 0 : 255;
            add(x + d, y, error * 6 / 44);
            add(x + 2 * d, y, error * 4 / 44);
            add(x - 2, y + 1, error * 3 / 44);
            add(x - 1, y + 1, error * 5 / 44);
            add(x, y + 1, error * 6 / 44);
            add(x + 1, y + 1, error * 5 / 44);
            add(x + 2, y + 1, error * 3 / 44);
            add(x - 2, y + 2, error * 1 / 44);
            add(x - 1, y + 2, error * 3 / 44);
            add(x, y + 2, error * 4 / 44);
            add(x + 1, y + 2, error * 3 / 44);
            add(x + 2, y + 2, error * 1 / 44);
        }
    }
}

bool ErrorDiffuseRowsToMono(int width, int height, GrayRowSource& source, unsigned char* mono,
                            DiffusionKernel kernel) {
    if (width < 0 || height < 0) return false;
    if (width == 0 || height == 0) return true;
    MonoBufferRows rows(mono);
    rows.Start(MonoBytesPerRow(width), height);
    ErrorDiffuser diffuser(width, rows, kernel);
    if (!diffuser.ok()) return false;
    for (int y = 0; y < height; ++y) diffuser.Push(source.GrayRow(y));
    diffuser.Finish();
    return true;
}

bool ConvertGrayImageToMonoFormatUseErrorDiffusionStreaming(const unsigned char* gray, int width,
                                                            int height, int stride,
                                                            unsigned char* dst, size_t* size,
                                                            int* bytes_per_row) {
    if (size) *size = MonoImageSize(width, height);
    if (bytes_per_row) *bytes_per_row = MonoBytesPerRow(width);
    // Without a buffer, or for an empty image, reporting the sizes is the whole job and counts as
    // success.
    if (!dst || MonoImageSize(width, height) == 0) return true;
    StridedRows rows(gray, stride);
    return ErrorDiffuseRowsToMono(width, height, rows, dst);
}

unsigned char* Tamblor_ImgUtils_ConvertGrayImageToMonoFormatUseErrorDiffusionV2(
    const unsigned char* gray, int width, int height, int stride, size_t* size,
    int* bytes_per_row) {
    const size_t bytes = MonoImageSize(width, height);
    if (size) *size = bytes;
    if (bytes_per_row) *bytes_per_row = MonoBytesPerRow(width);
    // At least one byte is requested, so an empty image still yields a pointer to free and null
    // means only that allocation failed.
    auto* mono = static_cast<unsigned char*>(std::calloc(bytes > 0 ? bytes : 1, 1));
    if (!mono) return nullptr;
    // Without working memory the blank image stands, as when the double array cannot be had.
    if (bytes > 0) {
        StridedRows rows(gray, stride);
        if (!ErrorDiffuseRowsToMono(width, height, rows, mono)) std::memset(mono, 0, bytes);
    }
    return mono;
}
