// The print system's scheduler (cupsd) as the spooler of the print-queue path: one
// connection per operation, to the server libcups names (CUPS_SERVER, client.conf or the
// local default).
#pragma once
#include <cups/cups.h>

#include <string>

class CupsConnection {
public:
    CupsConnection();
    ~CupsConnection();
    CupsConnection(const CupsConnection&) = delete;
    CupsConnection& operator=(const CupsConnection&) = delete;
    explicit operator bool() const { return http_ != nullptr; }
    http_t* get() const { return http_; }

private:
    http_t* http_ = nullptr;
};

// Frees an IPP response when it goes.
class IppResponse {
public:
    explicit IppResponse(ipp_t* ipp) : ipp_(ipp) {}
    ~IppResponse() { ippDelete(ipp_); }
    IppResponse(const IppResponse&) = delete;
    IppResponse& operator=(const IppResponse&) = delete;
    ipp_t* get() const { return ipp_; }

private:
    ipp_t* ipp_;
};

// The IPP status of the last request as an error code: never a success code, so that a
// failure that left none still reads as one.
uint32_t CupsFailureCode();

// "ipp://localhost/printers/NAME", the name escaped.
std::string CupsQueueUri(const std::string& queueName);
