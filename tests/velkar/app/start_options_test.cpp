/*
 * Checks, without any window, how user input becomes start settings and port records. The raw
 * command line goes through FindOption, which picks out one quoted value, and ReadStartOptions,
 * which falls back to defaults where a value is absent or names nothing. The port controls'
 * contents become a PortRecord on top of the previous record, so the order of choices matters:
 * what an earlier choice wrote remains unless the later kind owns that field. The texts for a port
 * in use come last.
 */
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
    // 250 spaces plus the 13 units of the option make 263. The first 259 end right after
    // -language, so the colon and the quoted value lie outside and nothing is found.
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
    // Each line breaks one half of the pair: the type in the wrong case, no type, no queue name.
    // None may leave a half-set preset, so both kind and name are checked.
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
    // The digits are flags by page index: places 0, 1 and 6 are set, so three pages show.
    // VisiblePageAt counts shown pages, not flags, so position 2 is the page with flag 6, and
    // position 3, past the last, gives -1.
    EXPECT_EQ(VisiblePageCount(example.visible), 3);
    EXPECT_EQ(VisiblePageAt(example.visible, 0), kPageBase);
    EXPECT_EQ(VisiblePageAt(example.visible, 1), kPageEthernet);
    EXPECT_EQ(VisiblePageAt(example.visible, 2), kPageDownload);
    EXPECT_EQ(VisiblePageAt(example.visible, 3), -1);

    // A short value sets as many flags as it has digits and leaves the rest at their defaults; '1'
    // changes nothing because the base page is on already.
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
    PortRecord serial = PortRecordFromChoice(choice, PortRecord{});
    EXPECT_EQ(serial.comName, u"COM3");
    // baudIndex is a place in the speed list, not a speed: 7 stands for 115200, as 3 does for 9600
    // in the test below.
    EXPECT_EQ(serial.baudRate, 115200);
    EXPECT_EQ(serial.parity, 2);
    EXPECT_EQ(serial.serialWord1, 8);

    choice.kind = ETH;
    choice.hostAddress = u"127.0.0.1";
    // Empty text, 0 and numbers above 65535 are no usable TCP port and give 9100; 9101 is taken as
    // typed.
    for (auto [typed, port] : {std::pair{u"9101", 9101},
                               {u"", 9100},
                               {u"0", 9100},
                               {u"65536", 9100},
                               {u"99999999", 9100}}) {
        choice.tcpPortText = typed;
        EXPECT_EQ(PortRecordFromChoice(choice, PortRecord{}).tcpPort, port);
    }
    choice.kind = 0;
    // The choice still holds COM3 and an address from above, yet kind 0 yields no port name: the
    // kind decides, not the filled fields.
    EXPECT_EQ(PortRecordFromChoice(choice, PortRecord{}).kind, 0);
    EXPECT_TRUE(ChosenPortName(PortRecordFromChoice(choice, PortRecord{})).empty());
}

// One press after another writes only the chosen kind's fields: a serial speed chosen earlier
// stays for the pages after a network, USB, parallel or plain queue choice, and a queue on a
// serial port brings its own.
TEST(PortChoice, LaterChoicesKeepTheOtherKindsFields) {
    PortChoice serialChoice;
    serialChoice.kind = COM;
    serialChoice.comName = u"COM1";
    serialChoice.baudIndex = 3;  // 9600
    serialChoice.parityIndex = 1;
    const PortRecord serial = PortRecordFromChoice(serialChoice, PortRecord{});
    ASSERT_EQ(serial.baudRate, 9600);

    struct Case {
        int32_t kind;
        int32_t queueSerialSpeed;
        int32_t baudRate;
    };
    // The base record has 9600. Only a queue with a speed of its own replaces it; a queue speed of
    // 0 means none, so the earlier 9600 stays.
    for (const Case& c : {Case{ETH, 0, 9600}, Case{USB, 0, 9600}, Case{LPT, 0, 9600},
                          Case{DRIVER, 0, 9600}, Case{DRIVER, 115200, 115200}, Case{0, 0, 9600}}) {
        SCOPED_TRACE(testing::Message()
                     << "kind " << c.kind << " queue speed " << c.queueSerialSpeed);
        PortChoice later;
        later.kind = c.kind;
        later.hostAddress = u"192.168.1.50";
        later.usbName = u"USB001";
        later.lptName = u"LPT1";
        later.queueName = u"Receipt";
        later.queueSerialSpeed = c.queueSerialSpeed;
        later.baudIndex = 0;  // the serial controls' contents count only for a serial choice
        const PortRecord record = PortRecordFromChoice(later, serial);
        EXPECT_EQ(record.kind, c.kind);
        EXPECT_EQ(record.baudRate, c.baudRate);
        EXPECT_EQ(record.comName, u"COM1");
        EXPECT_EQ(record.parity, 1);
        EXPECT_EQ(record.hostAddress, c.kind == ETH ? u"192.168.1.50" : u"");
        EXPECT_EQ(record.queueName, c.kind == DRIVER ? u"Receipt" : u"");
    }

    // And back: a network choice then a serial one keeps the address for a later network press.
    PortChoice network;
    network.kind = ETH;
    network.hostAddress = u"10.0.0.7";
    const PortRecord both = PortRecordFromChoice(serialChoice, PortRecordFromChoice(network, {}));
    EXPECT_EQ(both.kind, COM);
    EXPECT_EQ(both.hostAddress, u"10.0.0.7");
    EXPECT_EQ(both.tcpPort, 9100);
}

TEST(PortChoice, InUseTextListsEveryQueue) {
    const std::u16string queues[] = {u"Receipt", u"Kitchen"};
    // The queue's port name carries a trailing colon, while the in-use text takes the bare name
    // and puts its own colon after the title.
    EXPECT_EQ(QueuePortText(u"COM1"), u"COM1:");
    EXPECT_EQ(PortInUseText(u"COM1", u"Is Using By Listed Printer", queues, 2),
              u"COM1 Is Using By Listed Printer:\r\n  Receipt\r\n  Kitchen\r\n");
}

}  // namespace
