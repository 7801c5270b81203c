/*
 * Shows the settings window, a modal dialog whose tab control holds one child dialog for each
 * visible page. All visible pages are created at once when the window opens, and changing tabs
 * only hides and shows them, so what was typed on a page survives a tab change. SetPageOptions has
 * to run before the window is opened, because tabs and pages are made from its flags. While the
 * window is open it receives the status lines, and closing it hands them back to the port dialog.
 */
#include "velkar/shell/windows_headers_win.h"
#include <commctrl.h>

#include <array>

#include "velkar/app/dialog_util_win.h"
#include "velkar/app/pages/page_dialogs_win.h"
#include "velkar/app/settings_window_win.h"
#include "velkar/resources/resource.h"
#include "velkar/shell/text_utf.h"
#include "velkar/status/receiver_win.h"

namespace {

using PageCreator = HWND (*)(HWND parent);

// Create functions in table order; pages without one have no window yet.
constexpr std::array<PageCreator, kPageCount> kPageCreators = {
    CreateBasicPage,     CreateEthernetPage,  CreateWifiPage,     CreateNetPage,
    CreateBluetoothPage, CreateBlackMarkPage, CreateDownloadPage, CreateHardwarePage,
    CreateAirSerialPage, CreateFlashPage,     CreateVtbPage,      CreateMqttPage,
    CreateGprsPage,      CreateLabelPage,     CreateCutterPage,   CreateUsbPage,
    CreateR917Page,
};

// The flags, g_pages, kPageCreators and kPageInfo share one index, the table position. Tabs count
// visible pages only: if just entries 0 and 2 are visible, tab 1 is entry 2.
PageFlags g_visible = DefaultPageFlags();
int g_initialPage = 0;
std::array<HWND, kPageCount> g_pages{};

// Translates a tab position into a page window; nullptr if no page belongs to the tab or its
// creation failed.
HWND PageAtTab(int position) {
    const int entry = VisiblePageAt(g_visible, position);
    return entry >= 0 ? g_pages[entry] : nullptr;
}

// Hides every page before showing one, so two never overlap. With nullptr the tab area stays
// empty.
void ShowPage(HWND page) {
    for (int i = 0; i < kPageCount; ++i) {
        if (g_visible[i] != 0 && g_pages[i] != nullptr) ShowWindow(g_pages[i], SW_HIDE);
    }
    if (page != nullptr) ShowWindow(page, SW_SHOW);
}

void InsertTabs(HWND tab) {
    for (int i = 0; i < kPageCount; ++i) {
        if (g_visible[i] == 0) continue;
        const std::u16string text(LangTextOf(kPageInfo[i].tabKey));
        TCITEMW item = {};
        item.mask = TCIF_TEXT | TCIF_IMAGE;
        item.iImage = -1;
        // The cast is needed because pszText is not const, though inserting a tab only reads it.
        // `text` must live until the message has been sent.
        item.pszText = const_cast<wchar_t*>(AsWide(text.c_str()));
        // Positions beyond the tab count append, so tabs come out in table order.
        SendMessageW(tab, TCM_INSERTITEMW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
    }
}

void CreatePages(HWND tab) {
    RECT client = {};
    GetClientRect(tab, &client);
    // Tabs must exist before the header is measured, as the height is taken from tab 0.
    InsertTabs(tab);
    RECT header = {};
    TabCtrl_GetItemRect(tab, 0, &header);
    const int headerHeight = header.bottom - header.top;
    // Forgets handles from an earlier opening, so PageWindow gives nullptr for pages not created
    // this time.
    g_pages.fill(nullptr);
    for (int i = 0; i < kPageCount; ++i) {
        if (g_visible[i] == 0 || kPageCreators[i] == nullptr) continue;
        HWND page = kPageCreators[i](tab);
        g_pages[i] = page;
        // A page that fails to be created keeps its tab; choosing that tab shows nothing.
        if (page == nullptr) continue;
        // The page answers to its dialog number as a control to its ID (GetDlgItem on the
        // tab control finds it), also for tools outside the program.
        SetWindowLongPtrW(page, GWLP_ID, kPageInfo[i].dialogId);
        MoveWindow(page, 0, headerHeight, client.right - client.left, client.bottom - client.top,
                   FALSE);
    }
    // A position that names no visible page shows the first one.
    const int initial = VisiblePageAt(g_visible, g_initialPage) >= 0 ? g_initialPage : 0;
    // Selecting a tab from code sends no TCN_SELCHANGE, so the page has to be shown explicitly.
    TabCtrl_SetCurSel(tab, initial);
    ShowPage(PageAtTab(initial));
}

// The port dialog stays exactly behind the settings window.
void MoveOwnerAlong(HWND window) {
    HWND owner = GetWindow(window, GW_OWNER);
    if (owner == nullptr) return;
    RECT rect = {};
    GetWindowRect(window, &rect);
    MoveWindow(owner, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, TRUE);
}

// The status lines are redirected first, while the owner can still be asked for. WM_QUIT then ends
// the modal loop, which posts it again for the message loop outside.
void Close(HWND window) {
    SetStatusWindow(ReceiverOf(GetWindow(window, GW_OWNER)));
    PostQuitMessage(0);
}

INT_PTR CALLBACK SettingsProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG:
            // Set before the pages are created, so that status lines sent meanwhile already reach
            // this window.
            SetStatusWindow(ReceiverOf(window));
            CenterWindow(window);
            CreatePages(GetDlgItem(window, IDC_SETTINGS_TAB));
            SetWindowTextW(window, AsWide(std::u16string(LangTextOf(u"Caption")).c_str()));
            return TRUE;
        case WM_MOVE:
            MoveOwnerAlong(window);
            return FALSE;
        case WM_NOTIFY: {
            const auto* header = reinterpret_cast<const NMHDR*>(lParam);
            if (header->idFrom == IDC_SETTINGS_TAB && header->code == TCN_SELCHANGE) {
                const int position = TabCtrl_GetCurSel(header->hwndFrom);
                ShowPage(PageAtTab(position));
            }
            return FALSE;
        }
        case WM_COMMAND:
            if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
                Close(window);
                return TRUE;
            }
            return FALSE;
        default:
            if (message == WM_STATUS_TEXT) {
                SetItemText(window, IDC_STATUS_LINE, TakeStatusText(wParam));
                return TRUE;
            }
            return FALSE;
    }
}

}  // namespace

void SetPageOptions(const PageFlags& visible, int initialPage) {
    g_visible = visible;
    g_initialPage = initialPage;
}

// `portDialog` becomes the owner, which MoveOwnerAlong and Close later find through GW_OWNER.
void ShowSettingsWindow(HWND portDialog) {
    DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDD_SETTINGS), portDialog,
                    SettingsProc, 0);
}

// Takes a table position, not a tab position; out of range gives nullptr.
HWND PageWindow(int tablePosition) {
    if (tablePosition < 0 || tablePosition >= kPageCount) return nullptr;
    return g_pages[tablePosition];
}
