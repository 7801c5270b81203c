/*
 * Checks two readers of dotted IPv4 text that both write four bytes, first part first, and report
 * success as a bool. The lenient one takes UTF-16 and reads a part by its leading digits, so "x"
 * gives 0; the strict one takes narrow text and refuses letters. Both refuse a wrong number of
 * parts, an empty part and a value above 255.
 */
#include "velkar/shell/dotted_ipv4.h"

#include <gtest/gtest.h>

#include <string>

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
        // Filled with 9, which no case expects, so a byte left unwritten shows even where 0 is
        // due.
        uint8_t out[4] = {9, 9, 9, 9};
        ASSERT_TRUE(ParseDottedIPv4(c.text, out)) << std::u16string(c.text).size();
        for (int i = 0; i < 4; ++i) EXPECT_EQ(out[i], c.bytes[i]) << "part " << i;
    }
}

TEST(DottedIPv4, RejectsMalformedTexts) {
    const char16_t* bad[] = {u"256.1.1.1", u"1..2.3",   u"1234.1.1.1", u"1.2.3",  u"1.2.3.4.5",
                             u"-1.2.3.4",  u"1.2.3.4.", u"",           u".1.2.3", u"1.2.3.4 56"};
    for (const char16_t* text : bad) {
        uint8_t out[4];
        EXPECT_FALSE(ParseDottedIPv4(text, out)) << std::u16string(text).size();
    }
    // An overlong text must be refused as well, whatever its characters.
    std::u16string longText(300, u'1');
    uint8_t out[4];
    EXPECT_FALSE(ParseDottedIPv4(longText, out));
}

TEST(DottedIPv4, StrictForm) {
    uint8_t o[4];
    ASSERT_TRUE(ParseStrictDottedIPv4("192.168.0.255", o));
    EXPECT_EQ(o[0], 192);
    EXPECT_EQ(o[3], 255);
    for (const char* bad :
         {"192.168.0", "1.2.3.4.5", "256.1.1.1", "1..2.3", "0001.1.1.1", "a.b.c.d", ""})
        EXPECT_FALSE(ParseStrictDottedIPv4(bad, o)) << bad;
}

}  // namespace
