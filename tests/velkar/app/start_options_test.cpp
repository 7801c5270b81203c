#include <gtest/gtest.h>

#include "velkar/app/port_choice.h"
#include "velkar/app/start_options.h"

namespace {

TEST(FindOption, ReadsQuotedValuesByExactName) {
    struct Case {
        const char16_t* line;
        const char16_t* name;
        const char16_t* value;  // nullptr: not found
    };
    const Case cases[] = {
        {u"-language:'0'", u"language", u"0"},
        {u"junk -mainpage:'2' more", u"mainpage", u"2"},
        {u"-language:'1' -language:'0'", u"language", u"1"},  // first occurrence counts
        {u"-Language:'0'", u"language", nullptr},             // names are case-sensitive
        {u"-language:'0", u"language", nullptr},              // no closing quote
        {u"-language:0", u"language", nullptr},
        {u"-showpage:''", u"showpage", u""},
        {u"", u"language", nullptr},
    };
    for (const Case& c : cases) {
        const auto value = FindOption(c.line, c.name);
        if (c.value == nullptr) {
            EXPECT_FALSE(value.has_value()) << std::string(c.line, c.line + 3);
        } else {
            ASSERT_TRUE(value.has_value());
            EXPECT_EQ(*value, c.value);
        }
    }
}

TEST(FindOption, LooksOnlyAtTheFirst259Units) {
    std::u16string line(250, u' ');
    line += u"-language:'0'";
    EXPECT_FALSE(FindOption(line, u"language").has_value());
}

TEST(StartOptions, DefaultsWithoutCommandLine) {
    const StartOptions options = ReadStartOptions(u"");
    EXPECT_EQ(options.language, 1);
    EXPECT_EQ(options.startKind, 0);
    EXPECT_EQ(options.initialPage, 0);
    EXPECT_EQ(VisiblePageCount(options.visible), 16);
    EXPECT_EQ(options.visible[kPageFlash], 0);
}

TEST(StartOptions, QueuePresetNeedsPorttypePrn) {
    const StartOptions preset = ReadStartOptions(u"-porttype:'prn' -printername:'Receipt80'");
    EXPECT_EQ(preset.startKind, 16);
    EXPECT_EQ(preset.startQueueName, u"Receipt80");
    for (const char16_t* line : {u"-porttype:'PRN' -printername:'Receipt80'",
                                 u"-printername:'Receipt80'", u"-porttype:'prn'"}) {
        const StartOptions options = ReadStartOptions(line);
        EXPECT_EQ(options.startKind, 0);
        EXPECT_TRUE(options.startQueueName.empty());
    }
}

TEST(StartOptions, LanguageAndMainPageThatNameNothingKeepDefaults) {
    EXPECT_EQ(ReadStartOptions(u"-language:'0'").language, 0);
    EXPECT_EQ(ReadStartOptions(u"-language:'7'").language, 1);
    EXPECT_EQ(ReadStartOptions(u"-language:''").language, 1);
    EXPECT_EQ(ReadStartOptions(u"-mainpage:'2'").initialPage, 2);
    EXPECT_EQ(ReadStartOptions(u"-mainpage:'x'").initialPage, 0);
}

TEST(StartOptions, ShowPageSetsTheFirstFlagsOnly) {
    const StartOptions example = ReadStartOptions(u"-showpage:'11000010000000000'");
    EXPECT_EQ(VisiblePageCount(example.visible), 3);
    EXPECT_EQ(VisiblePageAt(example.visible, 0), kPageBase);
    EXPECT_EQ(VisiblePageAt(example.visible, 1), kPageEthernet);
    EXPECT_EQ(VisiblePageAt(example.visible, 2), kPageDownload);
    EXPECT_EQ(VisiblePageAt(example.visible, 3), -1);

    EXPECT_EQ(ReadStartOptions(u"-showpage:'1'").visible, DefaultPageFlags());
    PageFlags baseHidden = DefaultPageFlags();
    baseHidden[kPageBase] = 0;
    EXPECT_EQ(ReadStartOptions(u"-showpage:'0'").visible, baseHidden);
    EXPECT_EQ(ReadStartOptions(u"-showpage:''").visible, DefaultPageFlags());
    // Digits after the 17th are ignored.
    const StartOptions all = ReadStartOptions(u"-showpage:'111111111111111110'");
    EXPECT_EQ(VisiblePageCount(all.visible), 17);
    EXPECT_EQ(VisiblePageAt(all.visible, 9), kPageFlash);
}

TEST(PortChoice, RecordPerKind) {
    PortChoice choice;
    choice.kind = COM;
    choice.comName = u"COM3";
    choice.baudIndex = 7;
    choice.parityIndex = 2;
    PortRecord serial = PortRecordFromChoice(choice);
    EXPECT_EQ(serial.comName, u"COM3");
    EXPECT_EQ(serial.baudRate, 115200);
    EXPECT_EQ(serial.parity, 2);
    EXPECT_EQ(serial.serialWord1, 8);

    choice.kind = ETH;
    choice.hostAddress = u"127.0.0.1";
    for (auto [typed, port] : {std::pair{u"9101", 9101},
                               {u"", 9100},
                               {u"0", 9100},
                               {u"65536", 9100},
                               {u"99999999", 9100}}) {
        choice.tcpPortText = typed;
        EXPECT_EQ(PortRecordFromChoice(choice).tcpPort, port);
    }
    choice.kind = 0;
    EXPECT_EQ(PortRecordFromChoice(choice).kind, 0);
    EXPECT_TRUE(ChosenPortName(PortRecordFromChoice(choice)).empty());
}

TEST(PortChoice, InUseTextListsEveryQueue) {
    const std::u16string queues[] = {u"Receipt", u"Kitchen"};
    EXPECT_EQ(QueuePortText(u"COM1"), u"COM1:");
    EXPECT_EQ(PortInUseText(u"COM1", u"Is Using By Listed Printer", queues, 2),
              u"COM1 Is Using By Listed Printer:\r\n  Receipt\r\n  Kitchen\r\n");
}

}  // namespace
