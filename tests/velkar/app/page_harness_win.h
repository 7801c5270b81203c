// Builds velkar's real dialogs in the test process and drives them as a user would: texts,
// list choices and check marks set through window messages, buttons pressed, and the bytes
// that reach a loopback listener collected per write job.
#pragma once
#include "velkar/shell/windows_headers_win.h"

#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "velkar/pages/page_result.h"

class PageHarness {
public:
    // Installs the window channel, makes a hidden host window the status window and starts
    // the worker.
    PageHarness();
    ~PageHarness();

    HWND Host() const { return host_; }
    // A page made by its create function, as a child of the host.
    HWND Create(HWND (*create)(HWND parent));

    // Presses `button` with the chosen port on a loopback listener that takes `jobs` write
    // jobs; returns once every job queued by the press has ended, with each job's bytes.
    std::vector<ByteVec> Press(HWND page, int button, size_t jobs);

    // Status texts (without their timestamps) and message box texts since the last call.
    std::vector<std::u16string> TakeStatusTexts();
    std::vector<std::u16string> TakeMessageBoxes();

    // Runs the messages waiting for this thread.
    static void Pump();

private:
    void StartWorker();
    void WaitForWorker();

    HWND host_ = nullptr;
    std::thread worker_;
};

// Control edits that notify the page as the user's edit would.
void TypeText(HWND page, int id, const std::u16string& text);
void ChooseIndex(HWND page, int id, int index);
void SetCheck(HWND page, int id, bool checked);
std::u16string ControlText(HWND page, int id);
// Every entry of combo box `id`, in list order.
std::vector<std::u16string> ComboTexts(HWND page, int id);
int ChosenIndex(HWND page, int id);

// Hex dump for failure messages.
std::string Hex(const ByteVec& bytes);

// Presses `button` on `page` and expects the jobs written to be `expected`'s jobs, byte for
// byte; `expected` must be a result the builder accepted. `name` labels the failures.
void ExpectPressSends(PageHarness& harness, HWND page, int button, const PageResult& expected,
                      const std::string& name);
// Checks `id` in the radio group first..last and notifies the page.
void ChooseRadio(HWND page, int first, int last, int id);

// Shows `window` on top, lets it paint, and writes what the screen shows of it as a 24-bit
// BMP (convert to PNG outside). False when the capture fails.
bool SaveWindowImage(HWND window, const std::wstring& bmpPath);

// Types the four parts of `dotted` into an IP-address control's own fields, as a user's
// typing would fill them ("" leaves a field blank).
void TypeAddress(HWND page, int id, const std::u16string& dotted);
// The text of the tooltip attached to control `id` of `page`; empty when it has none.
std::u16string ToolTipText(HWND page, int id);

// SaveWindowImage into the folder named by VELKAR_PAGE_IMAGES, when that is set; otherwise
// nothing (the images are for a person to look at, not for the test to compare).
void SavePageImageIfAsked(HWND page, const std::wstring& name);
