/*
 * Checks that the basic page turns its values into two framed jobs, the settings first and the
 * reprint switch second, and that its lookup tables agree with the bytes sent. SettingsPayload
 * strips the frame so the field tests can index payload bytes directly.
 */
#include "velkar/pages/basic.h"

#include <gtest/gtest.h>

#include <set>

#include "test_bytes.h"

namespace {

TEST(BasicPage, DefaultsSendSettingsThenReprint) {
    PageResult r = BuildBasicSettings(BasicValues{});
    ASSERT_FALSE(r.Refused());
    ASSERT_EQ(r.jobs.size(), 2u);
    // The length 0x0C counts 11 payload bytes plus the check byte, and 0x92 is the XOR of the
    // payload.
    EXPECT_EQ(HexText(r.jobs[0]), "1F 28 0F 0C 00 1F 73 02 00 00 00 00 01 FD 00 00 92");
    EXPECT_EQ(HexText(r.jobs[1]), "1F 28 0F 04 00 1F 72 00 6D");
}

// Payload bytes of the settings command for one changed value.
ByteVec SettingsPayload(const BasicValues& v) {
    ByteVec frame = BuildBasicSettings(v).jobs.at(0);
    // Drops the five header bytes and the trailing check byte, which leaves the baud entry at
    // index 2 and the code page at index 8.
    return ByteVec(frame.begin() + 5, frame.end() - 1);
}

TEST(BasicPage, FieldsLandInTheirBytes) {
    BasicValues v;
    v.baudRate = 12;  // "460800"
    EXPECT_EQ(SettingsPayload(v)[2], 12);
    v.baudRate = 13;  // "921600"
    EXPECT_EQ(SettingsPayload(v)[2], 13);

    // Back to the defaults, so earlier changes don't leak into the next check.
    v = {};
    v.codePage = 16;  // "CP862[Hebrew]"
    EXPECT_EQ(SettingsPayload(v)[8], 0x0F);
    v.codePage = 0;
    EXPECT_EQ(SettingsPayload(v)[8], 0xFF);
    v.codePage = -1;  // no selection: the default entry's code, never a read outside the table
    EXPECT_EQ(SettingsPayload(v)[8], 0xFD);

    v = {};
    v.cutter = v.buzzer = v.drawer = false;
    v.charsPerLine = 1;
    v.density = 2;
    v.parity = 2;
    v.font = 1;
    // The switches are inverted on the wire: cutter, buzzer and drawer turned off are sent as 01.
    EXPECT_EQ(HexText(SettingsPayload(v)), "1F 73 02 01 01 01 01 02 FD 02 01");

    v = {};
    v.autoReprint = true;
    EXPECT_EQ(HexText(BuildBasicSettings(v).jobs.at(1)), "1F 28 0F 04 00 1F 72 01 6C");
}

TEST(BasicPage, PortRatePreselectsItsEntry) {
    EXPECT_EQ(BaudEntryForPortRate(9600), 1);
    EXPECT_EQ(BaudEntryForPortRate(115200), 5);
    EXPECT_EQ(BaudEntryForPortRate(921600), 13);
    // Rates without an entry fall back to entry 2, the one the default values send.
    EXPECT_EQ(BaudEntryForPortRate(0), 2);      // not a serial port
    EXPECT_EQ(BaudEntryForPortRate(14400), 2);  // not in the list
}

TEST(BasicPage, CodePageTableHasFiftyDistinctCodes) {
    // A set drops duplicates, so its size counts distinct codes.
    std::set<uint8_t> codes;
    for (const CodePageEntry& e : kCodePages) codes.insert(e.code);
    EXPECT_EQ(codes.size(), 50u);
    for (uint8_t unused = 0x0B; unused <= 0x0E; ++unused) EXPECT_EQ(codes.count(unused), 0u);
    EXPECT_EQ(std::u16string(kCodePages[5].name), u"CP437[U.S.A., Standard Europe]");
    EXPECT_EQ(kCodePages[5].code, 0x00);
    EXPECT_EQ(std::u16string(kCodePages[49].name), u"Other(Vietnam)");
    EXPECT_EQ(kCodePages[49].code, 0x30);
}

}  // namespace
