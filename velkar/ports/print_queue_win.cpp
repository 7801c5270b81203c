// The spooler calls of the print-queue path: queue status, the port monitor's "GetPort"
// data exchange and RAW documents.
#include "velkar/shell/windows_headers_win.h"

#include <string>
#include <vector>

#include "velkar/ports/print_queue.h"
#include "velkar/shell/debug_log.h"
#include "velkar/shell/text_utf.h"

namespace {

// OpenPrinterW takes a name of this form, such as ", XcvPort COM1:", as a request for a
// data-exchange handle to the port's monitor; the leading comma is part of the syntax.
constexpr wchar_t kXcvPortPrefix[] = L", XcvPort ";
constexpr wchar_t kGetPortCommand[] = L"GetPort";
constexpr wchar_t kDocumentName[] = L"My Document";
constexpr wchar_t kRawDataType[] = L"RAW";

// Closes the printer handle it was given when it goes.
class PrinterHandle {
public:
    PrinterHandle() = default;
    // A copy would close the same handle a second time.
    PrinterHandle(const PrinterHandle&) = delete;
    PrinterHandle& operator=(const PrinterHandle&) = delete;
    ~PrinterHandle() {
        if (handle_ != nullptr) ClosePrinter(handle_);
    }
    // Opens a queue (or a data-exchange name) with `defaults`, nullptr for default access.
    bool Open(const std::wstring& name, PRINTER_DEFAULTSW* defaults) {
        // Meant for one call per object: a second one would overwrite handle_ without closing the
        // first handle.
        return OpenPrinterW(const_cast<wchar_t*>(name.c_str()), &handle_, defaults) != FALSE;
    }
    HANDLE get() const { return handle_; }

private:
    HANDLE handle_ = nullptr;
};

// wchar_t has 16 bits on Windows, so the units carry over one to one. The copy also supplies the
// NUL that a string_view need not have.
std::wstring Wide(std::u16string_view text) { return std::wstring(text.begin(), text.end()); }

// The last error of a failed call; a failure that left none still must not read as success.
DWORD FailureCode() {
    DWORD error = GetLastError();
    return error != ERROR_SUCCESS ? error : ERROR_WRITE_FAULT;
}

}  // namespace

bool GetQueueStatus(std::u16string_view queueName, uint32_t* status, uint32_t* jobs) {
    *status = 0;
    *jobs = 0;
    PrinterHandle queue;
    if (!queue.Open(Wide(queueName), nullptr)) {
        *status = GetLastError();
        return false;
    }
    DWORD needed = 0;
    // Meant to fail: with no buffer it only reports the size needed.
    GetPrinterW(queue.get(), 2, nullptr, 0, &needed);
    // A size below the fixed structure means that the size query itself failed, for instance with
    // `needed` still 0. The caller then gets false with status and jobs both 0.
    if (needed < sizeof(PRINTER_INFO_2W)) return false;
    std::vector<uint8_t> buffer(needed);
    if (!GetPrinterW(queue.get(), 2, buffer.data(), needed, &needed)) return false;
    const auto* info = reinterpret_cast<const PRINTER_INFO_2W*>(buffer.data());
    *status = info->Status;
    *jobs = info->cJobs;
    return true;
}

QueueFault QueueFaultOf(bool statusRead, uint32_t statusOrError) {
    if (!statusRead) {
        switch (statusOrError) {
            case RPC_S_SERVER_UNAVAILABLE:  // the spooler service is not running
                return QueueFault::Unreachable;
            case ERROR_INVALID_PRINTER_NAME:
                return QueueFault::Missing;
            default:
                return QueueFault::Unreadable;
        }
    }
    // The order decides when several bits are set: a queue that is both paused and offline (0x81)
    // counts as Stopped. Any other bit falls through to Error.
    if (statusOrError & PRINTER_STATUS_PAUSED) return QueueFault::Stopped;
    if (statusOrError & PRINTER_STATUS_OFFLINE) return QueueFault::Offline;
    return QueueFault::Error;
}

bool GetMonitorPortRecord(std::u16string_view portName, PortRecord* record) {
    // The data-exchange handle is opened with administer access. An account without that right
    // fails at Open, and SendToDriverQueuePort then uses the spooler.
    PRINTER_DEFAULTSW access = {nullptr, nullptr, SERVER_ACCESS_ADMINISTER};
    PrinterHandle xcv;
    if (!xcv.Open(kXcvPortPrefix + Wide(portName), &access)) return false;
    std::wstring input = Wide(portName);
    // Zeroed because the whole array is parsed afterwards: what the monitor leaves unfilled reads
    // as 0 or as an empty text.
    uint8_t answer[kPortRecordSize] = {};
    DWORD answered = 0, status = 0;
    // Two results count here: the return value tells whether the exchange took place, `status`
    // what the monitor answered. The input size includes the NUL, so "COM1:" is sent as 6 units,
    // 12 bytes.
    if (!XcvDataW(xcv.get(), kGetPortCommand,
                  reinterpret_cast<BYTE*>(const_cast<wchar_t*>(input.c_str())),
                  static_cast<DWORD>((input.size() + 1) * sizeof(wchar_t)), answer, sizeof answer,
                  &answered, &status) ||
        status != ERROR_SUCCESS)
        return false;
    return PortRecordFromMonitorAnswer(answer, sizeof answer, record);
}

// The calls nest as document, page, writes, end of page, end of document. Once the page has
// started, both end calls run even after a failed write, and the first error is the one kept.
RawDocumentResult PrintRawDocument(std::u16string_view queueName, const uint8_t* bytes,
                                   uint32_t length) {
    RawDocumentResult result;
    PrinterHandle queue;
    if (!queue.Open(Wide(queueName), nullptr)) {
        result.error = FailureCode();
        return result;
    }
    DOC_INFO_1W document = {const_cast<wchar_t*>(kDocumentName), nullptr,
                            const_cast<wchar_t*>(kRawDataType)};
    if (StartDocPrinterW(queue.get(), 1, reinterpret_cast<BYTE*>(&document)) == 0) {
        result.error = FailureCode();
        return result;
    }
    result.started = true;
    if (!StartPagePrinter(queue.get())) {
        // Read before EndDocPrinter, which may replace the last error; that call then ends the
        // document already started.
        result.error = FailureCode();
        EndDocPrinter(queue.get());
        return result;
    }
    // The spooler may take fewer bytes than offered; the rest goes in the next call.
    uint32_t accepted = 0;
    // If 65536 of 100000 bytes are taken, the next call offers the remaining 34464 from offset
    // 65536. With a length of 0 the loop is skipped and an empty document is sent.
    while (accepted < length) {
        DWORD taken = 0;
        if (!WritePrinter(queue.get(), const_cast<uint8_t*>(bytes + accepted), length - accepted,
                          &taken)) {
            result.error = FailureCode();
            break;
        }
        // Success without progress would repeat forever, so it is turned into a write error.
        if (taken == 0) {
            result.error = ERROR_WRITE_FAULT;
            break;
        }
        accepted += taken;
    }
    // The end call stands on the left of && so that it runs whatever `error` holds; the right side
    // keeps an earlier error from being overwritten.
    if (!EndPagePrinter(queue.get()) && result.error == 0) result.error = FailureCode();
    if (!EndDocPrinter(queue.get()) && result.error == 0) result.error = FailureCode();
    // A partial count is not passed on, so `written` stays 0 after any failure.
    if (result.error == 0) result.written = accepted;
    return result;
}

std::u16string SystemMessageText(uint32_t error) {
    wchar_t* text = nullptr;
    // With ALLOCATE_BUFFER the system allocates the text, so the address of the pointer is passed
    // in the buffer's place and LocalFree must release it. IGNORE_INSERTS leaves placeholders such
    // as %1 as they are, since no arguments are given for them.
    DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT),
        reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::u16string message;
    if (length > 0 && text != nullptr) message.assign(AsU16(text), length);
    if (text != nullptr) LocalFree(text);
    // System messages usually end in a line break, which would split the status line: "Access is
    // denied.\r\n" becomes "Access is denied."
    while (!message.empty() &&
           (message.back() == u'\r' || message.back() == u'\n' || message.back() == u' '))
        message.pop_back();
    return message;
}

bool HasSpooler() { return true; }
