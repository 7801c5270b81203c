/*
 * Checks the conversions between UTF-16 and UTF-8 in both directions. Valid text comes back
 * unchanged, and malformed input is converted with U+FFFD in place of the bad part instead of
 * failing.
 */
#include "velkar/shell/text_utf.h"

#include <gtest/gtest.h>

namespace {

TEST(TextUtf, RoundTripsBmpAndSupplementaryCharacters) {
    // Covers UTF-8 lengths of one to four bytes; the emoji is a surrogate pair in UTF-16.
    const std::u16string text = u"Velkar工具 \U0001F600 é";
    const std::string utf8 = Utf16ToUtf8(text);
    EXPECT_EQ(utf8, "Velkar\xE5\xB7\xA5\xE5\x85\xB7 \xF0\x9F\x98\x80 \xC3\xA9");
    EXPECT_EQ(Utf8ToUtf16(utf8), text);
}

TEST(TextUtf, MalformedInputBecomesReplacementCharacters) {
    EXPECT_EQ(Utf16ToUtf8(std::u16string(1, u'\xD800') + u"a"),
              "\xEF\xBF\xBD"
              "a");
    EXPECT_EQ(Utf16ToUtf8(std::u16string(1, u'\xDC00')), "\xEF\xBF\xBD");
    EXPECT_EQ(Utf8ToUtf16("\xC0\xAF"), u"\uFFFD");      // overlong '/'
    EXPECT_EQ(Utf8ToUtf16("\xE4\xB8"), u"\uFFFD");      // cut short
    // Three bytes give one replacement character, not one for each byte.
    EXPECT_EQ(Utf8ToUtf16("\xED\xA0\x80"), u"\uFFFD");  // encoded surrogate
    // The literal is split because a hex escape would otherwise take in the b.
    EXPECT_EQ(Utf8ToUtf16("a\x80"
                          "b"),
              u"a\uFFFDb");
}

}  // namespace
