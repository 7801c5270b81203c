// Rows per second of each binarization and each encoder, at 576 and 832 dots.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <random>
#include <vector>

#include "image_reference.h"
#include "zolvern/encode/bands.h"
#include "zolvern/encode/byte_sink.h"
#include "zolvern/encode/compressed.h"
#include "zolvern/encode/escpos_raster.h"
#include "zolvern/encode/jbig.h"
#include "zolvern/encode/jpl.h"
#include "zolvern/encode/label.h"
#include "zolvern/encode/tspl.h"
#include "zolvern/image/binarize.h"
#include "zolvern/image/error_diffusion.h"

namespace {

// Page height shared by the benchmarks here and the item count of one iteration, so the reported
// items per second are rows per second.
constexpr int kRows = 2000;

// A receipt-like page: text-like strokes on white, a gray ramp band and a noisy photo band.
std::vector<unsigned char> GrayPage(int width, int rows) {
    // The fixed seed gives the same noise on every call, so binarizers and encoders are measured
    // on identical pages for a given width.
    std::mt19937 rng(42);
    std::vector<unsigned char> gray(static_cast<size_t>(width) * rows, 255);
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < width; ++x) {
            unsigned char& v = gray[static_cast<size_t>(y) * width + x];
            // Bands are 200 rows high and repeat in threes: row 450 gives 450 / 200 = 2, a photo
            // row, and row 650 gives 3 % 3 = 0, strokes again. Pixels that no branch touches keep
            // the white 255 set above.
            const int band = (y / 200) % 3;
            // Text lines are 16 rows with 8 blank ones below, and characters 7 columns with 5
            // blank ones beside; inside a character the modulo 5 test blackens about two pixels in
            // five.
            if (band == 0 && (y % 24) < 16 && (x % 12) < 7 && ((x * 7 + y * 3) % 5) < 2) v = 0;
            // Runs from 0 at the left edge to 254 at the right one: for 576 dots, 575 * 255 / 576
            // = 254.
            if (band == 1) v = static_cast<unsigned char>((x * 255) / width);
            if (band == 2)
                v = static_cast<unsigned char>(std::min<unsigned>(255, 96 + rng() % 128));
        }
    return gray;
}

std::vector<unsigned char> MonoPage(int width, int rows) {
    const std::vector<unsigned char> gray = GrayPage(width, rows);
    size_t size = 0;
    // The first call has no output buffer and asks for the size; the second fills a buffer of
    // exactly that size.
    ConvertGrayImageToMonoFormatUseDithering(gray.data(), width, rows, width, nullptr, &size,
                                             nullptr);
    std::vector<unsigned char> mono(size);
    ConvertGrayImageToMonoFormatUseDithering(gray.data(), width, rows, width, mono.data(), nullptr,
                                             nullptr);
    return mono;
}

using Converter = void (*)(const unsigned char*, int, int, int, unsigned char*, size_t*, int*);

// The page and the size query come before the loop, so the timing covers the conversion into an
// existing buffer and nothing else.
void Binarize(benchmark::State& state, Converter convert) {
    const int width = static_cast<int>(state.range(0));
    const std::vector<unsigned char> gray = GrayPage(width, kRows);
    size_t size = 0;
    convert(gray.data(), width, kRows, width, nullptr, &size, nullptr);
    std::vector<unsigned char> mono(size);
    for (auto _ : state) {
        convert(gray.data(), width, kRows, width, mono.data(), nullptr, nullptr);
        // Marks the result as used, so the optimizer has no ground to drop the conversion.
        benchmark::DoNotOptimize(mono.data());
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_Thresholding(benchmark::State& s) {
    Binarize(s, ConvertGrayImageToMonoFormatUseThresholding);
}
void BM_Dithering(benchmark::State& s) { Binarize(s, ConvertGrayImageToMonoFormatUseDithering); }
void BM_ErrorDiffusion(benchmark::State& s) {
    // The lambda captures nothing, so it converts to a plain Converter pointer; it passes its
    // seven arguments straight on.
    Binarize(s,
             [](const unsigned char* g, int w, int h, int st, unsigned char* d, size_t* n, int* b) {
                 ConvertGrayImageToMonoFormatUseErrorDiffusionStreaming(g, w, h, st, d, n, b);
             });
}

// A page that is all photo: mid-gray noise, where the dot decisions are least predictable.
void BM_ErrorDiffusionPhoto(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0));
    std::mt19937 rng(3);
    std::vector<unsigned char> gray(static_cast<size_t>(width) * kRows);
    // Values lie between 64 and 191, around mid-gray, and the fixed seed above repeats them in
    // every run.
    for (unsigned char& v : gray) v = static_cast<unsigned char>(64 + rng() % 128);
    size_t size = 0;
    ConvertGrayImageToMonoFormatUseErrorDiffusionStreaming(gray.data(), width, kRows, width,
                                                           nullptr, &size, nullptr);
    std::vector<unsigned char> mono(size);
    for (auto _ : state) {
        ConvertGrayImageToMonoFormatUseErrorDiffusionStreaming(gray.data(), width, kRows, width,
                                                               mono.data(), nullptr, nullptr);
        benchmark::DoNotOptimize(mono.data());
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

// The whole-array reference form, for comparison with the streaming one.
void BM_ErrorDiffusionWholeArray(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0));
    const std::vector<unsigned char> gray = GrayPage(width, kRows);
    std::vector<double> values(gray.size());
    for (auto _ : state) {
        // The same array is handed over as both arguments below, so it is refilled from the gray
        // page before each round. The refill is inside the timed loop and counts in the result.
        for (size_t i = 0; i < gray.size(); ++i) values[i] = gray[i];
        Tamblor_ImgUtils_dither_image_5x5(width, kRows, values.data(), values.data());
        benchmark::DoNotOptimize(values.data());
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

// Runs a mono page through an encoder as the pipeline does: into a sink that keeps the bytes
// (emptied, not freed, between rounds).
template <typename Write>
void EncodeRows(benchmark::State& state, Write write) {
    const int width = static_cast<int>(state.range(0));
    const std::vector<unsigned char> mono = MonoPage(width, kRows);
    // Bytes per row, rounded up: 576 dots give 72 and 832 give 104, while 9 dots would need 2.
    const int bpr = (width + 7) / 8;
    ByteBuffer out;
    for (auto _ : state) {
        // Without this the pages of all iterations would pile up in one buffer, and its growth
        // would be timed too.
        out.Clear();
        benchmark::DoNotOptimize(write(out, bpr, mono.data()));
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

// The page's bands in order, as the pipeline's band collector hands them on.
bool Bands(BandEncoder& encoder, int bpr, const unsigned char* mono) {
    for (int y = 0; y < kRows; y += kBandRows) {
        // The last band takes what is left: if kBandRows were 300, six full bands would be
        // followed by one of 200 rows.
        const int h = kRows - y < kBandRows ? kRows - y : kBandRows;
        // A refused band ends the page at once, and Finish is then not called.
        if (!encoder.Band(mono + static_cast<size_t>(bpr) * y, h)) return false;
    }
    return encoder.Finish();
}

void BM_EscPosRaster(benchmark::State& s) {
    EncodeRows(s, [](ByteSink& out, int bpr, const unsigned char* m) {
        // The encoder is built anew for every iteration, so its set-up is part of the measured
        // time.
        RasterBands encoder(out, bpr);
        return Bands(encoder, bpr, m);
    });
}
void BM_CompressedRaster(benchmark::State& s) {
    EncodeRows(s, [](ByteSink& out, int bpr, const unsigned char* m) {
        CompressedRows encoder(out, bpr);
        return Bands(encoder, bpr, m);
    });
}
void BM_JbigRaster(benchmark::State& s) {
    EncodeRows(s, [](ByteSink& out, int bpr, const unsigned char* m) {
        // This encoder is given the width in dots, not bytes per row: 72 * 8 = 576.
        JbigBands encoder(out, bpr * 8);
        return Bands(encoder, bpr, m);
    });
}
void BM_LabelCommands(benchmark::State& s) {
    EncodeRows(s, [](ByteSink& out, int bpr, const unsigned char* m) {
        // Takes the whole page in one call, so Bands is not involved; the width is again in dots.
        return WriteLabelPage(out, 0, 0, bpr * 8, kRows, m);
    });
}
void BM_Tspl(benchmark::State& s) {
    EncodeRows(s, [](ByteSink& out, int bpr, const unsigned char* m) {
        TSPLPrintParam p;
        p.horizontal_resolution = p.vertical_resolution = 203;
        return WriteTsplPage(out, bpr, kRows, m, p);
    });
}
void BM_JplJbig(benchmark::State& s) {
    EncodeRows(s, [](ByteSink& out, int bpr, const unsigned char* m) {
        JPLPrintParam p;
        p.horizontal_resolution = p.vertical_resolution = 203;
        p.image_compression = 2;
        return WriteJplPage(out, bpr, kRows, m, p);
    });
}

}  // namespace

// Arg supplies the value that state.range(0) reads. Both widths are multiples of 8, so rows end on
// a byte boundary with no padding bits.
BENCHMARK(BM_Thresholding)->Arg(576)->Arg(832);
BENCHMARK(BM_Dithering)->Arg(576)->Arg(832);
BENCHMARK(BM_ErrorDiffusion)->Arg(576)->Arg(832);
BENCHMARK(BM_ErrorDiffusionPhoto)->Arg(576)->Arg(832);
BENCHMARK(BM_ErrorDiffusionWholeArray)->Arg(576)->Arg(832);
BENCHMARK(BM_EscPosRaster)->Arg(576)->Arg(832);
BENCHMARK(BM_CompressedRaster)->Arg(576)->Arg(832);
BENCHMARK(BM_JbigRaster)->Arg(576)->Arg(832);
BENCHMARK(BM_LabelCommands)->Arg(576)->Arg(832);
BENCHMARK(BM_Tspl)->Arg(576)->Arg(832);
BENCHMARK(BM_JplJbig)->Arg(576)->Arg(832);
