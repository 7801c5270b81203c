// The helper layer every dialog stands on, on real windows.
#include <gtest/gtest.h>

#include "page_harness_win.h"
#include "velkar/app/dialog_util_win.h"
#include "velkar/app/pages/page_dialogs_win.h"
#include "velkar/resources/resource.h"

namespace {

TEST(DialogUtil, ToolTipNeedsDialogTextAndControl) {
    PageHarness harness;
    HWND page = harness.Create(CreateBasicPage);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(AddToolTip(IDC_STATUS_LINE, nullptr, u"text"), nullptr);
    EXPECT_EQ(AddToolTip(IDC_STATUS_LINE, page, nullptr), nullptr);
    // 4242 is the id of no control on the page, so with a valid dialog and text the missing
    // control is what makes the call return nullptr.
    EXPECT_EQ(AddToolTip(4242, page, u"text"), nullptr);
}

TEST(DialogUtil, CenterWindowOnItsOwner) {
    PageHarness harness;
    HWND owner = harness.Host();
    SetWindowPos(owner, nullptr, 100, 50, 600, 400, SWP_NOZORDER);
    HWND popup = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 200, 100, owner, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
    CenterWindow(popup);
    RECT rect = {};
    GetWindowRect(popup, &rect);
    // The 200x100 popup sits in the middle of the 600x400 owner at (100, 50): left is 100 + 200 =
    // 300 and top is 50 + 150 = 200. WS_POPUP adds no frame.
    EXPECT_EQ(rect.left, 100 + (600 - 200) / 2);
    EXPECT_EQ(rect.top, 50 + (400 - 100) / 2);
    EXPECT_EQ(rect.right - rect.left, 200);
    DestroyWindow(popup);
}

}  // namespace
