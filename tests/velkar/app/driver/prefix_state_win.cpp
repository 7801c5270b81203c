/*
 * Adds and deletes spooler queues and changes the LogPixels value in the registry. What has to be
 * undone later is found from marks that outlive the process: RestorePrefix knows test queues by
 * the start of their name, and the old DPI by a copy under a separate registry key. TestQueues and
 * ScreenDpi undo their own changes in their destructors, the latter through the same RestoreDpi.
 */
#include "velkar/shell/windows_headers_win.h"

#include "prefix_state_win.h"

namespace drive {

namespace {

constexpr wchar_t kQueuePrefix[] = L"velkar-test-";
constexpr wchar_t kDriverName[] = L"Velkar Test Driver";
constexpr wchar_t kWineDriverFile[] = L"C:\\windows\\system32\\wineps.drv";
constexpr wchar_t kDesktopKey[] = L"Control Panel\\Desktop";
constexpr wchar_t kDpiValue[] = L"LogPixels";
// Where the DPI to put back is kept while a run has changed it.
constexpr wchar_t kSavedKey[] = L"Software\\Velkar Driver Test";

// Deleting needs administrative access, hence the explicit access request. DeletePrinter leaves
// the handle open, so it is closed separately; a queue that cannot be opened is skipped.
void DeleteQueue(const std::wstring& name) {
    HANDLE printer = nullptr;
    PRINTER_DEFAULTSW access = {nullptr, nullptr, PRINTER_ALL_ACCESS};
    if (!OpenPrinterW(const_cast<wchar_t*>(name.c_str()), &printer, &access)) return;
    DeletePrinter(printer);
    ClosePrinter(printer);
}

bool InstallDriver() {
    DRIVER_INFO_3W driver = {};
    driver.cVersion = 3;
    driver.pName = const_cast<wchar_t*>(kDriverName);
    driver.pDriverPath = const_cast<wchar_t*>(kWineDriverFile);
    driver.pDataFile = const_cast<wchar_t*>(kWineDriverFile);
    driver.pConfigFile = const_cast<wchar_t*>(kWineDriverFile);
    return AddPrinterDriverExW(nullptr, 3, reinterpret_cast<BYTE*>(&driver), APD_COPY_NEW_FILES) !=
           FALSE;
}

void RemoveDriver() { DeletePrinterDriverW(nullptr, nullptr, const_cast<wchar_t*>(kDriverName)); }

bool ReadDword(HKEY root, const wchar_t* key, const wchar_t* value, DWORD* out) {
    DWORD size = sizeof *out;
    return RegGetValueW(root, key, value, RRF_RT_REG_DWORD, nullptr, out, &size) == ERROR_SUCCESS;
}

void WriteDword(HKEY root, const wchar_t* key, const wchar_t* value, DWORD data) {
    RegSetKeyValueW(root, key, value, REG_DWORD, &data, sizeof data);
}

void RestoreDpi() {
    DWORD saved = 0;
    if (!ReadDword(HKEY_CURRENT_USER, kSavedKey, kDpiValue, &saved)) return;
    // The value goes back before its copy is deleted: a stop between the two steps leaves the
    // copy, and the next restore repeats the write.
    WriteDword(HKEY_CURRENT_USER, kDesktopKey, kDpiValue, saved);
    RegDeleteTreeW(HKEY_CURRENT_USER, kSavedKey);
}

}  // namespace

std::vector<std::wstring> LocalQueueNames() {
    DWORD needed = 0;
    DWORD count = 0;
    // With no buffer this call only reports the bytes needed; zero means there is nothing to list.
    EnumPrintersW(PRINTER_ENUM_LOCAL, nullptr, 4, nullptr, 0, &needed, &count);
    std::vector<BYTE> buffer(needed);
    std::vector<std::wstring> names;
    if (needed == 0 ||
        !EnumPrintersW(PRINTER_ENUM_LOCAL, nullptr, 4, buffer.data(), needed, &needed, &count))
        return names;
    // The name pointers lead into the buffer, so each name is copied before the buffer goes.
    const auto* info = reinterpret_cast<const PRINTER_INFO_4W*>(buffer.data());
    for (DWORD i = 0; i < count; ++i) names.emplace_back(info[i].pPrinterName);
    return names;
}

TestQueues::TestQueues(std::initializer_list<Queue> queues) {
    made_ = InstallDriver();
    for (const Queue& queue : queues) {
        PRINTER_INFO_2W info = {};
        info.pPrinterName = const_cast<wchar_t*>(queue.name.c_str());
        info.pPortName = const_cast<wchar_t*>(queue.port.c_str());
        info.pDriverName = const_cast<wchar_t*>(kDriverName);
        info.pPrintProcessor = const_cast<wchar_t*>(L"WinPrint");
        info.pDatatype = const_cast<wchar_t*>(L"RAW");
        // After one failure made_ stays false and later queues are not tried; those already added
        // remain in printers_ for the destructor.
        HANDLE printer = made_ ? AddPrinterW(nullptr, 2, reinterpret_cast<BYTE*>(&info)) : nullptr;
        if (printer == nullptr) made_ = false;
        if (printer != nullptr) printers_.push_back(printer);
    }
}

TestQueues::~TestQueues() {
    for (HANDLE printer : printers_) {
        DeletePrinter(printer);
        ClosePrinter(printer);
    }
    // The spooler refuses to delete a driver that a queue still uses, so the queues go first.
    RemoveDriver();
}

ScreenDpi::ScreenDpi(DWORD dpi) {
    DWORD previous = 0;
    DWORD saved = 0;
    // Keep the first value seen: a run that died left the original behind in the saved key.
    if (!ReadDword(HKEY_CURRENT_USER, kSavedKey, kDpiValue, &saved) &&
        ReadDword(HKEY_CURRENT_USER, kDesktopKey, kDpiValue, &previous))
        WriteDword(HKEY_CURRENT_USER, kSavedKey, kDpiValue, previous);
    WriteDword(HKEY_CURRENT_USER, kDesktopKey, kDpiValue, dpi);
}

ScreenDpi::~ScreenDpi() { RestoreDpi(); }

void RestorePrefix() {
    for (const std::wstring& name : LocalQueueNames()) {
        // Only the start of the name counts: "velkar-test-a" gives 0 and is deleted,
        // "my-velkar-test-a" gives npos and stays.
        if (name.rfind(kQueuePrefix, 0) == 0) DeleteQueue(name);
    }
    RemoveDriver();
    RestoreDpi();
}

}  // namespace drive
