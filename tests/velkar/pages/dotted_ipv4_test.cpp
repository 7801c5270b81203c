/*
 * Checks which address texts the parser accepts and which it rejects: four parts, each at most
 * 255, written to the output in text order.
 */
#include "velkar/pages/dotted_ipv4.h"

#include <gtest/gtest.h>

#include "test_bytes.h"
#include "velkar/pages/page_result.h"

namespace {

TEST(DottedIPv4, AcceptsFourPartsInTextOrder) {
    struct Case {
        const char16_t* text;
        uint8_t bytes[4];
    } cases[] = {
        {u"192.168.1.87", {0xC0, 0xA8, 0x01, 0x57}},
        {u"0.0.0.0", {0, 0, 0, 0}},
        {u"255.255.255.255", {255, 255, 255, 255}},
        {u"1a.2.3.4", {1, 2, 3, 4}},   // a part reads by its leading digits
        {u" 1.+2.3.x", {1, 2, 3, 0}},  // blanks and a sign are allowed, no digits reads as 0
    };
    for (const Case& c : cases) {
        // Filled with 9, which no case expects, so a byte the parser leaves unwritten is noticed.
        uint8_t out[4] = {9, 9, 9, 9};
        ASSERT_TRUE(ParseDottedIPv4(c.text, out)) << HexText(ByteVec(c.bytes, c.bytes + 4));
        EXPECT_EQ(HexText(ByteVec(out, out + 4)), HexText(ByteVec(c.bytes, c.bytes + 4)));
    }
}

TEST(DottedIPv4, RejectsMalformedTexts) {
    // Covers parts that are too large, too long, empty or negative, a wrong number of parts, and
    // text after a blank.
    const char16_t* bad[] = {u"256.1.1.1", u"1..2.3",   u"1234.1.1.1", u"1.2.3",  u"1.2.3.4.5",
                             u"-1.2.3.4",  u"1.2.3.4.", u"",           u".1.2.3", u"1.2.3.4 56"};
    for (const char16_t* text : bad) {
        uint8_t out[4];
        // The length identifies the failing text, since the UTF-16 string itself isn't printed
        // readably.
        EXPECT_FALSE(ParseDottedIPv4(text, out)) << std::u16string(text).size();
    }
    std::u16string longText(300, u'1');
    uint8_t out[4];
    EXPECT_FALSE(ParseDottedIPv4(longText, out));
}

}  // namespace
