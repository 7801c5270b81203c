// Size limits of a write job, shared with the code that builds the largest jobs (firmware).
#pragma once
#include <cstdint>

// The largest firmware image the download page accepts.
constexpr uint32_t kFirmwareImageLimit = 1048576;
// The firmware download command put in front of the image.
constexpr uint32_t kFirmwareHeaderBytes = 6;
// The longest job EnqueueWriteJob takes; longer ones are refused with a status line.
constexpr uint32_t kJobDataCapacity = kFirmwareImageLimit + kFirmwareHeaderBytes;
