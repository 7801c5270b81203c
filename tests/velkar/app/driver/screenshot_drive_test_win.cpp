// Pictures of the port dialog, the "WARNING" box and all 17 settings pages, in both languages at
// 96 and 144 DPI, for a person to look at. screenshots_test.sh sets VELKAR_SCREENSHOT_DIR (a
// Unix path) and turns the BMP files into PNG files.
#include "velkar/shell/windows_headers_win.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cwctype>

#include "drive_test_util_win.h"
#include "loopback_listener.h"
#include "prefix_state_win.h"
#include "screen_capture_win.h"
#include "velkar/app/page_table.h"
#include "velkar/resources/resource.h"
#include "velkar/shell/lang_table.h"
#include "velkar/shell/text_utf.h"

namespace drive {
namespace {

std::wstring ShotFolder() {
    const char* unixPath = std::getenv("VELKAR_SCREENSHOT_DIR");
    if (unixPath == nullptr || *unixPath == '\0') return {};
    std::wstring path = L"Z:";
    for (const char* c = unixPath; *c != '\0'; ++c) path += *c == '/' ? L'\\' : wchar_t(*c);
    return path + L"\\";
}

std::wstring PageName(int position) {
    std::wstring name(AsWide(kPageInfo[position].tabKey));
    for (wchar_t& c : name) c = static_cast<wchar_t>(std::towlower(c));
    wchar_t number[8];
    swprintf(number, 8, L"%02d-", position);
    return number + name;
}

struct Shots {
    std::wstring folder;
    std::wstring suffix;  // language and DPI
    void Take(HWND window, const std::wstring& name) {
        EXPECT_TRUE(CaptureWindow(window, folder + name + suffix + L".bmp")) << name.c_str();
    }
};

// Width of the port dialog in pixels, in one language at one DPI.
LONG ShootRun(const std::wstring& folder, int32_t language, DWORD dpi) {
    const std::wstring lang = language == LANG_CHINESE ? L"zh" : L"en";
    Shots shots{folder, L"-" + lang + L"-" + std::to_wstring(dpi)};
    VelkarProcess velkar(L"-language:'" + std::to_wstring(language) +
                         L"' -showpage:'11111111111111111'");
    HWND dialog = velkar.PortDialog();
    if (dialog == nullptr) {
        ADD_FAILURE() << "no port dialog";
        return 0;
    }
    WaitFor([&] { return Enabled(dialog, IDC_PORT_SEARCH); });
    const RECT rect = WindowRect(dialog);

    Click(dialog, IDC_PORT_ETH);
    Click(dialog, IDC_PORT_CHECK);
    if (HWND box = velkar.MessageBoxTitled(L"WARNING")) shots.Take(box, L"warning");
    AnswerWarning(velkar);

    // The status lines shown: the self-test in the port dialog, the Basic page's Set in the
    // settings window.
    LoopbackListener listener(3);
    ChooseNetwork(dialog, L"127.0.0.1", std::to_wstring(listener.Port()));
    Click(dialog, IDC_PORT_CHECK);
    AwaitComplete(dialog);
    shots.Take(dialog, L"port");
    Click(dialog, IDC_PORT_OK);
    HWND settings = velkar.SettingsWindow();
    if (settings == nullptr) {
        ADD_FAILURE() << "no settings window";
        return 0;
    }
    HWND tab = GetDlgItem(settings, IDC_SETTINGS_TAB);
    Click(GetDlgItem(tab, IDD_BASIC), IDC_BASIC_SET);
    AwaitComplete(settings);
    for (int position = 0; position < kPageCount; ++position) {
        SelectTab(tab, position);
        HWND page = GetDlgItem(tab, kPageInfo[position].dialogId);
        EXPECT_TRUE(page != nullptr && IsWindowVisible(page)) << "page " << position;
        shots.Take(settings, L"settings-" + PageName(position));
    }
    PostMessageW(settings, WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_EQ(velkar.WaitExit(), 0u);
    return rect.right - rect.left;
}

TEST(Screenshots, PortDialogAndPagesInBothLanguagesAtTwoDpis) {
    const std::wstring folder = ShotFolder();
    if (folder.empty()) GTEST_SKIP() << "VELKAR_SCREENSHOT_DIR is not set";
    LONG width96 = 0;
    for (DWORD dpi : {96u, 144u}) {
        ScreenDpi screen(dpi);
        for (int32_t language : {LANG_ENGLISH, LANG_CHINESE}) {
            const LONG width = ShootRun(folder, language, dpi);
            if (dpi == 96) width96 = width;
            // The program scales with the DPI it was started with (system aware).
            if (dpi == 144) {
                EXPECT_NEAR(width, width96 * 3 / 2, 8) << "language " << language;
            }
        }
    }
}

}  // namespace
}  // namespace drive
