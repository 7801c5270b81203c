#include "velkar/app/file_chooser_win.h"

#include <commdlg.h>

#include "velkar/shell/text_utf.h"

namespace {

// Room for a full path, as the open-file dialog is given it.
constexpr DWORD kFileNameChars = 260;

FileChooser g_chooser = ShowOpenFileDialog;

}  // namespace

std::u16string ShowOpenFileDialog(HWND owner, const FileFilter& filter) {
    // The filter is pairs of texts, each ending in a zero, and one more zero at the end.
    std::u16string filters(filter.text);
    filters.push_back(u'\0');
    filters.append(filter.pattern);
    filters.push_back(u'\0');
    wchar_t fileName[kFileNameChars] = {};
    OPENFILENAMEW dialog = {};
    dialog.lStructSize = sizeof(dialog);
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = AsWide(filters.c_str());
    dialog.lpstrFile = fileName;
    dialog.nMaxFile = kFileNameChars;
    dialog.Flags = OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST;
    if (!GetOpenFileNameW(&dialog)) return {};
    return AsU16(fileName);
}

std::u16string ChooseFileToOpen(HWND owner, const FileFilter& filter) {
    return g_chooser(owner, filter);
}

FileChooser SetFileChooser(FileChooser chooser) {
    const FileChooser before = g_chooser;
    g_chooser = chooser != nullptr ? chooser : ShowOpenFileDialog;
    return before;
}
