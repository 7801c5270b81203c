// R917 page through its real dialog: sixteen boxes in, the memory-switch command out.
#include <gtest/gtest.h>

#include <functional>

#include "page_harness_win.h"
#include "velkar/app/dialog_util_win.h"
#include "velkar/app/pages/page_dialogs_win.h"
#include "velkar/pages/r917.h"
#include "velkar/resources/resource.h"
#include "velkar/shell/lang_table.h"

namespace {

// As with the network page, `edit` and `same` must describe one and the same change, once in the
// dialog and once in the values.
struct R917Case {
    const char* name;
    std::function<void(HWND)> edit;         // what the user does on the page
    std::function<void(R917Values&)> same;  // the same change in values
};

// The boxes a user can change: all but boxes 2 and 3 of DIP-1.
bool Changeable(int id) { return id != IDC_R917_DIP1_2 && id != IDC_R917_DIP1_3; }

TEST(R917Page, SetSendsTheBuildersBytes) {
    const R917Case cases[] = {
        {"defaults", [](HWND) {}, [](R917Values&) {}},
        {"every box",
         [](HWND p) {
             // Counts through all sixteen boxes, which relies on the resource ids running without
             // a gap from DIP1_1 to DIP2_8.
             for (int id = IDC_R917_DIP1_1; id <= IDC_R917_DIP2_8; ++id) {
                 if (Changeable(id)) SetCheck(p, id, true);
             }
         },
         [](R917Values& v) {
             // Filling all eight is right although `edit` skips boxes 2 and 3, because those two
             // are on from the start.
             v.dip1.fill(true);
             v.dip2.fill(true);
         }},
        {"every box cleared",
         [](HWND p) {
             for (int id = IDC_R917_DIP1_1; id <= IDC_R917_DIP2_8; ++id) {
                 if (Changeable(id)) SetCheck(p, id, false);
             }
         },
         [](R917Values& v) {
             // Boxes 2 and 3, at indexes 1 and 2, stay true because `edit` passes over them.
             v.dip1 = {false, true, true, false, false, false, false, false};
             v.dip2.fill(false);
         }},
        {"a few boxes",
         [](HWND p) {
             SetCheck(p, IDC_R917_DIP1_1, true);
             SetCheck(p, IDC_R917_DIP1_8, false);
             SetCheck(p, IDC_R917_DIP2_1, true);
             SetCheck(p, IDC_R917_DIP2_6, true);
         },
         [](R917Values& v) {
             // Box numbers start at 1 and indexes at 0, so DIP1_8 is dip1[7] and DIP2_6 is
             // dip2[5].
             v.dip1[0] = true;
             v.dip1[7] = false;
             v.dip2[0] = true;
             v.dip2[5] = true;
         }},
    };
    PageHarness harness;
    for (const R917Case& c : cases) {
        HWND page = harness.Create(CreateR917Page);
        ASSERT_NE(page, nullptr);
        c.edit(page);
        R917Values values;
        c.same(values);
        // The expected bytes come from the builder, so this checks how boxes map to values; the
        // next test fixes the bytes themselves.
        ExpectPressSends(harness, page, IDC_R917_SET, BuildR917Switches(values), c.name);
        DestroyWindow(page);
    }
}

TEST(R917Page, SwitchesAsThePrinterReadsThem) {
    PageHarness harness;
    HWND page = harness.Create(CreateR917Page);
    std::vector<ByteVec> sent = harness.Press(page, IDC_R917_SET, 1);
    ASSERT_EQ(sent.size(), 1u);
    // 13 00 is 19, the count of bytes after it: 03, then 09 and 0A with eight characters each. The
    // characters run from box 8 down to box 1. By default boxes 1 and 5 of DIP-1 are off, which
    // gives 1 1 1 0 1 1 1 0.
    EXPECT_EQ(Hex(sent[0]),
              "1D 28 45 13 00 03 09 31 31 31 30 31 31 31 30 0A "
              "30 30 30 30 30 30 30 30 ");
    // Works on the same page after its first press, so this also covers a second press with
    // changed boxes.
    for (int id = IDC_R917_DIP1_1; id <= IDC_R917_DIP2_8; ++id) {
        if (Changeable(id)) SetCheck(page, id, true);
    }
    sent = harness.Press(page, IDC_R917_SET, 1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(Hex(sent[0]),
              "1D 28 45 13 00 03 09 31 31 31 31 31 31 31 31 0A "
              "31 31 31 31 31 31 31 31 ");
    DestroyWindow(page);
}

// Boxes 2 and 3 of DIP-1 start checked and disabled, so a user cannot clear them; cleared from
// outside, their characters still go out as "1".
TEST(R917Page, FixedBoxesStayOn) {
    PageHarness harness;
    HWND page = harness.Create(CreateR917Page);
    for (int id : {IDC_R917_DIP1_2, IDC_R917_DIP1_3}) EXPECT_TRUE(Checked(page, id));
    for (int id = IDC_R917_DIP1_1; id <= IDC_R917_DIP2_8; ++id) {
        // Covers the other fourteen boxes as well, which must stay open to the user.
        EXPECT_EQ(IsWindowEnabled(GetDlgItem(page, id)) != FALSE, Changeable(id)) << id;
    }
    // CheckDlgButton changes a disabled box too, which a user's click cannot do.
    SetCheck(page, IDC_R917_DIP1_2, false);
    SetCheck(page, IDC_R917_DIP1_3, false);
    const std::vector<ByteVec> sent = harness.Press(page, IDC_R917_SET, 1);
    ASSERT_EQ(sent.size(), 1u);
    // Stops the test before the indexes below could reach past a shorter message.
    ASSERT_EQ(sent[0].size(), 24u);
    // The characters of DIP-1 start at index 7 with box 8, so box n is at 7 + (8 - n): box 3 at 12
    // and box 2 at 13.
    EXPECT_EQ(sent[0][7 + 5], '1');  // box 3
    EXPECT_EQ(sent[0][7 + 6], '1');  // box 2
    DestroyWindow(page);
}

TEST(R917Page, ShowsItsDefaultsAndTexts) {
    PageHarness harness;
    // Index 0 is box 1. The same defaults stand in reverse order in the bytes of
    // SwitchesAsThePrinterReadsThem.
    const bool dip1[8] = {false, true, true, true, false, true, true, true};
    for (int language : {1, 0}) {
        CurrentLanguage = language;
        HWND page = harness.Create(CreateR917Page);
        for (int box = 0; box < 8; ++box) {
            EXPECT_EQ(Checked(page, IDC_R917_DIP1_1 + box), dip1[box]) << "DIP-1 box " << box + 1;
            EXPECT_FALSE(Checked(page, IDC_R917_DIP2_1 + box)) << "DIP-2 box " << box + 1;
            // The caption is the box number: box 0 gives "1" and box 7 gives "8", on both switches
            // and in both languages.
            const std::u16string number(1, static_cast<char16_t>(u'1' + box));
            EXPECT_EQ(ControlText(page, IDC_R917_DIP1_1 + box), number);
            EXPECT_EQ(ControlText(page, IDC_R917_DIP2_1 + box), number);
        }
        EXPECT_EQ(ControlText(page, IDC_R917_SET), language == 1 ? u"Set" : u"设置");
        // A file name per language, so the second picture does not overwrite the first.
        SavePageImageIfAsked(page, language == 1 ? L"r917_en" : L"r917_zh");
        DestroyWindow(page);
    }
    // Puts the shared language back to 1, since the loop ends with 0.
    CurrentLanguage = 1;
}

}  // namespace
