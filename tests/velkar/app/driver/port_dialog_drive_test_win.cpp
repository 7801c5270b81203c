// velkar.exe's first window from outside: texts in both languages, the choices it starts
// with, the refusals of an unusable port, the self-test command over COM1 (over TCP it goes
// out in the settings window's test and in the Cancel test), the print-queue preset of the
// command line, and the ways the program ends.
#include "velkar/shell/windows_headers_win.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "drive_test_util_win.h"
#include "loopback_listener.h"
#include "prefix_state_win.h"
#include "velkar/app/page_table.h"
#include "velkar/pages/basic.h"
#include "velkar/pages/vtb.h"
#include "velkar/resources/resource.h"
#include "velkar/shell/lang_table.h"

namespace drive {
namespace {

using Bytes = std::vector<uint8_t>;
using Texts = std::vector<std::wstring>;
const Bytes kSelfTest = {0x12, 0x54};

// Test queues and DPI changes of an interrupted earlier run are undone before any test of this
// program starts.
class CleanPrefix : public ::testing::Environment {
public:
    void SetUp() override { RestorePrefix(); }
};
const auto* const kCleanPrefix = ::testing::AddGlobalTestEnvironment(new CleanPrefix);

TEST(PortDialog, StartsInEnglishWithUsbChosen) {
    VelkarProcess velkar;
    HWND dialog = velkar.PortDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(WindowText(dialog), L"Velkar Tool");
    ExpectPortTexts(dialog, LANG_ENGLISH);
    EXPECT_EQ(CheckedKinds(dialog), std::vector<int>{IDC_PORT_USB});
    EXPECT_EQ(ItemText(dialog, IDC_PORT_HINT), L"Current: USB");
    EXPECT_EQ(ItemText(dialog, IDC_PORT_BAUD), L"19200");
    EXPECT_EQ(ComboCount(dialog, IDC_PORT_BAUD), 16);
    EXPECT_EQ(ComboTexts(dialog, IDC_PORT_PARITY), (Texts{L"NONE", L"ODD", L"EVEN"}));
    EXPECT_EQ(ItemText(dialog, IDC_PORT_PARITY), L"NONE");
    EXPECT_EQ(ItemText(dialog, IDC_PORT_TCPPORT), L"9100");
    EXPECT_EQ(ItemText(dialog, IDC_PORT_VERSION), L"V2.1.3.20210331");
    EXPECT_EQ(ItemText(dialog, IDC_STATUS_LINE), L"");
    // Centred on the desktop.
    const RECT own = WindowRect(dialog);
    const RECT desktop = WindowRect(GetDesktopWindow());
    EXPECT_EQ(own.left, (desktop.right - (own.right - own.left)) / 2);
    EXPECT_EQ(own.top, (desktop.bottom - (own.bottom - own.top)) / 2);
    // Here (loopback only) the first search has no interface to ask and ends at once; the
    // button's disabled stretch is seen in the search test, where a search lasts a second.
    EXPECT_TRUE(WaitFor([&] { return Enabled(dialog, IDC_PORT_SEARCH); }));
    EXPECT_EQ(ComboCount(dialog, IDC_PORT_ADDRESS), 0);
}

TEST(PortDialog, ChineseThroughout) {
    VelkarProcess velkar(L"-language:'0'");
    HWND dialog = velkar.PortDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(WindowText(dialog), L"Velkar\u5DE5\u5177");  // Velkar工具
    ExpectPortTexts(dialog, LANG_CHINESE);
    EXPECT_EQ(ItemText(dialog, IDC_PORT_HINT),
              LangText(LANG_CHINESE, u"CurrentSelectedPort") + L": USB");

    Click(dialog, IDC_PORT_ETH);
    Click(dialog, IDC_PORT_CHECK);
    EXPECT_EQ(AnswerWarning(velkar), LangText(LANG_CHINESE, u"EmptyPortNotAllowed"));
    EXPECT_EQ(ItemText(dialog, IDC_PORT_HINT), LangText(LANG_CHINESE, u"CurrentSelectedPort") +
                                                   L": " + LangText(LANG_CHINESE, u"EthPort"));

    HWND settings = OpenSettingsOverNetwork(velkar, dialog);
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(WindowText(settings), LangText(LANG_CHINESE, u"Caption"));
    EXPECT_EQ(TabTexts(GetDlgItem(settings, IDC_SETTINGS_TAB)),
              TabTextsOf(DefaultPositions(), LANG_CHINESE));
}

// Each kind with nothing to name: the "WARNING" box, nothing sent, no settings window.
TEST(PortDialog, EmptyChoicesAreRefused) {
    struct Case {
        int kind;
        int button;
    };
    // Under Wine the serial, USB and parallel lists are empty (SetupAPI finds no devices), and
    // so is the queue list while the prefix holds no queues; the address box is empty until
    // typed into.
    std::vector<Case> cases = {{IDC_PORT_ETH, IDC_PORT_CHECK},
                               {IDC_PORT_ETH, IDC_PORT_OK},
                               {IDC_PORT_COM, IDC_PORT_CHECK},
                               {IDC_PORT_USB, IDC_PORT_OK},
                               {IDC_PORT_LPT, IDC_PORT_CHECK}};
    if (LocalQueueNames().empty()) cases.push_back({IDC_PORT_DRIVER, IDC_PORT_OK});
    VelkarProcess velkar;
    HWND dialog = velkar.PortDialog();
    ASSERT_NE(dialog, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << ", button " << c.button);
        Click(dialog, c.kind);
        Click(dialog, c.button);
        EXPECT_EQ(AnswerWarning(velkar), L"Empty Port Not Allowed");
    }
    EXPECT_EQ(velkar.SettingsWindow(0), nullptr);
    EXPECT_EQ(ItemText(dialog, IDC_STATUS_LINE), L"");
}

TEST(PortDialog, SelfTestOverCom1) {
    const std::wstring capture = Com1CapturePath();
    if (capture.empty()) GTEST_SKIP() << "VELKAR_COM1_CAPTURE is not set: COM1 is not our pty";
    VelkarProcess velkar;
    HWND dialog = velkar.PortDialog();
    ASSERT_NE(dialog, nullptr);
    // SetupAPI finds no serial ports under Wine, so the drop-down list is empty (the empty
    // choice is refused above). Wine's COM1 exists all the same: put its name into the list
    // the way the dialog's own filling does, then choose it as a user would.
    Click(dialog, IDC_PORT_COM);
    ASSERT_EQ(AddComboText(dialog, IDC_PORT_COMNAMES, L"COM1"), 0);
    ChooseIndex(dialog, IDC_PORT_COMNAMES, 0);
    const size_t before = ReadFileBytes(capture).size();
    Click(dialog, IDC_PORT_CHECK);
    EXPECT_EQ(ParseStatusLine(AwaitComplete(dialog)).text, L"Complete!");
    Bytes captured;
    WaitFor([&] {
        captured = ReadFileBytes(capture);
        return captured.size() >= before + kSelfTest.size();
    });
    EXPECT_EQ(Bytes(captured.begin() + std::min(before, captured.size()), captured.end()),
              kSelfTest);
}

// A serial CHECK at 9600, then a network choice and OK: the dialog writes only the network
// fields, so the Basic and VTB pages still preselect the printer's serial speed of 9600, and
// their Set buttons send it over the network. (A queue on a serial port brings its own speed:
// Wine has no port monitor to describe one, so that case is tested natively.)
TEST(PortDialog, SerialSpeedOutlivesLaterChoices) {
    const std::wstring capture = Com1CapturePath();
    if (capture.empty()) GTEST_SKIP() << "VELKAR_COM1_CAPTURE is not set: COM1 is not our pty";
    const int kBaud9600 = 3;
    BasicValues basic;
    basic.baudRate = BaudEntryForPortRate(9600);
    VtbValues vtb;
    vtb.baudRate = BaudEntryForPortRate(9600);
    vtb.codePage = VtbDefaultCodePageEntry(LANG_ENGLISH);
    std::vector<Bytes> expected = BuildBasicSettings(basic).jobs;
    for (const ByteVec& job : BuildVtbBasic(vtb).jobs) expected.push_back(job);
    LoopbackListener listener(static_cast<int>(expected.size()));

    VelkarProcess velkar;
    HWND dialog = velkar.PortDialog();
    ASSERT_NE(dialog, nullptr);
    Click(dialog, IDC_PORT_COM);
    ASSERT_EQ(AddComboText(dialog, IDC_PORT_COMNAMES, L"COM1"), 0);
    ChooseIndex(dialog, IDC_PORT_COMNAMES, 0);
    ChooseIndex(dialog, IDC_PORT_BAUD, kBaud9600);
    Click(dialog, IDC_PORT_CHECK);
    ASSERT_EQ(ParseStatusLine(AwaitComplete(dialog)).text, L"Complete!");

    ChooseNetwork(dialog, L"127.0.0.1", std::to_wstring(listener.Port()));
    Click(dialog, IDC_PORT_OK);
    HWND settings = velkar.SettingsWindow();
    ASSERT_NE(settings, nullptr);
    HWND tab = GetDlgItem(settings, IDC_SETTINGS_TAB);
    HWND basicPage = GetDlgItem(tab, IDD_BASIC);
    HWND vtbPage = GetDlgItem(tab, IDD_VTB);
    ASSERT_NE(basicPage, nullptr);
    ASSERT_NE(vtbPage, nullptr);
    EXPECT_EQ(ItemText(basicPage, IDC_BASIC_BAUD), L"9600");
    EXPECT_EQ(ItemText(vtbPage, IDC_VTB_BAUD), L"9600");

    Click(basicPage, IDC_BASIC_SET);
    const std::wstring basicLine = AwaitComplete(settings);
    EXPECT_EQ(ParseStatusLine(basicLine).text, L"Complete!");
    const std::vector<int> positions = DefaultPositions();
    SelectTab(tab, static_cast<int>(std::find(positions.begin(), positions.end(), kPageVtb) -
                                    positions.begin()));
    Sleep(20);  // a later millisecond, so the lines cannot be equal by chance
    Click(vtbPage, IDC_VTB_SET_BASIC);
    EXPECT_EQ(ParseStatusLine(AwaitComplete(settings, basicLine)).text, L"Complete!");
    EXPECT_EQ(listener.Finish(), expected);
    PostMessageW(settings, WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_EQ(velkar.WaitExit(), 0u);
}

// A queue of the prefix's spooler on COM1: the port is taken, nothing is sent.
TEST(PortDialog, SerialPortOfAQueueIsRefused) {
    TestQueues queues = {{L"velkar-test-receipt", L"COM1:"}};
    ASSERT_TRUE(queues.Made());
    const std::wstring capture = Com1CapturePath();
    const size_t before = capture.empty() ? 0 : ReadFileBytes(capture).size();
    VelkarProcess velkar;
    HWND dialog = velkar.PortDialog();
    ASSERT_NE(dialog, nullptr);
    const Texts listed = ComboTexts(dialog, IDC_PORT_QUEUES);
    EXPECT_NE(std::find(listed.begin(), listed.end(), L"velkar-test-receipt"), listed.end());
    Click(dialog, IDC_PORT_COM);
    ASSERT_EQ(AddComboText(dialog, IDC_PORT_COMNAMES, L"COM1"), 0);
    ChooseIndex(dialog, IDC_PORT_COMNAMES, 0);
    for (int button : {IDC_PORT_CHECK, IDC_PORT_OK}) {
        Click(dialog, button);
        EXPECT_EQ(AnswerWarning(velkar),
                  L"COM1 Is Using By Listed Printer:\r\n  velkar-test-receipt\r\n");
    }
    EXPECT_EQ(velkar.SettingsWindow(0), nullptr);
    EXPECT_EQ(ItemText(dialog, IDC_STATUS_LINE), L"");
    if (!capture.empty()) {
        EXPECT_EQ(ReadFileBytes(capture).size(), before);
    }
}

// The print-queue preset with no queue to choose: the refusal comes before the dialog is
// shown, and then the dialog waits with the Driver kind chosen.
TEST(StartOptions, QueuePresetWithoutQueues) {
    if (!LocalQueueNames().empty()) GTEST_SKIP() << "the Wine prefix holds print queues";
    VelkarProcess velkar(L"-porttype:'prn' -printername:'Receipt80'");
    HWND box = velkar.MessageBoxTitled(L"WARNING");
    ASSERT_NE(box, nullptr);
    HWND hidden = velkar.HiddenPortDialog(0);
    ASSERT_NE(hidden, nullptr);
    EXPECT_FALSE(IsWindowVisible(hidden));
    EXPECT_EQ(AnswerWarning(velkar), L"Empty Port Not Allowed");
    HWND dialog = velkar.PortDialog();
    ASSERT_EQ(dialog, hidden);
    EXPECT_EQ(CheckedKinds(dialog), std::vector<int>{IDC_PORT_DRIVER});
    EXPECT_EQ(ItemText(dialog, IDC_PORT_HINT), L"Current: Driver");
    EXPECT_EQ(velkar.SettingsWindow(0), nullptr);
}

// With queues in the prefix: the preset selects the named one, or the first when the name
// matches none, and opens the settings window at once; without porttype 'prn' exactly, the
// program starts as usual.
TEST(StartOptions, QueuePresetOpensTheSettingsWindowOnTheQueue) {
    struct Case {
        const wchar_t* arguments;
        const wchar_t* chosenQueue;  // nullptr: the preset is not taken; empty: the first entry
    };
    const Case cases[] = {
        {L"-porttype:'prn' -printername:'VELKAR-TEST-B'", L"velkar-test-b"},
        {L"-porttype:'prn' -printername:'Receipt80'", L""},
        {L"-porttype:'PRN' -printername:'velkar-test-b'", nullptr},
        {L"-printername:'velkar-test-b'", nullptr},
    };
    TestQueues queues = {{L"velkar-test-a", L"COM1:"}, {L"velkar-test-b", L"COM1:"}};
    ASSERT_TRUE(queues.Made());
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "command line " << c.arguments);
        VelkarProcess velkar(c.arguments);
        if (c.chosenQueue == nullptr) {
            HWND dialog = velkar.PortDialog();
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(CheckedKinds(dialog), std::vector<int>{IDC_PORT_USB});
            EXPECT_EQ(velkar.SettingsWindow(0), nullptr);
            continue;
        }
        HWND settings = velkar.SettingsWindow();
        ASSERT_NE(settings, nullptr);
        HWND dialog = velkar.HiddenPortDialog();
        ASSERT_NE(dialog, nullptr);
        EXPECT_FALSE(IsWindowVisible(dialog));
        EXPECT_EQ(CheckedKinds(dialog), std::vector<int>{IDC_PORT_DRIVER});
        const Texts listed = ComboTexts(dialog, IDC_PORT_QUEUES);
        ASSERT_FALSE(listed.empty());
        EXPECT_EQ(ItemText(dialog, IDC_PORT_QUEUES), *c.chosenQueue ? c.chosenQueue : listed[0]);
        // Closing the settings window ends the program, also when the preset opened it.
        PostMessageW(settings, WM_SYSCOMMAND, SC_CLOSE, 0);
        EXPECT_EQ(velkar.WaitExit(), 0u);
    }
}

void CloseBox(HWND window) { PostMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0); }

// Real key input: the keys reach the window in front through the message loop (the port
// dialog's loop passes them through IsDialogMessage, the settings window is a modal dialog).
void EscapeKey(HWND window) {
    SetForegroundWindow(window);
    WaitFor([&] { return GetForegroundWindow() == window; });
    PressKey(VK_ESCAPE);
}

// Ways out of the program, each in its own run; every one ends it with code 0.
TEST(Program, EveryWayOutEndsWithCodeZero) {
    struct Case {
        const char* name;
        bool fromSettings;  // the settings window is open and gets the action
        void (*act)(HWND window);
    };
    const Case cases[] = {
        {"port dialog closed", false, CloseBox},
        {"Esc in the port dialog", false, EscapeKey},
        {"settings window closed", true, CloseBox},
        {"Esc in the settings window", true, EscapeKey},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VelkarProcess velkar;
        HWND window = velkar.PortDialog();
        ASSERT_NE(window, nullptr);
        if (c.fromSettings) window = OpenSettingsOverNetwork(velkar, window);
        ASSERT_NE(window, nullptr);
        c.act(window);
        EXPECT_EQ(velkar.WaitExit(), 0u);
    }
}

// Cancel waits for the worker: a write queued just before it still goes out.
TEST(Program, CancelLetsAQueuedWriteFinish) {
    LoopbackListener listener;
    VelkarProcess velkar;
    HWND dialog = velkar.PortDialog();
    ASSERT_NE(dialog, nullptr);
    ChooseNetwork(dialog, L"127.0.0.1", std::to_wstring(listener.Port()));
    Click(dialog, IDC_PORT_CHECK);
    PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    EXPECT_EQ(velkar.WaitExit(), 0u);
    EXPECT_EQ(listener.Finish(), std::vector<Bytes>{kSelfTest});
}

}  // namespace
}  // namespace drive
