// How what the system reports becomes the port dialog's list entries.
#include <gtest/gtest.h>

#include "velkar/ports/port_lists.h"
#include "velkar/ports/usb_names.h"

namespace {

using Texts = std::vector<std::u16string>;

TEST(PortLists, FriendlyNamesGiveThePortBetweenTheFirstParentheses) {
    struct Case {
        const char16_t* friendly;
        bool serial, parallel;
        const char16_t* port;  // the entry it gives, when listed
    } cases[] = {
        {u"USB-SERIAL CH340 (COM7)", true, false, u"COM7"},
        {u"Communications Port (COM10)", true, false, u"COM10"},
        {u"ECP Printer Port (LPT1)", false, true, u"LPT1"},
        {u"Virtual bridge (COM3-LPT2)", true, true, u"COM3-LPT2"},
        // The first pair decides, even when a later one holds the port.
        {u"Standard Serial over Bluetooth link (Standard) (COM12)", false, false, nullptr},
        {u"Odd ) name (COM4)", true, false, u"COM4"},
        {u"Lower case (com5)", false, false, nullptr},
        {u"No parentheses COM6", false, false, nullptr},
        {u"Unclosed (COM8", false, false, nullptr},
        {u"Empty () COM9", false, false, nullptr},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        Texts names = {c.friendly};
        Texts serial = c.serial ? Texts{c.port} : Texts{};
        Texts parallel = c.parallel ? Texts{c.port} : Texts{};
        EXPECT_EQ(PortNamesOfKind(names, kSerialPortText), serial) << "case " << i;
        EXPECT_EQ(PortNamesOfKind(names, kParallelPortText), parallel) << "case " << i;
    }
    // Several devices keep their enumeration order, duplicates included.
    Texts several = {u"A (COM3)", u"B (LPT1)", u"C (COM1)", u"D (COM3)"};
    EXPECT_EQ(PortNamesOfKind(several, kSerialPortText), (Texts{u"COM3", u"COM1", u"COM3"}));
}

TEST(PortLists, QueuesOnAPortMatchThePortNameExactly) {
    std::vector<QueuePort> queues = {
        {u"Receipt", u"COM1:"}, {u"Label", u"COM1"},      {u"Lower", u"com1:"},
        {u"Kitchen", u"COM1:"}, {u"Net", u"IP_10.0.0.5"}, {u"Spaced", u"COM1: "},
    };
    EXPECT_EQ(QueueNamesOnPort(queues, u"COM1:"), (Texts{u"Receipt", u"Kitchen"}));
    EXPECT_EQ(QueueNamesOnPort(queues, u"COM1"), (Texts{u"Label"}));
    EXPECT_EQ(QueueNamesOnPort(queues, u"LPT1:"), Texts{});
    EXPECT_EQ(QueueNamesOnPort({}, u"COM1:"), Texts{});
}

TEST(PortLists, UsbPathsNameVendorProductAndInterface) {
    struct Case {
        const char* path;
        bool named;
        UsbVidPid id;
    } cases[] = {
        {"\\\\?\\usb#vid_0fe6&pid_811e&mi_00#6&2bb1&0&0000#{28d78fad-5a12-11d1-ae5b-0000f803a8c2}",
         true,
         {0x0FE6, 0x811E, 0}},
        {"\\\\?\\usb#vid_04b8&pid_0202#5&1a2b#{28d78fad-5a12-11d1-ae5b-0000f803a8c2}",
         true,
         {0x04B8, 0x0202, -1}},
        {"\\\\?\\usb#vid_1fc9&pid_2016&mi_12#7&3", true, {0x1FC9, 0x2016, 12}},
        // Windows writes these in lower case; the search is case-sensitive.
        {"\\\\?\\USB#VID_0FE6&PID_811E#5&1", false, {}},
        {"\\\\?\\usb#vid_0fe6#5&1", false, {}},
    };
    for (const auto& c : cases) {
        UsbVidPid id;
        ASSERT_EQ(UsbVidPidFromPath(c.path, &id), c.named) << c.path;
        if (!c.named) continue;
        EXPECT_EQ(id.vendor, c.id.vendor) << c.path;
        EXPECT_EQ(id.product, c.id.product) << c.path;
        EXPECT_EQ(id.interfaceNumber, c.id.interfaceNumber) << c.path;
        EXPECT_TRUE(UsbPathMatches(c.path, id)) << c.path;
    }
}

TEST(PortLists, UsbListShowsTheVendorProductTextsThenThePaths) {
    const char16_t* withInterface = u"\\\\?\\usb#vid_0fe6&pid_811e&mi_00#6&2bb1&0&0000#{28d78fad}";
    const char16_t* withoutInterface = u"\\\\?\\usb#vid_04b8&pid_0202#5&1a2b#{28d78fad}";
    const char16_t* unnamed = u"\\\\?\\root#printer#0000#{28d78fad}";
    EXPECT_EQ(UsbPrinterListEntries({withInterface, unnamed, withoutInterface}),
              (Texts{u"VID:0x0FE6,PID:0x811E,MI:00", u"VID:0x04B8,PID:0x0202", withInterface,
                     unnamed, withoutInterface}));
    EXPECT_EQ(UsbPrinterListEntries({}), Texts{});
}

TEST(PortLists, AListBufferKeepsWhatFitsBeforeItsClosingZero) {
    struct Case {
        Texts texts;
        size_t capacity;
        Texts kept;
    } cases[] = {
        // 5 bytes each with its zero; the closing zero needs one more.
        {{u"abcd", u"efgh"}, 11, {u"abcd", u"efgh"}},
        {{u"abcd", u"efgh"}, 10, {u"abcd"}},
        // A text left out does not end the list: a shorter one behind it may fit.
        {{u"abcd", u"efghij", u"k"}, 10, {u"abcd", u"k"}},
        {{u"abcdefghij"}, 10, {}},
        {{u""}, 2, {u""}},
    };
    for (const auto& c : cases) EXPECT_EQ(FitListBuffer(c.texts, c.capacity), c.kept) << c.capacity;

    // With the dialog's 4096 bytes, 40 paths of 100 characters fit and the 41st does not,
    // while all 41 vendor/product texts of 21 characters fit in theirs.
    std::u16string path = u"\\\\?\\usb#vid_0fe6&pid_811e#";
    path.resize(100, u'0');
    Texts many(41, path);
    Texts entries = UsbPrinterListEntries(many);
    ASSERT_EQ(entries.size(), 41u + 40u);
    EXPECT_EQ(entries.front(), u"VID:0x0FE6,PID:0x811E");
    EXPECT_EQ(entries.back(), path);
}

}  // namespace
