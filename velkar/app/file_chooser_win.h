// The system's open-file dialog, behind one replaceable step: a page asks for a file and gets
// a path back, and a test can answer in the dialog's place.
#pragma once
#include "velkar/shell/windows_headers_win.h"

#include <string>

// One filter entry of the dialog: the text shown and the pattern it stands for.
struct FileFilter {
    const char16_t* text;     // "Firmware(.bin)"
    const char16_t* pattern;  // "*.bin"
};

// Shows the open-file dialog owned by `owner` with the one filter; the path and the file must
// exist. The chosen full path, or an empty text when the user cancels.
std::u16string ShowOpenFileDialog(HWND owner, const FileFilter& filter);

using FileChooser = std::u16string (*)(HWND owner, const FileFilter& filter);

// Asks the current chooser (the open-file dialog unless replaced) for a file.
std::u16string ChooseFileToOpen(HWND owner, const FileFilter& filter);
// Puts `chooser` in the dialog's place (nullptr puts the dialog back); returns the one before.
FileChooser SetFileChooser(FileChooser chooser);
