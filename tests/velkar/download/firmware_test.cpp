/*
 * Checks that LoadFirmwareCommand turns a firmware file into a six-byte head followed by the
 * file's bytes, and that it refuses unsuitable files with the right status and text. Image makes
 * files whose offsets 4 to 7 hold a chosen number, which must equal the file's length to be
 * accepted. The tests write such files to a scratch directory and vary the path, the length or the
 * stored number.
 */
#include "velkar/download/firmware.h"

#include <cstdio>
#include <vector>

#include <gtest/gtest.h>

#include "bmp_fixture.h"
#include "velkar/download/download_texts.h"

namespace {

// A firmware image of `size` bytes whose offsets 4..7 hold `stored`, little-endian.
std::vector<uint8_t> Image(size_t size, uint32_t stored) {
    std::vector<uint8_t> image(size);
    // Neighbouring bytes differ and the pattern repeats only after 256 bytes, so a shifted or
    // partly copied image does not compare equal.
    for (size_t i = 0; i < size; ++i) image[i] = uint8_t(i * 7 + 3);
    // An image under 8 bytes has no room for the stored size and keeps the plain pattern.
    if (size >= 8) {
        for (int i = 0; i < 4; ++i) image[4 + i] = uint8_t(stored >> (8 * i));
    }
    return image;
}

TEST(Firmware, CommandIsHeadThenWholeFile) {
    struct Case {
        size_t size;
        std::vector<uint8_t> head;
    };
    // 256 is the smallest size accepted here, as 255 is refused below. The head carries the size
    // in its last three bytes, high byte first: 65536 is 01 00 00, while the same number inside
    // the image is stored low byte first.
    const Case cases[] = {
        {256, {0x1F, 0x75, 0x00, 0x00, 0x01, 0x00}},
        {65536, {0x1F, 0x75, 0x00, 0x01, 0x00, 0x00}},
        {kFirmwareMaxSize,
         {0x1F, 0x75, 0x00, uint8_t(kFirmwareMaxSize >> 16), uint8_t(kFirmwareMaxSize >> 8),
          uint8_t(kFirmwareMaxSize)}},
    };
    ScratchDir dir;
    for (const Case& c : cases) {
        const auto image = Image(c.size, uint32_t(c.size));
        std::vector<uint8_t> command;
        ASSERT_EQ(LoadFirmwareCommand(dir.Write("fw.bin", image), command), FirmwareStatus::Ok)
            << c.size;
        ASSERT_EQ(command.size(), c.size + 6);
        EXPECT_EQ(std::vector<uint8_t>(command.begin(), command.begin() + 6), c.head);
        // The file follows the head unchanged, its stored size included.
        EXPECT_TRUE(std::equal(image.begin(), image.end(), command.begin() + 6));
    }
}

TEST(Firmware, CommandFitsOneWriteJob) {
    EXPECT_EQ(kFirmwareMaxSize, 1048576u);
    // Head and image travel together, so raising the size limit also needs room for the head in
    // the job's data.
    EXPECT_LE(kFirmwareMaxSize + kFirmwareHeadLength, kJobDataCapacity);
}

TEST(Firmware, RefusalsInCheckOrderWithTheirTexts) {
    ScratchDir dir;
    const auto good = dir.Write("good.bin", Image(300, 300));
    struct Case {
        std::filesystem::path path;
        FirmwareStatus status;
        const char16_t* text;
    };
    // Each file breaks one rule, so the status tells which check refused it. The 255-byte and
    // oversized files store their true length and can fail on size alone. The scratch directory
    // itself exists but cannot be opened as a file, which separates the open failure from the
    // missing path. For the big-endian case, 300 is 0x12C, and 0x2C010000 written low byte first
    // gives the bytes 00 00 01 2C.
    const Case cases[] = {
        {"", FirmwareStatus::FileNotExist, u"File Not Exist"},
        {dir.Path("missing.bin"), FirmwareStatus::FileNotExist, u"File Not Exist"},
        {dir.Path(""), FirmwareStatus::FileOpenFailed, u"File Open Failed"},
        {dir.Write("small.bin", Image(255, 255)), FirmwareStatus::FileSizeInvalid,
         u"File Size Invalid"},
        {dir.Write("large.bin", Image(kFirmwareMaxSize + 1, uint32_t(kFirmwareMaxSize + 1))),
         FirmwareStatus::FileSizeInvalid, u"File Size Invalid"},
        // The size stored big-endian, as a mistaken build tool would write it.
        {dir.Write("be.bin", Image(300, 0x2C010000)), FirmwareStatus::FileChksumFailed,
         u"File Chksum Failed"},
        {dir.Write("off.bin", Image(300, 301)), FirmwareStatus::FileChksumFailed,
         u"File Chksum Failed"},
        {good, FirmwareStatus::Ok, u""},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> command;
        EXPECT_EQ(LoadFirmwareCommand(c.path, command), c.status) << c.path.string();
        EXPECT_EQ(FirmwareStatusText(c.status), c.text);
        // A refusal must leave the command empty, so a caller has no partial command to send.
        EXPECT_EQ(command.empty(), c.status != FirmwareStatus::Ok);
    }
}

#ifdef _WIN32
// The page asks for exclusive access, so a file another program holds open is refused.
TEST(Firmware, FileHeldOpenElsewhereIsRefused) {
    ScratchDir dir;
    const auto path = dir.Write("held.bin", Image(300, 300));
    std::FILE* other = _wfopen(path.c_str(), L"rb");
    ASSERT_NE(other, nullptr);
    std::vector<uint8_t> command;
    EXPECT_EQ(LoadFirmwareCommand(path, command), FirmwareStatus::FileOpenFailed);
    std::fclose(other);
    // The same path loads once the other handle is closed, which shows that the open handle caused
    // the refusal.
    EXPECT_EQ(LoadFirmwareCommand(path, command), FirmwareStatus::Ok);
}
#endif

}  // namespace
