// Steps the driver tests share: the port dialog's texts, a network choice, opening the
// settings window, answering a message box.
#pragma once
#include "velkar/shell/windows_headers_win.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "velkar_process_win.h"

namespace drive {

// Checks every text the port dialog takes from the language table.
void ExpectPortTexts(HWND dialog, int32_t language);

// The checked radio buttons of the port kind group, in ID order.
std::vector<int> CheckedKinds(HWND dialog);

// Chooses the network kind with this address and TCP port text.
void ChooseNetwork(HWND dialog, const std::wstring& address, const std::wstring& tcpPort = L"");

// Presses OK with a network address and returns the settings window (nullptr if none came).
HWND OpenSettingsOverNetwork(VelkarProcess& velkar, HWND dialog);

// Waits for the "WARNING" box, reads its text, presses its OK button and waits until it has
// gone; the text, or "(no box)".
std::wstring AnswerWarning(VelkarProcess& velkar);

// Tab texts of the pages at these table positions, in the language given.
std::vector<std::wstring> TabTextsOf(const std::vector<int>& positions, int32_t language);
// Table positions of the pages shown by default (all but Flash).
std::vector<int> DefaultPositions();

// Waits until the window's status line is a "Complete!" line other than `before`; the line.
std::wstring AwaitComplete(HWND window, const std::wstring& before = L"");

// The file that the far side of Wine's COM1 is captured into, as a Windows path; empty when
// the runner could not confirm COM1 as its pty.
std::wstring Com1CapturePath();
std::vector<uint8_t> ReadFileBytes(const std::wstring& path);

}  // namespace drive
