// Basic page through its real dialog: controls in, bytes at a loopback listener out.
#include <gtest/gtest.h>

#include <functional>

#include "page_harness_win.h"
#include "velkar/app/pages/page_dialogs_win.h"
#include "velkar/pages/basic.h"
#include "velkar/ports/port_record.h"
#include "velkar/resources/resource.h"

namespace {

// Pairs an edit on the page with the same edit on plain values; the two must lead to equal bytes.
struct BasicCase {
    const char* name;
    std::function<void(HWND)> edit;          // what the user does on the page
    std::function<void(BasicValues&)> same;  // the same change in values
};

TEST(BasicPage, SetSendsTheBuildersBytes) {
    const BasicCase cases[] = {
        {"defaults", [](HWND) {}, [](BasicValues&) {}},
        {"lists",
         [](HWND p) {
             ChooseIndex(p, IDC_BASIC_CODEPAGE, 16);
             ChooseIndex(p, IDC_BASIC_BAUD, 12);
             ChooseIndex(p, IDC_BASIC_PARITY, 2);
             ChooseIndex(p, IDC_BASIC_FONT, 1);
             ChooseIndex(p, IDC_BASIC_DENSITY, 2);
             ChooseIndex(p, IDC_BASIC_CHARS, 1);
         },
         [](BasicValues& v) {
             v.codePage = 16;
             v.baudRate = 12;
             v.parity = 2;
             v.font = 1;
             v.density = 2;
             v.charsPerLine = 1;
         }},
        {"boxes flipped",
         [](HWND p) {
             SetCheck(p, IDC_BASIC_REPRINT, true);
             SetCheck(p, IDC_BASIC_BUZZER, false);
             SetCheck(p, IDC_BASIC_DRAWER, false);
             SetCheck(p, IDC_BASIC_CUTTER, false);
         },
         [](BasicValues& v) {
             v.autoReprint = true;
             v.buzzer = v.drawer = v.cutter = false;
         }},
    };
    PageHarness harness;
    // The stored port outlives a test and can change the baud rate a new page preselects. Both
    // tests store a port first, so neither depends on which ran before.
    StoreCurrentPort(PortRecord{});
    for (const BasicCase& c : cases) {
        HWND page = harness.Create(CreateBasicPage);
        ASSERT_NE(page, nullptr);
        c.edit(page);
        BasicValues values;
        c.same(values);
        // The result covers everything one press sends; the next test shows that the default
        // settings go out as two messages.
        const PageResult expected = BuildBasicSettings(values);
        ExpectPressSends(harness, page, IDC_BASIC_SET, expected, c.name);
        DestroyWindow(page);
    }
}

TEST(BasicPage, DefaultFrameAndSerialSpeedPreselection) {
    PageHarness harness;
    StoreCurrentPort(PortRecord{});
    HWND page = harness.Create(CreateBasicPage);
    const std::vector<ByteVec> sent = harness.Press(page, IDC_BASIC_SET, 2);
    ASSERT_EQ(sent.size(), 2u);
    // 0C 00 counts the 12 bytes after it, and the last of them is the XOR of the 11 before: 1F ^
    // 73 ^ 02 ^ 01 ^ FD = 92, as zeros change nothing.
    EXPECT_EQ(Hex(sent[0]), "1F 28 0F 0C 00 1F 73 02 00 00 00 00 01 FD 00 00 92 ");
    // Same frame form with a count of 4: 1F ^ 72 ^ 00 = 6D.
    EXPECT_EQ(Hex(sent[1]), "1F 28 0F 04 00 1F 72 00 6D ");
    DestroyWindow(page);

    PortRecord serial;
    serial.kind = COM;
    serial.comName.assign(u"COM1", 4);
    serial.baudRate = 9600;
    // Must be stored before the page is created, because the check below reads the selection
    // without touching the list.
    StoreCurrentPort(serial);
    page = harness.Create(CreateBasicPage);
    // Index 1 is 9600 in this page's list; the text check below ties the index to the speed.
    EXPECT_EQ(ChosenIndex(page, IDC_BASIC_BAUD), 1);
    EXPECT_EQ(ControlText(page, IDC_BASIC_BAUD), u"9600");
    DestroyWindow(page);
}

}  // namespace
