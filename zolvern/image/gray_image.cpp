#include "zolvern/image/gray_image.h"

#include <climits>
#include <cstdio>
#include <cstdlib>

#include "zolvern/image/page_memory.h"

void dump_cups_page_header(const cups_page_header2_t& h) {
  std::fprintf(stderr, "DEBUG: dump_cups_page_header...\n");
  std::fprintf(stderr, "DEBUG: Duplex = %d\n", static_cast<int>(h.Duplex));
  std::fprintf(stderr, "DEBUG: HWResolution = [ %d %d ]\n", static_cast<int>(h.HWResolution[0]),
               static_cast<int>(h.HWResolution[1]));
  std::fprintf(stderr, "DEBUG: ImagingBoundingBox = [ %d %d %d %d ]\n",
               static_cast<int>(h.ImagingBoundingBox[0]), static_cast<int>(h.ImagingBoundingBox[1]),
               static_cast<int>(h.ImagingBoundingBox[2]), static_cast<int>(h.ImagingBoundingBox[3]));
  std::fprintf(stderr, "DEBUG: Margins = [ %d %d ]\n", static_cast<int>(h.Margins[0]),
               static_cast<int>(h.Margins[1]));
  std::fprintf(stderr, "DEBUG: ManualFeed = %d\n", static_cast<int>(h.ManualFeed));
  std::fprintf(stderr, "DEBUG: MediaPosition = %d\n", static_cast<int>(h.MediaPosition));
  std::fprintf(stderr, "DEBUG: MirrorPrint = %d\n", static_cast<int>(h.MirrorPrint));
  std::fprintf(stderr, "DEBUG: NegativePrint = %d\n", static_cast<int>(h.NegativePrint));
  std::fprintf(stderr, "DEBUG: NumCopies = %d\n", static_cast<int>(h.NumCopies));
  std::fprintf(stderr, "DEBUG: Orientation = %d\n", static_cast<int>(h.Orientation));
  std::fprintf(stderr, "DEBUG: PageSize = [ %d %d ]\n", static_cast<int>(h.PageSize[0]),
               static_cast<int>(h.PageSize[1]));
  std::fprintf(stderr, "DEBUG: cupsWidth = %d\n", static_cast<int>(h.cupsWidth));
  std::fprintf(stderr, "DEBUG: cupsHeight = %d\n", static_cast<int>(h.cupsHeight));
  std::fprintf(stderr, "DEBUG: cupsMediaType = %d\n", static_cast<int>(h.cupsMediaType));
  std::fprintf(stderr, "DEBUG: cupsBitsPerColor = %d\n", static_cast<int>(h.cupsBitsPerColor));
  std::fprintf(stderr, "DEBUG: cupsBitsPerPixel = %d\n", static_cast<int>(h.cupsBitsPerPixel));
  std::fprintf(stderr, "DEBUG: cupsBytesPerLine = %d\n", static_cast<int>(h.cupsBytesPerLine));
  std::fprintf(stderr, "DEBUG: cupsColorOrder = %d\n", static_cast<int>(h.cupsColorOrder));
  std::fprintf(stderr, "DEBUG: cupsColorSpace = %d\n", static_cast<int>(h.cupsColorSpace));
  std::fprintf(stderr, "DEBUG: cupsCompression = %d\n", static_cast<int>(h.cupsCompression));
}

namespace {

// Turns ink (0 none .. 255 full) into luminance.
void InvertBytes(unsigned char* bytes, size_t count) {
  for (size_t i = 0; i < count; ++i) bytes[i] = static_cast<unsigned char>(255 - bytes[i]);
}

// Reads exactly `size` bytes, inverting each piece while it is still in the cache; libcups
// may hand back less than asked near a damaged stream end.
bool ReadAllPixelsInverted(cups_raster_t* ras, unsigned char* dst, size_t size) {
  constexpr size_t kChunk = size_t{64} << 10;
  while (size > 0) {
    const unsigned request = static_cast<unsigned>(size < kChunk ? size : kChunk);
    const unsigned got = cupsRasterReadPixels(ras, dst, request);
    if (got == 0) return false;
    InvertBytes(dst, got);
    dst += got;
    size -= got;
  }
  return true;
}

}  // namespace

unsigned char* cupsRasterToGrayImage(cups_raster_t* ras, const cups_page_header2_t& header,
                                     int* width, int* height, int* stride) {
  dump_cups_page_header(header);
  if (header.cupsBitsPerPixel != 8) return nullptr;
  if (header.cupsWidth > INT_MAX || header.cupsHeight > INT_MAX ||
      header.cupsBytesPerLine > INT_MAX || header.cupsBytesPerLine < header.cupsWidth)
    return nullptr;
  const size_t size = size_t{header.cupsBytesPerLine} * header.cupsHeight;
  if (size == 0 || size > kMaxGrayImageBytes) return nullptr;
  unsigned char* pixels = AllocatePageBuffer(size);
  if (!pixels) return nullptr;
  if (!ReadAllPixelsInverted(ras, pixels, size)) {
    std::free(pixels);
    return nullptr;
  }
  *width = static_cast<int>(header.cupsWidth);
  *height = static_cast<int>(header.cupsHeight);
  *stride = static_cast<int>(header.cupsBytesPerLine);
  return pixels;
}
