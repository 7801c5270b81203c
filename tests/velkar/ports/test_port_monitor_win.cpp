// A print port monitor for the print-queue tests: it owns port "VLKTEST:" and answers the
// "GetPort" data exchange with a network printer at 127.0.0.1 whose TCP port is left 0, the
// way a printer driver's monitor describes its port. Wine's spooler runs monitors inside the
// calling process and loads them from the path registered under the Monitors key, so the
// tests register this DLL where it was built. It refuses a call that is not shaped as the
// spooler documents it, so that a wrong call shows as an unanswered "GetPort".
#include "velkar/shell/windows_headers_win.h"
#include <winsplp.h>

#include <string>

#include "velkar/ports/port_record.h"

namespace {

constexpr wchar_t kPortName[] = L"VLKTEST:";

struct XcvHandle {
    std::wstring object;
};

WINBOOL WINAPI OpenXcv(HANDLE, LPCWSTR object, ACCESS_MASK access, PHANDLE xcv) {
    if ((access & SERVER_ACCESS_ADMINISTER) == 0) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    *xcv = new XcvHandle{object != nullptr ? object : L""};
    return TRUE;
}

DWORD WINAPI ExchangeXcvData(HANDLE xcv, LPCWSTR command, PBYTE input, DWORD inputSize,
                             PBYTE output, DWORD outputSize, PDWORD outputNeeded) {
    const std::wstring& object = static_cast<XcvHandle*>(xcv)->object;
    if (command == nullptr || std::wstring(command) != L"GetPort") return ERROR_INVALID_FUNCTION;
    if (object != kPortName) return ERROR_INVALID_PARAMETER;
    // The port name with its terminating zero, nothing more.
    const DWORD nameSize = static_cast<DWORD>((object.size() + 1) * sizeof(wchar_t));
    if (input == nullptr || inputSize != nameSize ||
        std::wstring(reinterpret_cast<const wchar_t*>(input)) != object)
        return ERROR_INVALID_PARAMETER;
    *outputNeeded = kPortRecordSize;
    if (output == nullptr || outputSize < kPortRecordSize) return ERROR_INSUFFICIENT_BUFFER;
    PortRecord answer;
    answer.kind = ETH;
    answer.hostAddress = u"127.0.0.1";
    answer.tcpPort = 0;
    uint8_t wire[kPortRecordSize];
    SerializePortRecord(answer, wire);
    CopyMemory(output, wire, sizeof wire);
    return ERROR_SUCCESS;
}

WINBOOL WINAPI CloseXcv(HANDLE xcv) {
    delete static_cast<XcvHandle*>(xcv);
    return TRUE;
}

MONITOR2 monitor = {};

}  // namespace

extern "C" __declspec(dllexport) LPMONITOR2 WINAPI
    InitializePrintMonitor2(PMONITORINIT, PHANDLE handle) {
    monitor.cbSize = sizeof monitor;
    monitor.pfnXcvOpenPort = OpenXcv;
    monitor.pfnXcvDataPort = ExchangeXcvData;
    monitor.pfnXcvClosePort = CloseXcv;
    *handle = &monitor;
    return &monitor;
}
