/*
 * Loads a firmware image, checks it and wraps it into a download command. LoadFirmwareCommand
 * tests existence, opening, size range, reading and stored length in that order, and the first
 * failure decides the status, which FirmwareStatusKey turns into a language key. The caller's
 * command is assigned only after every check has passed, so a failure leaves its former content.
 */
#include "velkar/download/firmware.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <system_error>

#include "velkar/download/file_open.h"

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

const char16_t* FirmwareStatusKey(FirmwareStatus status) {
    switch (status) {
        case FirmwareStatus::Ok:
            return nullptr;
        case FirmwareStatus::FileNotExist:
            return u"FileNotExist";
        case FirmwareStatus::FileOpenFailed:
            return u"FileOpenFailed";
        case FirmwareStatus::FileSizeInvalid:
            return u"FileSizeInvalid";
        case FirmwareStatus::FileReadFailed:
            return u"FileReadFailed";
        case FirmwareStatus::FileChksumFailed:
            return u"FileChksumFailed";
    }
    // Reached only by a value outside the enumeration.
    return nullptr;
}

uint32_t FirmwareStoredLength(const uint8_t* image) {
    const uint8_t* p = image + 4;
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

bool FirmwareLengthMatches(const uint8_t* image, size_t size) {
    // The size test comes first because the stored length is read from bytes 4 to 7.
    return size >= 8 && FirmwareStoredLength(image) == size;
}

std::vector<uint8_t> BuildFirmwareCommand(const uint8_t* image, size_t size) {
    std::vector<uint8_t> command(kFirmwareHeadLength + size);
    const auto s = uint32_t(size);
    command[0] = 0x1F, command[1] = 0x75;
    // Big-endian here, although the image states its own length little-endian: 1048576 bytes are
    // sent as 00 10 00 00.
    command[2] = uint8_t(s >> 24), command[3] = uint8_t(s >> 16);
    command[4] = uint8_t(s >> 8), command[5] = uint8_t(s);
    std::copy(image, image + size, command.begin() + kFirmwareHeadLength);
    return command;
}

FirmwareStatus LoadFirmwareCommand(const std::filesystem::path& path,
                                   std::vector<uint8_t>& command) {
    std::error_code error;
    // With the error code argument exists does not throw; a path that cannot be examined counts as
    // missing.
    if (path.empty() || !std::filesystem::exists(path, error)) return FirmwareStatus::FileNotExist;
    std::unique_ptr<std::FILE, FileCloser> file(OpenFileForReading(path, true));
    if (!file) return FirmwareStatus::FileOpenFailed;
    // The full size is compared, so a file of 4 GiB and more cannot pass as a small one; a
    // size the stream cannot report is larger than any valid image.
    const long end = std::fseek(file.get(), 0, SEEK_END) == 0 ? std::ftell(file.get()) : -1;
    const auto size = uint64_t(end);
    if (end < 0 || size < kFirmwareMinSize || size > kFirmwareMaxSize) {
        return FirmwareStatus::FileSizeInvalid;
    }
    // The range check above bounds this allocation to kFirmwareMaxSize.
    std::vector<uint8_t> image(size);
    if (std::fseek(file.get(), 0, SEEK_SET) != 0 ||
        std::fread(image.data(), 1, image.size(), file.get()) != image.size()) {
        return FirmwareStatus::FileReadFailed;
    }
    // Ends the exclusive hold on the file as soon as its bytes are in memory.
    file.reset();
    // FileChksumFailed reports a length mismatch; no sum over the bytes is computed.
    if (!FirmwareLengthMatches(image.data(), image.size())) return FirmwareStatus::FileChksumFailed;
    command = BuildFirmwareCommand(image.data(), image.size());
    return FirmwareStatus::Ok;
}
