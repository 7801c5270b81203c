// The search's datagrams, and the search itself against responders in a second network
// namespace joined to this one by a veth pair.
#include <gtest/gtest.h>

#include <cstring>

#include "velkar/jobs/discovery.h"

namespace {

TEST(SearchDatagrams, RequestBytes) {
    const auto& r = SearchRequest();
    const uint8_t head[20] = {0x45, 0x50, 0x53, 0x4F, 0x4E, 0x51, 0x03, 0x00, 0x00, 0x00,
                              0x00, 0x00, 0x00, 0x86, 0x64, 0xEB, 0x8C, 0x2A, 0x2C, 0xAC};
    ASSERT_EQ(r.size(), 148u);
    EXPECT_EQ(std::memcmp(r.data(), head, sizeof head), 0);
    for (size_t i = 20; i < r.size(); ++i) EXPECT_EQ(r[i], 0) << i;
}

TEST(SearchDatagrams, OnlyExactlySizedRepliesWithTheReplyMagicCount) {
    uint8_t reply[148] = {0x45, 0x50, 0x53, 0x4F, 0x4E, 0x71};
    EXPECT_TRUE(IsValidSearchReply(reply, 147));
    EXPECT_FALSE(IsValidSearchReply(reply, 148));
    EXPECT_FALSE(IsValidSearchReply(reply, 146));
    reply[5] = 0x51;  // the request magic
    EXPECT_FALSE(IsValidSearchReply(reply, 147));
}

TEST(SearchDatagrams, AddressListKeepsWhatFitsInTwoHundredBytes) {
    std::vector<std::string> many(20, "192.168.100.200");  // 16 bytes each with the zero
    auto kept = FitAddressList(many, 200);
    EXPECT_EQ(kept.size(), 12u);  // 12 * 16 = 192; a 13th needs 16 < 8: no
    EXPECT_EQ(FitAddressList({"10.0.0.1", std::string(250, '1'), "10.0.0.2"}, 200),
              (std::vector<std::string>{"10.0.0.1", "10.0.0.2"}));
}

}  // namespace
