/*
 * Checks the Bluetooth page's name and PIN, pairing, address and class commands. Name and PIN go
 * through the XOR-checked frame, while the others are sent without a check byte.
 */
#include "velkar/pages/bluetooth.h"

#include <gtest/gtest.h>

#include "test_bytes.h"

namespace {

std::string Job(const PageResult& r) { return HexText(r.jobs.at(0)); }

TEST(BluetoothPage, NameAndPinAreFramedWithTerminators) {
    BluetoothValues v;
    v.pin.clear();
    // The two zeros before the check byte 1B end the name and the empty PIN; an empty text still
    // sends its terminator.
    EXPECT_EQ(Job(BuildBluetoothNamePin(v)), "1F 28 0F 0C 00 1F 42 50 72 69 6E 74 65 72 00 00 1B");
    v.name.clear();
    v.pin = u"1234";
    EXPECT_EQ(Job(BuildBluetoothNamePin(v)), "1F 28 0F 09 00 1F 42 00 31 32 33 34 00 59");
}

TEST(BluetoothPage, BlePairingCodes) {
    struct Case {
        BlePairing pairing;
        const char16_t* code;
        const char* bytes;
    } cases[] = {
        {BlePairing::None, u"123456", "1F 28 42 04 00 FF FF FF FF"},
        {BlePairing::Random, u"123456", "1F 28 42 04 00 FF FF FF FE"},
        {BlePairing::Fixed, u"123456", "1F 28 42 04 00 40 E2 01 00"},
        {BlePairing::Fixed, u"000042", "1F 28 42 04 00 2A 00 00 00"},
        {BlePairing::Fixed, u"16777217", "1F 28 42 04 00 01 00 00 00"},  // above 24 bits
        {BlePairing::Fixed, u"abc", "1F 28 42 04 00 00 00 00 00"},
    };
    // Fixed codes go out low byte first: 123456 = 0x01E240 gives 40 E2 01. The fourth byte stays
    // 0, so a fixed code can't equal the FF patterns for None and Random.
    for (const Case& c : cases) {
        BluetoothValues v;
        v.pairing = c.pairing;
        v.bleCode = c.code;
        EXPECT_EQ(Job(BuildBlePairing(v)), c.bytes);
    }
}

TEST(BluetoothPage, MacAndClassDefaults) {
    BluetoothValues v;
    EXPECT_EQ(Job(BuildBluetoothMac(v)), "1F 28 62 06 00 00 00 00 00 00 00");
    EXPECT_EQ(Job(BuildBluetoothClass(v)), "1F 28 74 03 00 00 1F 00");
    // Parts read as hex in either case, with or without 0x; one without hex digits gives 00.
    v.mac = {u"de", u"AD", u"0xbe", u"EF", u"1", u"zz"};
    EXPECT_EQ(Job(BuildBluetoothMac(v)), "1F 28 62 06 00 DE AD BE EF 01 00");
}

}  // namespace
