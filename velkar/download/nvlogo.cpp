/*
 * Builds the command that stores logos and the sequence that prints them. Each file is read as
 * RGB, turned into dots and packed directly behind the previous block in one fixed buffer, so the
 * room left shrinks from file to file. The first failure ends the build, frees the buffer and
 * reports the file's index. PackNvImageBlock checks no bounds itself and relies on AppendLogo
 * having done so.
 */
#include "velkar/download/nvlogo.h"

#include <algorithm>
#include <new>

namespace {

// Rounds up to whole groups of 8: 9 pixels give 2. Widening before the addition keeps widths near
// INT32_MAX from overflowing.
uint64_t BlockColumns(int32_t width) { return (uint64_t(width) + 7) / 8; }
uint64_t BlockRows(int32_t height) { return (uint64_t(height) + 7) / 8; }

// Reads, converts and packs one file at `dest`; `room` is what is left of the command.
LogoStatus AppendLogo(const std::filesystem::path& file, uint8_t* dest, size_t room,
                      size_t& written) {
    RgbImage image;
    if (!ReadBmpFile(file, image)) return LogoStatus::ReadFailed;
    // Both tests are needed: a picture 1 wide and 600000 high takes only 600004 bytes, yet its Y
    // of 75000 exceeds a 16-bit field.
    if (!NvImageBlockFits(image.width, image.height) ||
        NvImageBlockLength(image.width, image.height) > room) {
        return LogoStatus::TooLarge;
    }
    const DotImage dots = MakeLogoDots(image);
    if (!dots.dots) return LogoStatus::OutOfMemory;
    written = PackNvImageBlock(dots, dest);
    return LogoStatus::Ok;
}

LogoCommand Failure(LogoStatus status, size_t item = 0) {
    LogoCommand command;
    command.status = status;
    command.failedItem = item;
    return command;
}

}  // namespace

uint64_t NvImageBlockLength(int32_t width, int32_t height) {
    return 4 + BlockColumns(width) * BlockRows(height) * 8;
}

bool NvImageBlockFits(int32_t width, int32_t height) {
    return BlockColumns(width) <= 0xFFFF && BlockRows(height) <= 0xFFFF;
}

size_t PackNvImageBlock(const DotImage& dots, uint8_t* dest) {
    const auto x = size_t(BlockColumns(dots.width));
    const auto y = size_t(BlockRows(dots.height));
    const size_t length = 4 + x * y * 8;
    // Dots are ORed in below, so the block must start at zero; this also leaves the padding
    // columns and rows blank.
    std::fill(dest, dest + length, uint8_t(0));
    dest[0] = uint8_t(x), dest[1] = uint8_t(x >> 8);
    dest[2] = uint8_t(y), dest[3] = uint8_t(y >> 8);
    for (int32_t c = 0; c < dots.width; ++c) {
        // Columns follow each other, Y bytes apiece. With a height of 24, Y is 3, so dot (9, 10)
        // lands in byte 4 + 27 + 1 = 32 with mask 0x20.
        uint8_t* column = dest + 4 + size_t(c) * y;
        for (int32_t r = 0; r < dots.height; ++r) {
            if (dots.At(c, r)) column[r / 8] |= uint8_t(0x80 >> (r % 8));
        }
    }
    return length;
}

LogoCommand BuildLogoDownloadCommand(const std::vector<std::filesystem::path>& files) {
    if (files.empty()) return Failure(LogoStatus::EmptyList);
    if (files.size() > kMaxLogoCount) return Failure(LogoStatus::TooManyLogos);
    std::unique_ptr<uint8_t[]> bytes(new (std::nothrow) uint8_t[kLogoCommandCapacity]());
    if (!bytes) return Failure(LogoStatus::OutOfMemory);
    // The checks above keep the count within 1 to 255, so it fits its byte.
    bytes[0] = 0x1C, bytes[1] = 0x71, bytes[2] = uint8_t(files.size());
    size_t position = kLogoCommandHeadLength;
    for (size_t i = 0; i < files.size(); ++i) {
        size_t written = 0;
        const LogoStatus status =
            AppendLogo(files[i], bytes.get() + position, kLogoCommandCapacity - position, written);
        if (status != LogoStatus::Ok) return Failure(status, i);
        position += written;
    }
    LogoCommand command;
    command.bytes = std::move(bytes);
    command.length = position;
    return command;
}

std::vector<uint8_t> BuildLogoPrintSequence() {
    std::vector<uint8_t> sequence(kLogoPrintSequenceLength);
    // The counter is wider than a byte because a uint8_t would wrap to 0 after 255 and never end
    // the loop.
    for (size_t n = 1; n <= 255; ++n) {
        uint8_t* command = &sequence[(n - 1) * 4];
        command[0] = 0x1C, command[1] = 0x70, command[2] = uint8_t(n), command[3] = 0x00;
    }
    return sequence;
}
