/*
 * Checks the GPRS page's commands byte for byte: the server command carries a port and a
 * NUL-terminated text, while the APN commands carry a length, a tag letter and unterminated text.
 */
#include "velkar/pages/gprs.h"

#include <gtest/gtest.h>

#include "test_bytes.h"

namespace {

std::string One(const PageResult& r) {
    EXPECT_FALSE(r.Refused());
    return r.jobs.size() == 1 ? HexText(r.jobs[0]) : "jobs: " + std::to_string(r.jobs.size());
}

TEST(GprsPage, ServerTextWithLittleEndianPort) {
    // 9300 is 0x2454, so the port goes out as 54 24. 65537 is not refused: its low 16 bits are
    // sent, as 01 00.
    EXPECT_EQ(One(BuildGprsServer({.server = u"10.0.0.5", .port = u"9300"})),
              "1F 73 54 24 31 30 2E 30 2E 30 2E 35 00");
    EXPECT_EQ(One(BuildGprsServer({.server = u"1.2.3.4", .port = u"65537"})),
              "1F 73 01 00 31 2E 32 2E 33 2E 34 00");
}

TEST(GprsPage, ApnFields) {
    const GprsValues v;
    EXPECT_EQ(One(BuildGprsApnName(v)), "1F 28 67 06 00 4E 43 4D 4E 45 54");
    // An empty field still sends its command, with length 1 for the tag alone.
    EXPECT_EQ(One(BuildGprsApnUser(v)), "1F 28 67 01 00 55");
    EXPECT_EQ(One(BuildGprsApnPassword(v)), "1F 28 67 01 00 50");
    EXPECT_EQ(One(BuildGprsApnUser({.apnUser = u"ab"})), "1F 28 67 03 00 55 61 62");
}

}  // namespace
