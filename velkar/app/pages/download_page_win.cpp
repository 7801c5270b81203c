// Download page: the firmware image sent whole after its checks, and the logo list whose
// bitmaps go to the printer's non-volatile memory in one command and are printed back.
#include "velkar/shell/windows_headers_win.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "velkar/app/dialog_util_win.h"
#include "velkar/app/file_chooser_win.h"
#include "velkar/app/page_procedure_win.h"
#include "velkar/app/pages/page_dialogs_win.h"
#include "velkar/download/download_texts.h"
#include "velkar/download/firmware.h"
#include "velkar/download/nvlogo.h"
#include "velkar/jobs/worker_queue.h"
#include "velkar/pages/text_rules.h"
#include "velkar/resources/resource.h"
#include "velkar/shell/text_utf.h"
#include "velkar/status/status_line.h"

namespace {

// Runs a page whose buttons pick files, turn them into printer commands and queue those as write
// jobs. The logo list box is itself the store of chosen paths: AddLogo and DeleteLogo change it,
// and DownloadLogos reads it back through LogoPaths. Delete is enabled when the first logo is
// selected and disabled when the list runs empty. A failed build ends in a status line, and
// nothing is queued.
constexpr FileFilter kFirmwareFilter = {u"Firmware(.bin)", u"*.bin"};
constexpr FileFilter kBitmapFilter = {u"Bitmap(.bmp)", u"*.bmp"};
// The path field is read as a file name of at most 259 characters.
constexpr size_t kFirmwarePathChars = 259;

LRESULT ListMessage(HWND page, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    return SendDlgItemMessageW(page, IDC_DOWNLOAD_LOGOS, message, wParam, lParam);
}

std::vector<std::u16string> LogoPaths(HWND page) {
    std::vector<std::u16string> paths;
    // On failure the count is LB_ERR, which is -1, so the loop does not run and the result is
    // empty.
    const auto count = static_cast<int>(ListMessage(page, LB_GETCOUNT));
    for (int i = 0; i < count; ++i) {
        // The length leaves out the closing null that LB_GETTEXT also writes, so the buffer gets
        // one character more: a path of 11 characters needs 12.
        const auto length = static_cast<size_t>(ListMessage(page, LB_GETTEXTLEN, i));
        std::wstring text(length + 1, L'\0');
        ListMessage(page, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text.data()));
        // Reading up to the first null drops the spare end of the buffer, which would otherwise
        // become part of the path.
        paths.emplace_back(AsU16(text.c_str()));
    }
    return paths;
}

void BrowseFirmware(HWND page) {
    const std::u16string path = ChooseFileToOpen(page, kFirmwareFilter);
    // An empty path means nothing was chosen, and the field keeps its text.
    if (!path.empty()) SetItemText(page, IDC_DOWNLOAD_FIRMWARE_PATH, path);
}

void UpdateFirmware(HWND page) {
    const std::u16string text = ItemText(page, IDC_DOWNLOAD_FIRMWARE_PATH);
    std::vector<uint8_t> command;
    const FirmwareStatus status =
        LoadFirmwareCommand(std::filesystem::path(LimitChars(text, kFirmwarePathChars)), command);
    // The command is used only after Ok; any other status is reported and the printer gets
    // nothing.
    if (status != FirmwareStatus::Ok) {
        AppendStatusLine(FirmwareStatusText(status));
        return;
    }
    EnqueueWriteJob(command.data(), static_cast<uint32_t>(command.size()));
}

// A new item keeps the selection there is; the first one is selected.
void AddLogo(HWND page) {
    const std::u16string path = ChooseFileToOpen(page, kBitmapFilter);
    if (path.empty()) return;
    // The path is not compared with those already listed, so choosing a file twice lists it twice.
    ListMessage(page, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(AsWide(path.c_str())));
    // LB_ERR means that no item is selected, as when the list was empty before this one.
    if (ListMessage(page, LB_GETCURSEL) == LB_ERR) {
        ListMessage(page, LB_SETCURSEL, 0);
        EnableItem(page, IDC_DOWNLOAD_DELETE, true);
    }
}

// The selection moves to the item that takes the removed one's place, or the new last one.
void DeleteLogo(HWND page) {
    const auto selected = static_cast<int>(ListMessage(page, LB_GETCURSEL));
    if (selected == LB_ERR) {
        AppendStatusLine(LangTextOf(u"PleaseSelectAFile"));
        return;
    }
    ListMessage(page, LB_DELETESTRING, selected);
    // Counted after the removal, as the new selection depends on what is left.
    const auto count = static_cast<int>(ListMessage(page, LB_GETCOUNT));
    if (count == 0) {
        EnableItem(page, IDC_DOWNLOAD_DELETE, false);
        return;
    }
    // With three items and the last one (2) removed, two are left and min(2, 1) selects 1. With
    // the first one removed, min(0, 1) selects 0, the item that moved up.
    ListMessage(page, LB_SETCURSEL, std::min(selected, count - 1));
}

void DownloadLogos(HWND page) {
    const std::vector<std::u16string> shown = LogoPaths(page);
    // Made in the same order as the shown paths, so failedItem can index either of them.
    const std::vector<std::filesystem::path> files(shown.begin(), shown.end());
    const LogoCommand command = BuildLogoDownloadCommand(files);
    if (command.status != LogoStatus::Ok) {
        // An index past the end means that the failure belongs to no listed file, and the message
        // gets an empty name.
        const bool named = command.failedItem < shown.size();
        AppendStatusLine(LogoStatusText(
            command.status, named ? std::u16string_view(shown[command.failedItem]) : u""));
        return;
    }
    EnqueueWriteJob(command.bytes.get(), static_cast<uint32_t>(command.length));
}

// Needs nothing from the page, so the action table wraps it in a lambda that drops the window
// handle.
void PrintLogos() {
    const std::vector<uint8_t> sequence = BuildLogoPrintSequence();
    EnqueueWriteJob(sequence.data(), static_cast<uint32_t>(sequence.size()));
}

void InitDownload(HWND page) {
    ApplyLangTexts(page, {{IDC_DOWNLOAD_FIRMWARE_LABEL, u"SelectPrinterFirmware"},
                          {IDC_DOWNLOAD_UPDATE, u"Update"},
                          {IDC_DOWNLOAD_ADD, u"Add"},
                          {IDC_DOWNLOAD_DELETE, u"Delete"},
                          {IDC_DOWNLOAD_DOWNLOAD, u"Download"},
                          {IDC_DOWNLOAD_PRINT, u"Print"}});
    AddLangToolTip(IDC_DOWNLOAD_UPDATE, page, u"ToolTip_IDCDL_BTNUPDATEFIRMWARE");
    AddLangToolTip(IDC_DOWNLOAD_ADD, page, u"ToolTip_IDCDL_BTNADDLOGO");
    AddLangToolTip(IDC_DOWNLOAD_DELETE, page, u"ToolTip_IDCDL_BTNREMOVELOGO");
    AddLangToolTip(IDC_DOWNLOAD_DOWNLOAD, page, u"ToolTip_IDCDL_BTNDOWNLOADLOGO");
    AddLangToolTip(IDC_DOWNLOAD_PRINT, page, u"ToolTip_IDCDL_BTNPRINTLOGO");
    // The list starts empty, so there is nothing to delete until AddLogo selects an item.
    EnableItem(page, IDC_DOWNLOAD_DELETE, false);
}

constexpr PageAction kDownloadActions[] = {
    CommandButton(IDC_DOWNLOAD_BROWSE, BrowseFirmware),
    CommandButton(IDC_DOWNLOAD_UPDATE, UpdateFirmware),
    CommandButton(IDC_DOWNLOAD_ADD, AddLogo),
    CommandButton(IDC_DOWNLOAD_DELETE, DeleteLogo),
    CommandButton(IDC_DOWNLOAD_DOWNLOAD, DownloadLogos),
    CommandButton(IDC_DOWNLOAD_PRINT, [](HWND) { PrintLogos(); }),
};

INT_PTR CALLBACK DownloadPageProc(HWND page, UINT message, WPARAM wParam, LPARAM) {
    // Goes to HandlePageMessage with its own actions, as this page has no table of fields and
    // values.
    return HandlePageMessage(page, message, wParam, {InitDownload, kDownloadActions});
}

}  // namespace

HWND CreateDownloadPage(HWND parent) {
    return CreatePageDialog(parent, IDD_DOWNLOAD, DownloadPageProc);
}
