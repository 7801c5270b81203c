// Logo bitmaps as the Download page takes them: the file read, turned into dots and packed
// into an image block of the download command. The steps are those of
// BuildLogoDownloadCommand for one file, with the command buffer made once rather than
// zeroed afresh (a megabyte) for every input.
#include <cstdlib>
#include <memory>

#include "fuzz/fuzz_support.h"
#include "velkar/download/nvlogo.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::unique_ptr<uint8_t[]> command(new uint8_t[kLogoCommandCapacity]);
    RgbImage image;
    if (!ReadBmpFile(InputAsFile(data, size), image)) return 0;
    if (image.width <= 0 || image.height <= 0 || !image.pixels) std::abort();
    if (!NvImageBlockFits(image.width, image.height) ||
        NvImageBlockLength(image.width, image.height) > kLogoCommandCapacity)
        return 0;
    const DotImage dots = MakeLogoDots(image);
    if (!dots.dots) return 0;
    if (PackNvImageBlock(dots, command.get()) != NvImageBlockLength(image.width, image.height))
        std::abort();
    return 0;
}
