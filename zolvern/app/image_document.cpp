#include "zolvern/app/image_document.h"

#include <png.h>
#include <setjmp.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

// libjpeg's headers need FILE and size_t declared first; jerror.h names its messages.
#include <jerror.h>
#include <jpeglib.h>

// The decoders below run libpng and libjpeg, whose errors longjmp back to a setjmp: the
// functions between the two hold no object with a destructor, and what the error path frees
// lives in plain structs the caller owns, not in locals changed after the setjmp.

namespace {

// The most pixels an image may have, whatever PAPPL's own limit: what one job may take of
// the machine's memory (twice this in bytes while a transparent PNG is read).
constexpr size_t kMaxPixels = size_t{64} << 20;
// A document's warnings reach the log this many times, not once a chunk or a row.
constexpr int kWarningsLogged = 1;
constexpr size_t kMessageSize = 256;

enum class ReadResult { kRead, kFault, kCanceled };

// A decoded picture: 8-bit luminance, top row first, malloc'd.
struct GrayImage {
    unsigned char* pixels;
    int width;
    int height;
    int ppi;  // 0 when the document states none, or pixels that are not square
};

struct ImageLimits {
    size_t width;
    size_t height;
    size_t pixels;
};

// PAPPL's image limits (the printer states them as jpeg-x/y-dimension-supported) within the
// application's own.
ImageLimits LimitsOf(pappl_job_t* job) {
    int width = 0;
    int height = 0;
    const size_t bytes =
        papplSystemGetMaxImageSize(papplPrinterGetSystem(papplJobGetPrinter(job)), &width, &height);
    return {static_cast<size_t>(width), static_cast<size_t>(height),
            bytes > 0 && bytes < kMaxPixels ? bytes : kMaxPixels};
}

bool WithinLimits(const ImageLimits& limits, size_t width, size_t height) {
    return width >= 1 && height >= 1 && width <= limits.width && height <= limits.height &&
           width * height <= limits.pixels;
}

int SquarePpi(int x, int y) { return x == y && x > 0 ? x : 0; }

// One PNG read: what its error path needs, and the message it fails with.
struct PngRead {
    pappl_job_t* job;
    png_structp png;
    png_infop info;
    int warnings;
    char message[kMessageSize];
};

[[noreturn]] void PngError(png_structp png, png_const_charp message) {
    auto* read = static_cast<PngRead*>(png_get_error_ptr(png));
    std::snprintf(read->message, sizeof read->message, "%s", message);
    png_longjmp(png, 1);
}

void PngWarning(png_structp png, png_const_charp message) {
    auto* read = static_cast<PngRead*>(png_get_error_ptr(png));
    if (read->warnings++ < kWarningsLogged)
        papplLogJob(read->job, PAPPL_LOGLEVEL_DEBUG, "PNG: %s", message);
}

// libpng's transformations to one byte of luminance a pixel, and one of opacity where the
// PNG has transparency: palettes and fewer bits expanded, 16 bits scaled, colour to gray.
void AskForGray(png_structp png, png_infop info) {
    const int type = png_get_color_type(png, info);
    if (type == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (type == PNG_COLOR_TYPE_GRAY && png_get_bit_depth(png, info) < 8)
        png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
    if (png_get_bit_depth(png, info) == 16) png_set_scale_16(png);
    if (type & PNG_COLOR_MASK_COLOR)
        png_set_rgb_to_gray(png, PNG_ERROR_ACTION_NONE, PNG_RGB_TO_GRAY_DEFAULT,
                            PNG_RGB_TO_GRAY_DEFAULT);
}

// Gray and opacity pairs to gray over white paper, in place. libpng's own compositing
// (png_set_background) wants white in a depth that depends on the other transformations,
// and a 16-bit picture's transparent pixels then come out just short of white.
void OverWhite(unsigned char* pixels, size_t count) {
    constexpr unsigned kFull = 255;
    for (size_t i = 0; i < count; ++i) {
        const unsigned gray = pixels[2 * i];
        const unsigned alpha = pixels[2 * i + 1];
        pixels[i] = static_cast<unsigned char>(
            (gray * alpha + kFull * (kFull - alpha) + kFull / 2) / kFull);
    }
}

// The rows into the image, each pass of an interlaced PNG over them all; false once the job
// is cancelled.
bool ReadPngRows(PngRead* read, const GrayImage& image, size_t row_bytes, int passes) {
    for (int pass = 0; pass < passes; ++pass) {
        for (int y = 0; y < image.height; ++y) {
            if (papplJobIsCanceled(read->job)) return false;
            png_read_row(read->png, image.pixels + y * row_bytes, nullptr);
        }
    }
    return true;
}

ReadResult ReadPng(FILE* file, const ImageLimits& limits, PngRead* read, GrayImage* image) {
    read->png = png_create_read_struct(PNG_LIBPNG_VER_STRING, read, PngError, PngWarning);
    if (read->png != nullptr) read->info = png_create_info_struct(read->png);
    if (read->info == nullptr) {
        png_destroy_read_struct(&read->png, nullptr, nullptr);
        std::snprintf(read->message, sizeof read->message, "out of memory");
        return ReadResult::kFault;
    }
    if (setjmp(png_jmpbuf(read->png))) {
        png_destroy_read_struct(&read->png, &read->info, nullptr);
        return ReadResult::kFault;
    }
    png_init_io(read->png, file);
    // libpng refuses a larger header itself, before any of the picture is read.
    png_set_user_limits(read->png, static_cast<png_uint_32>(limits.width),
                        static_cast<png_uint_32>(limits.height));
    png_read_info(read->png, read->info);
    const png_uint_32 width = png_get_image_width(read->png, read->info);
    const png_uint_32 height = png_get_image_height(read->png, read->info);
    if (!WithinLimits(limits, width, height)) png_error(read->png, "the picture is too large");
    AskForGray(read->png, read->info);
    const int passes = png_set_interlace_handling(read->png);
    png_read_update_info(read->png, read->info);
    const size_t channels = png_get_channels(read->png, read->info);
    const size_t row_bytes = png_get_rowbytes(read->png, read->info);
    if (channels > 2 || row_bytes != width * channels)
        png_error(read->png, "the picture has no gray form");
    image->width = static_cast<int>(width);
    image->height = static_cast<int>(height);
    image->ppi = SquarePpi(static_cast<int>(png_get_x_pixels_per_inch(read->png, read->info)),
                           static_cast<int>(png_get_y_pixels_per_inch(read->png, read->info)));
    image->pixels = static_cast<unsigned char*>(std::malloc(row_bytes * height));
    if (image->pixels == nullptr) png_error(read->png, "out of memory");
    const bool whole = ReadPngRows(read, *image, row_bytes, passes);
    png_destroy_read_struct(&read->png, &read->info, nullptr);
    if (channels == 2) OverWhite(image->pixels, size_t{width} * height);
    return whole ? ReadResult::kRead : ReadResult::kCanceled;
}

// One JPEG read. The error manager comes first: libjpeg hands its handlers a pointer to it.
struct JpegRead {
    jpeg_error_mgr errors;
    jmp_buf jump;
    jpeg_decompress_struct info;
    pappl_job_t* job;
    int warnings;
    char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void JpegError(j_common_ptr info) {
    auto* read = reinterpret_cast<JpegRead*>(info->err);
    (*info->err->format_message)(info, read->message);
    longjmp(read->jump, 1);
}

// A document cut short is a fault: libjpeg would fill the rest of the picture with gray and
// carry on. Other warnings reach the log; trace messages (level 0 and above) do not.
void JpegMessage(j_common_ptr info, int level) {
    if (level >= 0) return;
    if (info->err->msg_code == JWRN_JPEG_EOF) JpegError(info);
    auto* read = reinterpret_cast<JpegRead*>(info->err);
    if (read->warnings++ >= kWarningsLogged) return;
    char text[JMSG_LENGTH_MAX];
    (*info->err->format_message)(info, text);
    papplLogJob(read->job, PAPPL_LOGLEVEL_DEBUG, "JPEG: %s", text);
}

// The picture's resolution from its JFIF density, in pixels an inch.
int JpegPpi(const jpeg_decompress_struct& info) {
    constexpr int kDotsPerInch = 1;
    constexpr int kDotsPerCentimetre = 2;
    constexpr double kCentimetresPerInch = 2.54;
    if (info.density_unit == kDotsPerInch) return SquarePpi(info.X_density, info.Y_density);
    if (info.density_unit == kDotsPerCentimetre)
        return SquarePpi(static_cast<int>(info.X_density * kCentimetresPerInch),
                         static_cast<int>(info.Y_density * kCentimetresPerInch));
    return 0;
}

// The scanlines into the image; false once the job is cancelled.
bool ReadJpegRows(JpegRead* read, const GrayImage& image) {
    while (read->info.output_scanline < read->info.output_height) {
        if (papplJobIsCanceled(read->job)) return false;
        JSAMPROW row = image.pixels + size_t{read->info.output_scanline} * image.width;
        jpeg_read_scanlines(&read->info, &row, 1);
    }
    return true;
}

// Raises libjpeg's error with a message of the application's own.
[[noreturn]] void JpegFault(JpegRead* read, const char* message) {
    std::snprintf(read->message, sizeof read->message, "%s", message);
    longjmp(read->jump, 1);
}

ReadResult ReadJpeg(FILE* file, const ImageLimits& limits, JpegRead* read, GrayImage* image) {
    read->info.err = jpeg_std_error(&read->errors);
    read->errors.error_exit = JpegError;
    read->errors.emit_message = JpegMessage;
    if (setjmp(read->jump)) {
        jpeg_destroy_decompress(&read->info);
        return ReadResult::kFault;
    }
    jpeg_create_decompress(&read->info);
    jpeg_stdio_src(&read->info, file);
    jpeg_read_header(&read->info, TRUE);
    if (!WithinLimits(limits, read->info.image_width, read->info.image_height))
        JpegFault(read, "the picture is too large");
    read->info.out_color_space = JCS_GRAYSCALE;
    jpeg_start_decompress(&read->info);
    if (read->info.output_components != 1) JpegFault(read, "the picture has no gray form");
    image->width = static_cast<int>(read->info.output_width);
    image->height = static_cast<int>(read->info.output_height);
    image->ppi = JpegPpi(read->info);
    image->pixels = static_cast<unsigned char*>(
        std::malloc(size_t{read->info.output_width} * read->info.output_height));
    if (image->pixels == nullptr) JpegFault(read, "out of memory");
    const bool whole = ReadJpegRows(read, *image);
    jpeg_destroy_decompress(&read->info);
    return whole ? ReadResult::kRead : ReadResult::kCanceled;
}

// The picture through PAPPL's placement on the page and the driver's raster callbacks.
bool PrintImage(pappl_job_t* job, pappl_device_t* device, const GrayImage& image, bool smoothing) {
    pappl_pr_options_t* options = papplJobCreatePrintOptions(job, 1, false);
    if (options == nullptr) return false;
    const bool printed = papplJobFilterImage(job, device, options, image.pixels, image.width,
                                             image.height, 1, image.ppi, smoothing);
    papplJobDeletePrintOptions(options);
    return printed;
}

// What became of the read: the picture printed, or the job failed with its reason once.
bool Finish(pappl_job_t* job, pappl_device_t* device, ReadResult result, const char* kind,
            const char* message, const GrayImage& image, bool smoothing) {
    if (result == ReadResult::kRead) return PrintImage(job, device, image, smoothing);
    if (result == ReadResult::kFault) {
        papplLogJob(job, PAPPL_LOGLEVEL_ERROR, "The %s document cannot be read: %s.", kind,
                    message);
        papplJobSetReasons(job, PAPPL_JREASON_DOCUMENT_FORMAT_ERROR, PAPPL_JREASON_NONE);
    }
    return false;
}

FILE* OpenDocument(pappl_job_t* job) {
    FILE* file = std::fopen(papplJobGetFilename(job), "rb");
    if (file == nullptr)
        papplLogJob(job, PAPPL_LOGLEVEL_ERROR, "Unable to open the job's document.");
    return file;
}

// One document read with `Read` and printed, or failed with its reason.
template <typename ReadState, ReadResult (*Read)(FILE*, const ImageLimits&, ReadState*, GrayImage*)>
bool PrintDocument(pappl_job_t* job, pappl_device_t* device, const char* kind, bool smoothing) {
    FILE* file = OpenDocument(job);
    if (file == nullptr) return false;
    ReadState read{};
    read.job = job;
    GrayImage image{};
    const ReadResult result = Read(file, LimitsOf(job), &read, &image);
    std::fclose(file);
    const bool printed = Finish(job, device, result, kind, read.message, image, smoothing);
    std::free(image.pixels);
    return printed;
}

}  // namespace

bool PrintPngDocument(pappl_job_t* job, pappl_device_t* device, void*) {
    // Nearest-neighbour scaling, as PAPPL's own PNG filter: a PNG's edges stay sharp.
    return PrintDocument<PngRead, ReadPng>(job, device, "PNG", false);
}

bool PrintJpegDocument(pappl_job_t* job, pappl_device_t* device, void*) {
    // Smoothed, as PAPPL's own JPEG filter: a photograph scales without stairs.
    return PrintDocument<JpegRead, ReadJpeg>(job, device, "JPEG", true);
}
