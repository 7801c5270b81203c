/*
 * Checks the VTB page's basic, Bluetooth and factory settings, each sent as one VTB frame with
 * data from offset 12. The basic frame holds 16 data bytes: a big-endian baud rate, four
 * single-byte choices, then four little-endian 16-bit numbers. The other two carry NUL-terminated
 * texts.
 */
#include "velkar/pages/vtb.h"

#include <gtest/gtest.h>

#include "test_bytes.h"
#include "velkar/shell/lang_table.h"

namespace {

std::string One(const PageResult& r) {
    EXPECT_FALSE(r.Refused());
    return r.jobs.size() == 1 ? HexText(r.jobs[0]) : "jobs: " + std::to_string(r.jobs.size());
}

TEST(VtbPage, BasicFrame) {
    EXPECT_EQ(VtbDefaultCodePageEntry(LANG_ENGLISH), 5);
    EXPECT_EQ(VtbDefaultCodePageEntry(LANG_CHINESE), 0);
    EXPECT_EQ(
        One(BuildVtbBasic({})),
        "03 FF 60 00 00 00 00 00 10 00 8C 4A 00 00 4B 00 00 01 00 00 00 00 00 00 C8 00 C8 00");
    const ByteVec chinese =
        BuildVtbBasic({.codePage = VtbDefaultCodePageEntry(LANG_CHINESE)}).jobs.at(0);
    // Offset 16 is the code page byte. Changing it from 00 to FF turns the data check at offset 11
    // from 4A into B5.
    EXPECT_EQ(chinese[11], 0xB5);
    EXPECT_EQ(chinese[16], 0xFF);
    // Baud 115200 big-endian; idle 65535, page length 65536 keeps its low 16 bits (00 00).
    EXPECT_EQ(
        One(BuildVtbBasic({.baudRate = 5,
                           .density = 2,
                           .font = 3,
                           .lineFeed = 1,
                           .idleTime = u"65535",
                           .powerOffTime = u"x",
                           .maxFeed = u" 300",
                           .pageLength = u"65536"})),
        "03 FF 60 00 00 00 00 00 10 00 8C EE 00 01 C2 00 00 02 03 01 FF FF 00 00 2C 01 00 00");
}

TEST(VtbPage, BluetoothAndFactoryFrames) {
    EXPECT_EQ(One(BuildVtbBluetooth({.btPassword = u""})),
              "03 FF 61 00 00 00 00 00 09 00 94 46 50 72 69 6E 74 65 72 00 00");
    // An empty device number is sent as five zero bytes, so the data grows to 13 bytes, against 11
    // for "A1" with its terminator.
    EXPECT_EQ(One(BuildVtbFactory({.deviceNo = u""})),
              "03 FF 64 00 00 00 00 00 0D 00 95 46 50 72 69 6E 74 65 72 00 00 00 00 00 00");
    EXPECT_EQ(One(BuildVtbFactory({.deviceNo = u"A1"})),
              "03 FF 64 00 00 00 00 00 0B 00 93 36 50 72 69 6E 74 65 72 00 41 31 00");
    // The name is read with at most 18 characters and the password with at most 8.
    const ByteVec cut =
        BuildVtbBluetooth({.btName = std::u16string(30, u'n'), .btPassword = u"123456789"})
            .jobs.at(0);
    // 12 header bytes, then each text at its limit with one terminator: 40 in all.
    EXPECT_EQ(cut.size(), 12u + 18 + 1 + 8 + 1);
}

}  // namespace
