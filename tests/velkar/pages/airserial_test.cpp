/*
 * Checks the wireless module's settings command byte for byte. Each case changes a few fields of a
 * default AirSerialValues, and Sent builds the page's job and turns it into hex text for
 * comparison.
 */
#include "velkar/pages/airserial.h"

#include <gtest/gtest.h>

#include "test_bytes.h"

namespace {

std::string Sent(const AirSerialValues& v) {
    const PageResult r = BuildAirSerialSettings(v);
    EXPECT_FALSE(r.Refused());
    // Any other job count comes back as text, so the comparison fails with the count instead of
    // indexing an empty list.
    return r.jobs.size() == 1 ? HexText(r.jobs[0]) : "jobs: " + std::to_string(r.jobs.size());
}

TEST(AirSerialPage, ModuleParameterCommand) {
    EXPECT_EQ(Sent({}), "1F 28 52 05 00 00 00 18 50 44");

    struct Case {
        const char* what;
        AirSerialValues v;
        const char* bytes;
    };
    // Speeds share a byte, three bits each: 7 and 7 give 0x3F. The last case packs 1, 0, 7, 0, 3
    // as 1 0 111 0 11 = 0xBB.
    const Case cases[] = {
        {"address 1234", {.address = u"1234"}, "1F 28 52 05 00 04 D2 18 50 44"},
        {"address keeps its low 16 bits", {.address = u" 70000x"}, "1F 28 52 05 00 11 70 18 50 44"},
        {"address without digits", {.address = u"abc"}, "1F 28 52 05 00 00 00 18 50 44"},
        {"115200 and 70k", {.ttlSpeed = 7, .airSpeed = 7}, "1F 28 52 05 00 00 00 3F 50 44"},
        {"1200 and 1.2k", {.ttlSpeed = 0, .airSpeed = 0}, "1F 28 52 05 00 00 00 00 50 44"},
        {"channel 255", {.channel = 255}, "1F 28 52 05 00 00 00 18 FF 44"},
        {"fixed point, push-pull, 2000ms, FEC off, 18dBm",
         {.transMode = 1, .ioDrive = 0, .wakeup = 7, .fec = 0, .txPower = 3},
         "1F 28 52 05 00 00 00 18 50 BB"},
    };
    for (const Case& c : cases) EXPECT_EQ(Sent(c.v), c.bytes) << c.what;
}

}  // namespace
