/*
 * Checks the command that gives the printer a UUID made from an adapter's MAC address and the
 * time. MakeFlashUuid forms the 16 bytes, and BuildFlashUuid wraps them into a job or refuses when
 * there is no address.
 */
#include "velkar/pages/flash.h"

#include <gtest/gtest.h>

#include "test_bytes.h"
#include "velkar/system/mac_address.h"

namespace {

const MacAddress kMac = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55};

TEST(FlashPage, UuidCommandWithBcdTimeAndCheckByte) {
    const PageResult r = BuildFlashUuid(kMac, {2026, 12, 13, 22, 45, 7, 123});
    ASSERT_EQ(r.jobs.size(), 1u);
    // The length 0x12 = 18 counts the byte 49, the 16 UUID bytes and the check byte. The check 74
    // is the XOR of the UUID bytes alone, without 49.
    EXPECT_EQ(HexText(r.jobs[0]),
              "1F 28 55 12 00 49 00 11 22 33 44 55 20 20 26 12 13 22 45 07 01 23 74");
}

TEST(FlashPage, TimeBytes) {
    struct Case {
        UuidTime time;
        const char* bytes;
    };
    const Case cases[] = {
        {{2030, 1, 2, 9, 5, 3, 7}, "20 30 01 02 09 05 03 00 07"},
        {{1999, 12, 31, 23, 59, 59, 999}, "19 99 12 31 23 59 59 09 99"},
        {{2026, 12, 13, 22, 45, 7, 124}, "20 26 12 13 22 45 07 01 24"},
    };
    for (const Case& c : cases) {
        const FlashUuid uuid = MakeFlashUuid(kMac, c.time);
        // Skips the six MAC bytes and the fixed 0x20. Decimal digits are packed two per byte,
        // milliseconds as four digits: 7 gives 00 07.
        EXPECT_EQ(HexText(ByteVec(uuid.begin() + 7, uuid.end())), c.bytes);
        EXPECT_EQ(uuid[6], 0x20);
    }
}

TEST(FlashPage, NoMacAddressRefusesWithFixedText) {
    const PageResult r = BuildFlashUuid(std::nullopt, {2026, 1, 1, 0, 0, 0, 0});
    EXPECT_TRUE(r.jobs.empty());
    EXPECT_EQ(r.refusal, u"没有获取到MAC地址，无法生成UUID");
}

// Tests run in a namespace with only loopback, where no adapter qualifies; on a machine
// with a network card the address found must be a real one.
TEST(FlashPage, AdapterAddressIsNeverLoopbackZero) {
    const std::optional<MacAddress> mac = FirstAdapterMacAddress();
    if (mac) {
        EXPECT_NE(*mac, MacAddress{});
    }
}

}  // namespace
