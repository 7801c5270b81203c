#include "velkar/pages/text_rules.h"

#include <gtest/gtest.h>

#include "test_bytes.h"
#include "velkar/pages/page_result.h"
#include "velkar/shell/lang_table.h"
#include "velkar/system/system_codepage.h"

namespace {

TEST(DecimalText, ReadsLikeTheCRuntime) {
    struct Case {
        const char16_t* text;
        int32_t value;
    } cases[] = {
        {u"300", 300},      {u"  -5", -5},      {u"+7", 7},  {u"12ab3", 12},
        {u"", 0},           {u"abc", 0},        {u"- 5", 0}, {u"\t\r\n42", 42},
        {u"0042", 42},      {u"4294967296", 0},  // beyond 32 bits: low bits kept
        {u"4294967301", 5},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DecimalTextToInt(c.text), c.value) << std::u16string(c.text).size();
    }
    EXPECT_EQ(DecimalTextToInt(std::string_view(" 65536x")), 65536);
}

TEST(HexText, ReadsUnsignedBase16AndKeepsLowByte) {
    struct Case {
        const char16_t* text;
        uint8_t byte;
    } cases[] = {
        {u"AA", 0xAA}, {u"bb", 0xBB},  {u"1", 0x01},    {u"", 0x00},
        {u"FF", 0xFF}, {u"100", 0x00}, {u"0x1F", 0x1F}, {u" 0X2a", 0x2A},
        {u"0x", 0x00}, {u"G1", 0x00},  {u"1G", 0x01},
    };
    for (const Case& c : cases) EXPECT_EQ(HexTextToByte(c.text), c.byte);
    EXPECT_EQ(HexTextToUInt(u"DEADBEEF"), 0xDEADBEEFu);
}

TEST(TextLimits, NeverSplitCharacters) {
    EXPECT_EQ(LimitChars(u"Printer", 3), u"Pri");
    EXPECT_EQ(LimitChars(u"ab\U0001F600", 3), u"ab");
    // 98-byte limit with three-byte characters: 32 whole characters, not a cut one.
    std::u16string chinese(40, u'中');
    EXPECT_EQ(ToUtf8Limited(chinese, 98).size(), 96u);
    EXPECT_EQ(ToUtf8Limited(u"TPLINK", 98), "TPLINK");
}

TEST(SystemCodePage, AsciiPassesUnchanged) {
    EXPECT_EQ(ToNarrowField(u"Printer", 98), "Printer");
    EXPECT_EQ(ToNarrowField(u"Printer", 3), "Pri");
}

TEST(MmToDots, EightDotsPerMillimetre) {
    EXPECT_EQ(MmToDots(300), 2400);
    EXPECT_EQ(MmToDots(-5), -40);
}

}  // namespace

#ifndef _WIN32
namespace {

std::string NarrowHex(std::u16string_view text) {
    std::string narrow = ToSystemCodePage(text);
    return HexText(ByteVec(narrow.begin(), narrow.end()));
}

// Elsewhere than Windows the narrow code page is chosen by the program.
TEST(SystemCodePage, ChosenCodePageAndUnmappableCharacters) {
    SetSystemCodePage("GB18030");
    EXPECT_EQ(NarrowHex(u"中A"), "D6 D0 41");
    SetSystemCodePage("WINDOWS-1252");
    EXPECT_EQ(ToSystemCodePage(u"é中x"), "\xE9?x");
    SetSystemCodePage("");
}

// A Chinese interface sends what Windows sends on a Chinese system (code page 936, as Wine's
// WideCharToMultiByte(936) gives it): the euro sign is 0x80, where GB18030 has A2 E3, and a
// character outside GBK is '?' for each of its UTF-16 units, where GB18030 has four bytes.
TEST(SystemCodePage, ChineseInterfaceUsesCodePage936) {
    const int32_t language = CurrentLanguage;
    CurrentLanguage = LANG_CHINESE;
    SetSystemCodePage("");
    struct Case {
        const char16_t* text;
        const char* hex;
    } cases[] = {
        {u"中A", "D6 D0 41"},
        {u"\u20AC", "80"},             // €
        {u"\u0E01x", "3F 78"},         // Thai ko kai: in the BMP, not in GBK
        {u"\U0001F600x", "3F 3F 78"},  // beyond the BMP: a surrogate pair
        {u"\u00E9\uFF21", "A8 A6 A3 C1"},
    };
    for (const Case& c : cases) EXPECT_EQ(NarrowHex(c.text), c.hex) << c.hex;
    CurrentLanguage = LANG_ENGLISH;
    EXPECT_EQ(NarrowHex(u"\u20AC\U0001F600"), "80 3F 3F");  // windows-1252
    CurrentLanguage = language;
}

}  // namespace
#endif

#ifndef _WIN32
namespace {

// Narrow limits count bytes: a double-byte character that would cross the limit is
// left out rather than cut in half.
TEST(SystemCodePage, ByteLimitKeepsWholeDoubleByteCharacters) {
    SetSystemCodePage("CP936");
    const std::u16string name = u"A" + std::u16string(100, u'中');
    std::string narrow = ToNarrowField(name, 127);
    EXPECT_EQ(narrow.size(), 127u);  // "A" and 63 characters
    narrow = ToNarrowField(std::u16string(100, u'中'), 127);
    EXPECT_EQ(narrow.size(), 126u);
    EXPECT_EQ(static_cast<uint8_t>(narrow[124]), 0xD6);
    SetSystemCodePage("");
}

}  // namespace
#endif
