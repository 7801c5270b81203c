/*
 * Checks the fixed byte layout of a port record and the text forms built around ports: progress
 * lines, USB vendor/product names and device paths. Records are serialized into a buffer of
 * kPortRecordSize bytes, then either inspected at literal offsets or parsed back and compared. The
 * literal offsets catch a layout change that a round trip alone would miss, since writer and
 * parser could shift together.
 */
#include <gtest/gtest.h>

#include "velkar/ports/port_record.h"
#include "velkar/ports/send_to_port.h"
#include "velkar/ports/usb_names.h"

namespace {

// Reads a little-endian 32-bit value. The top byte is cast first because shifting a promoted int
// of 128 or more by 24 would not fit a signed int.
uint32_t IntAt(const uint8_t* b, size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}

// Fills the fields of every port kind at once, so that a field written to the wrong place shows
// up.
PortRecord SampleRecord() {
    PortRecord r;
    r.queueName = u"Receipt 80";
    r.kind = COM;
    r.comName = u"COM10";
    r.baudRate = 115200;
    r.serialWord1 = 8;
    r.parity = 2;
    r.hostAddress = u"192.168.1.87";
    r.tcpPort = 9100;
    r.usbName = u"VID:0x0FE6,PID:0x811E,MI:01";
    r.lptName = u"LPT1";
    return r;
}

// Each text takes 260 UTF-16 units, or 520 bytes. The kind therefore follows queueName at 520,
// comName runs from 528 to 1048, hostAddress from 1068 to 1588, and usbName from 1592 to 2112.
TEST(PortRecord, WireLayoutPutsEachFieldAtItsOffset) {
    uint8_t wire[kPortRecordSize];
    SerializePortRecord(SampleRecord(), wire);
    EXPECT_EQ(wire[0], 'R');
    EXPECT_EQ(wire[1], 0);
    EXPECT_EQ(IntAt(wire, 520), 1u);
    EXPECT_EQ(wire[528], 'C');
    // Units are two bytes wide, so index 3 of "COM10", the '1', is 6 bytes into the field.
    EXPECT_EQ(wire[528 + 2 * 3], '1');
    EXPECT_EQ(IntAt(wire, 1048), 115200u);
    EXPECT_EQ(IntAt(wire, 1052), 8u);
    EXPECT_EQ(IntAt(wire, 1056), 2u);
    EXPECT_EQ(wire[1068], '1');
    EXPECT_EQ(IntAt(wire, 1588), 9100u);
    EXPECT_EQ(wire[1592], 'V');
    EXPECT_EQ(wire[2112], 'L');
    EXPECT_EQ(wire[2112 + 2 * 4], 0);  // terminator after "LPT1"
}

TEST(PortRecord, RoundTripsThroughTheWireLayout) {
    uint8_t wire[kPortRecordSize];
    PortRecord in = SampleRecord();
    in.hostAddress = u"打印机.local";  // non-ASCII UTF-16 survives
    SerializePortRecord(in, wire);
    PortRecord out;
    ASSERT_TRUE(ParsePortRecord(wire, sizeof wire, &out));
    EXPECT_EQ(out, in);
    // One byte short of the full size is refused rather than parsed in part.
    EXPECT_FALSE(ParsePortRecord(wire, kPortRecordSize - 1, &out));
}

TEST(PortRecord, OverlongTextsKeepTheirTerminator) {
    PortRecord in;
    in.comName = std::u16string(400, u'x');
    in.baudRate = 9600;
    uint8_t wire[kPortRecordSize];
    SerializePortRecord(in, wire);
    // Unit 259 is the last of the 260, so 400 characters are cut to 259 and the closing zero.
    EXPECT_EQ(wire[528 + 2 * 259], 0);
    EXPECT_EQ(IntAt(wire, 1048), 9600u);  // the next field is untouched
    PortRecord out;
    ASSERT_TRUE(ParsePortRecord(wire, sizeof wire, &out));
    EXPECT_EQ(out.comName, std::u16string(259, u'x'));
}

TEST(PortRecord, UnterminatedFieldFromAMonitorEndsAtItsSize) {
    uint8_t wire[kPortRecordSize] = {};
    // Fills all 260 units of hostAddress and leaves no zero. The parser must stop at the field's
    // end and not run on into tcpPort.
    for (size_t i = 0; i < 520; i += 2) wire[1068 + i] = 'a';
    PortRecord out;
    ASSERT_TRUE(ParsePortRecord(wire, sizeof wire, &out));
    EXPECT_EQ(out.hostAddress.size(), 260u);
    EXPECT_EQ(out.tcpPort, 0);
}

// The table is not in ascending order, as 1500000 comes before 460800. Indexes refer to positions,
// so sorting it would change which speed an index selects.
TEST(PortRecord, BaudRateTableOrderAndDefault) {
    EXPECT_EQ(BaudRateTable.size(), 16u);
    EXPECT_EQ(BaudRateTable[kDefaultBaudRateIndex], 19200);
    EXPECT_EQ(BaudRateTable[9], 256000);
    EXPECT_EQ(BaudRateTable[13], 1500000);
    EXPECT_EQ(BaudRateTable[14], 460800);
    EXPECT_EQ(BaudRateTable[15], 921600);
}

// Percentages are rounded, so 32768 of 32769 already reads 100.00%. In the chunk form short
// numbers are padded to six places, while a longer total such as 1048582 is shown whole and pushes
// the rest along.
TEST(ProgressText, SerialAndStreamForms) {
    EXPECT_EQ(FormatSerialProgress(20, 80), "25.00%    total:80    idx:20");
    EXPECT_EQ(FormatSerialProgress(32768, 32769), "100.00%    total:32769    idx:32768");
    EXPECT_EQ(FormatChunkProgress(1024, 1024), "100.00%  total:1024    idx:1024  ");
    EXPECT_EQ(FormatChunkProgress(1, 3), "33.33%  total:3       idx:1     ");
    EXPECT_EQ(FormatChunkProgress(1024, 1048582), "0.10%  total:1048582  idx:1024  ");
}

// A byte counts as ten bits on the line, so 9600 baud is 0.96 bytes/ms and 32768 bytes take 34133
// ms. One more millisecond covers the dropped fraction.
TEST(SerialChunkDeadline, TransferTimePlusThirtySeconds) {
    struct Case {
        int32_t baud;
        uint32_t chunk;
        uint32_t deadline;
    } cases[] = {
        {9600, 32768, 30000 + 34133 + 1},   // 0.96 bytes/ms
        {115200, 32768, 30000 + 2844 + 1},  // 11.52 bytes/ms
        {256000, 1, 30000 + 0 + 1},
        {9, 32768, 30000},  // 0 bytes/ms: nothing added
        {0, 32768, 30000},  // speed unreadable
    };
    for (const auto& c : cases)
        EXPECT_EQ(SerialChunkDeadline(c.baud, c.chunk), c.deadline) << c.baud;
}

// The accepted lengths are 21 characters, or 27 with the interface. The rejected texts have 22, 26
// and 29 characters, and the last has the right length but no hex digits.
TEST(UsbNames, OnlyTheTwoLengthsAreVendorProductTexts) {
    UsbVidPid id;
    ASSERT_TRUE(ParseUsbVidPidName("VID:0x0FE6,PID:0x811E", &id));
    EXPECT_EQ(id.vendor, 0x0FE6);
    EXPECT_EQ(id.product, 0x811E);
    EXPECT_EQ(id.interfaceNumber, -1);
    ASSERT_TRUE(ParseUsbVidPidName("VID:0x0FE6,PID:0x811E,MI:01", &id));
    EXPECT_EQ(id.interfaceNumber, 1);
    for (const char* notVidPid : {"VID:0x0FE6,PID:0x811E,", "VID:0x0FE6,PID:0x811E,MI:1",
                                  "\\\\?\\usb#vid_0fe6&pid_811e#5&1", "VID:0xZZZZ,PID:0x811E"})
        EXPECT_FALSE(ParseUsbVidPidName(notVidPid, &id)) << notVidPid;
    EXPECT_EQ(FormatUsbVidPidName({0x0FE6, 0x811E, 1}), "VID:0x0FE6,PID:0x811E,MI:01");
    EXPECT_EQ(FormatUsbVidPidName({0x0FE6, 0x811E, -1}), "VID:0x0FE6,PID:0x811E");
}

// Interface -1 matches a path whatever its mi_ number; any other value must equal it, so 0 does
// not match mi_01.
TEST(UsbNames, PathMatchingHonoursTheInterface) {
    const char* path = "\\\\?\\usb#vid_0fe6&pid_811e&mi_01#6&2bb1&0&0001#{28d78fad}";
    EXPECT_TRUE(UsbPathMatches(path, {0x0FE6, 0x811E, -1}));
    EXPECT_TRUE(UsbPathMatches(path, {0x0FE6, 0x811E, 1}));
    EXPECT_FALSE(UsbPathMatches(path, {0x0FE6, 0x811E, 0}));
    EXPECT_FALSE(UsbPathMatches(path, {0x0FE6, 0x811F, -1}));
}

}  // namespace
