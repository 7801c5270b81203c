// Firmware update: the checks made on an image file and the 1F 75 download command.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "velkar/jobs/job_limits.h"

enum class FirmwareStatus {
    Ok,
    FileNotExist,
    FileOpenFailed,
    FileSizeInvalid,
    FileReadFailed,
    FileChksumFailed,
};

constexpr size_t kFirmwareHeadLength = 6;
constexpr uint64_t kFirmwareMinSize = 256;
// Images of up to 1 MiB are valid; the command (head + image) must also go out whole as
// one write job, so a job capacity below 1 MiB + 6 lowers the limit to what fits.
constexpr uint64_t kFirmwareMaxSize =
    std::min<uint64_t>(kFirmwareImageLimit, kJobDataCapacity - kFirmwareHeadLength);

// Language-table key of the status line shown for a failed check; nullptr for Ok.
const char16_t* FirmwareStatusKey(FirmwareStatus status);

// The length an image states of itself (offsets 4 to 7, little-endian); image holds 8 bytes.
uint32_t FirmwareStoredLength(const uint8_t* image);
// True when the image's stored length equals its size.
bool FirmwareLengthMatches(const uint8_t* image, size_t size);

// 1F 75, the size big-endian, then the image unchanged.
std::vector<uint8_t> BuildFirmwareCommand(const uint8_t* image, size_t size);

// Runs the checks on the file at `path` in their fixed order and, when all pass, fills
// `command` with the download command for it.
FirmwareStatus LoadFirmwareCommand(const std::filesystem::path& path,
                                   std::vector<uint8_t>& command);
