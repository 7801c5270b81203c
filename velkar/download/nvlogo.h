// Logos in the printer's non-volatile memory: the image block, the download command that
// stores all listed logos (FS q) and the sequence that prints them back (FS p).
#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "velkar/download/dither.h"
#include "velkar/jobs/job_limits.h"

// The image count is one byte and the printer numbers images 1..255.
constexpr size_t kMaxLogoCount = 255;
// All blocks are assembled in one buffer of 1 MiB, which one write job always carries.
constexpr size_t kLogoCommandCapacity = 1048576;
static_assert(kLogoCommandCapacity <= kJobDataCapacity);
constexpr size_t kLogoCommandHeadLength = 3;
constexpr size_t kLogoPrintSequenceLength = 255 * 4;

// 4 + X * Y * 8 with X = ceil(w / 8), Y = ceil(h / 8).
uint64_t NvImageBlockLength(int32_t width, int32_t height);

// True when X and Y fit the block's two 16-bit size fields.
bool NvImageBlockFits(int32_t width, int32_t height);

// Writes the block for `dots` into `dest` (room for NvImageBlockLength bytes): X and Y
// little-endian, then X * 8 columns of Y bytes, top dot in the high bit. Returns its length.
size_t PackNvImageBlock(const DotImage& dots, uint8_t* dest);

enum class LogoStatus {
    Ok,
    EmptyList,     // nothing to send
    TooManyLogos,  // more than kMaxLogoCount files
    OutOfMemory,
    ReadFailed,  // failedItem names the file that is not a supported bitmap
    TooLarge,    // failedItem's block does not fit the command (or its size fields)
};

struct LogoCommand {
    LogoStatus status = LogoStatus::Ok;
    size_t failedItem = 0;
    std::unique_ptr<uint8_t[]> bytes;  // kLogoCommandCapacity bytes; `length` of them used
    size_t length = 0;
};

// FS q with one image block per file, in list order; nothing is built when any file fails.
LogoCommand BuildLogoDownloadCommand(const std::vector<std::filesystem::path>& files);

// 1C 70 n 00 for n = 1..255.
std::vector<uint8_t> BuildLogoPrintSequence();
