/*
 * Connects to the CUPS server for one operation, reports libcups' last status as a failure code
 * and builds queue URIs on localhost. libcups keeps that status per thread, so CupsFailureCode
 * must be called before another request replaces it.
 */
#include "velkar/ports/cups_posix.h"

#include <errno.h>

#include "velkar/shell/debug_log.h"

namespace {

constexpr int kConnectLimitMs = 30000;

}  // namespace

CupsConnection::CupsConnection() {
    http_ = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                         kConnectLimitMs, nullptr);
    if (http_ == nullptr) DebugLog("Print system unreachable at %s. errno:%d", cupsServer(), errno);
}

CupsConnection::~CupsConnection() {
    if (http_ != nullptr) httpClose(http_);
}

uint32_t CupsFailureCode() {
    const ipp_status_t status = cupsLastError();
    // A success status, such as IPP_STATUS_OK with value 0, is turned into
    // IPP_STATUS_ERROR_INTERNAL.
    return status > IPP_STATUS_OK_EVENTS_COMPLETE
               ? static_cast<uint32_t>(status)
               : static_cast<uint32_t>(IPP_STATUS_ERROR_INTERNAL);
}

std::string CupsQueueUri(const std::string& queueName) {
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(),
                     "/printers/%s", queueName.c_str());
    return uri;
}
