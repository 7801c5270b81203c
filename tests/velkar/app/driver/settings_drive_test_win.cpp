// The settings window of the running program: the tabs the command line asks for, the page
// shown first, pages keeping their values across tab changes, and where status lines go.
#include "velkar/shell/windows_headers_win.h"

#include <gtest/gtest.h>

#include "drive_test_util_win.h"
#include "loopback_listener.h"
#include "prefix_state_win.h"
#include "velkar/app/page_table.h"
#include "velkar/pages/basic.h"
#include "velkar/resources/resource.h"
#include "velkar/shell/lang_table.h"

namespace drive {
namespace {

using Bytes = std::vector<uint8_t>;

// The page the tab control shows: exactly one page is visible; its window ID is its dialog.
int ShownPage(HWND tab) {
    int visible = 0;
    for (HWND child = GetWindow(tab, GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT)) {
        if (IsWindowVisible(child) && GetDlgCtrlID(child) >= IDD_SETTINGS) ++visible;
    }
    HWND page = VisibleChild(tab);
    return visible == 1 && page != nullptr ? GetDlgCtrlID(page) : -visible;
}

// Opened by the print-queue preset, as a calling program would open it: the tabs the options
// ask for, in table order, and the page shown first.
TEST(SettingsWindow, OptionsChooseTheTabsAndTheFirstPage) {
    struct Case {
        const wchar_t* options;
        std::vector<int> positions;  // table positions of the tabs, in tab order
        int selected;
        int shownDialog;
    };
    const Case cases[] = {
        {L"", DefaultPositions(), 0, IDD_BASIC},
        {L"-mainpage:'2'", DefaultPositions(), 2, IDD_WIFI},
        {L"-showpage:'11000010000000000'", {kPageBase, kPageEthernet, kPageDownload}, 0, IDD_BASIC},
        // A position beyond the tabs shows the first page.
        {L"-showpage:'11000010000000000' -mainpage:'3'",
         {kPageBase, kPageEthernet, kPageDownload},
         0,
         IDD_BASIC},
        {L"-showpage:'0' -mainpage:'1'",
         {kPageEthernet, kPageWifi, kPageNet, kPageBluetooth, kPageBlackMark, kPageDownload,
          kPageHardware, kPageAirSerial, kPageVtb, kPageMqtt, kPageGprs, kPageLabel, kPageCutter,
          kPageUsb, kPageR917},
         1,
         IDD_WIFI},
        // Every page, Flash too.
        {L"-showpage:'11111111111111111'",
         {kPageBase, kPageEthernet, kPageWifi, kPageNet, kPageBluetooth, kPageBlackMark,
          kPageDownload, kPageHardware, kPageAirSerial, kPageFlash, kPageVtb, kPageMqtt, kPageGprs,
          kPageLabel, kPageCutter, kPageUsb, kPageR917},
         0,
         IDD_BASIC},
        // Digits after the 17th are ignored.
        {L"-showpage:'11111111111111111000' -mainpage:'6'",
         {kPageBase, kPageEthernet, kPageWifi, kPageNet, kPageBluetooth, kPageBlackMark,
          kPageDownload, kPageHardware, kPageAirSerial, kPageFlash, kPageVtb, kPageMqtt, kPageGprs,
          kPageLabel, kPageCutter, kPageUsb, kPageR917},
         6,
         IDD_DOWNLOAD},
    };
    TestQueues queues = {{L"velkar-test-a", L"COM1:"}};
    ASSERT_TRUE(queues.Made());
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "options " << c.options);
        VelkarProcess velkar(std::wstring(L"-porttype:'prn' -printername:'velkar-test-a' ") +
                             c.options);
        HWND settings = velkar.SettingsWindow();
        ASSERT_NE(settings, nullptr);
        HWND tab = GetDlgItem(settings, IDC_SETTINGS_TAB);
        EXPECT_EQ(TabTexts(tab), TabTextsOf(c.positions, LANG_ENGLISH));
        EXPECT_EQ(TabSelected(tab), c.selected);
        EXPECT_EQ(ShownPage(tab), c.shownDialog);
        // Each tab shows its own page.
        for (size_t position = 0; position < c.positions.size(); ++position) {
            SelectTab(tab, static_cast<int>(position));
            EXPECT_EQ(ShownPage(tab), kPageInfo[c.positions[position]].dialogId)
                << "tab " << position;
        }
    }
}

// One run through the program: CHECK in the port dialog, then the settings window: its place,
// tab changes that keep the Basic page's choices, and its Set whose bytes and status line
// belong to the settings window; closing it ends the program.
TEST(SettingsWindow, PagesKeepTheirValuesAndReportInTheirOwnStatusLine) {
    LoopbackListener listener(3);  // the self-test, then the Basic page's two commands
    VelkarProcess velkar;
    HWND dialog = velkar.PortDialog();
    ASSERT_NE(dialog, nullptr);
    ChooseNetwork(dialog, L"127.0.0.1", std::to_wstring(listener.Port()));
    Click(dialog, IDC_PORT_CHECK);
    const std::wstring checkLine = AwaitComplete(dialog);
    ASSERT_EQ(ParseStatusLine(checkLine).text, L"Complete!");

    Click(dialog, IDC_PORT_OK);
    HWND settings = velkar.SettingsWindow();
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(WindowText(settings), L"Velkar Tool");
    EXPECT_FALSE(IsWindowEnabled(dialog));
    // Centred on the port dialog, which has the same size; the port dialog follows it.
    const RECT dialogRect = WindowRect(dialog);
    const RECT settingsRect = WindowRect(settings);
    EXPECT_TRUE(EqualRect(&settingsRect, &dialogRect));
    SetWindowPos(settings, nullptr, 10, 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_TRUE(WaitFor([&] {
        const RECT moved = WindowRect(dialog);
        const RECT now = WindowRect(settings);
        return moved.left == 10 && moved.top == 20 && EqualRect(&moved, &now);
    }));

    HWND tab = GetDlgItem(settings, IDC_SETTINGS_TAB);
    HWND basic = GetDlgItem(tab, IDD_BASIC);
    ASSERT_NE(basic, nullptr);
    BasicValues chosen;
    chosen.codePage = 3;
    chosen.density = 2;
    chosen.buzzer = false;
    ChooseIndex(basic, IDC_BASIC_CODEPAGE, chosen.codePage);
    ChooseIndex(basic, IDC_BASIC_DENSITY, chosen.density);
    Click(basic, IDC_BASIC_BUZZER);
    ASSERT_TRUE(WaitFor([&] { return !Checked(basic, IDC_BASIC_BUZZER); }));
    SelectTab(tab, 1);
    EXPECT_EQ(TabSelected(tab), 1);
    EXPECT_EQ(ShownPage(tab), IDD_ETHERNET);
    SelectTab(tab, 0);
    EXPECT_EQ(ShownPage(tab), IDD_BASIC);
    EXPECT_EQ(ComboIndex(basic, IDC_BASIC_CODEPAGE), chosen.codePage);
    EXPECT_EQ(ComboIndex(basic, IDC_BASIC_DENSITY), chosen.density);
    EXPECT_FALSE(Checked(basic, IDC_BASIC_BUZZER));

    Sleep(20);  // a later millisecond, so the lines cannot be equal by chance
    Click(basic, IDC_BASIC_SET);
    const StatusLine setLine = ParseStatusLine(AwaitComplete(settings));
    EXPECT_EQ(setLine.text, L"Complete!");
    EXPECT_TRUE(setLine.stamped);
    EXPECT_EQ(ItemText(dialog, IDC_STATUS_LINE), checkLine);

    // "Complete!" may be the first of the page's two jobs, and closing ends the program even
    // with a job still queued: the listener has taken every job before the window closes.
    const std::vector<Bytes> received = listener.Finish();
    PostMessageW(settings, WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_EQ(velkar.WaitExit(), 0u);
    std::vector<Bytes> expected = {{0x12, 0x54}};
    for (const ByteVec& job : BuildBasicSettings(chosen).jobs) expected.push_back(job);
    EXPECT_EQ(received, expected);
}

}  // namespace
}  // namespace drive
