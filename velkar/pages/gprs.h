// GPRS page: the server the modem connects to, and the access point name with its user
// name and password.
#pragma once
#include <string>

#include "velkar/pages/page_description.h"
#include "velkar/pages/page_result.h"

// A documentation-range placeholder (TEST-NET-3): the user enters their own server, and a
// printer left at the default reaches no one.
inline constexpr char16_t kGprsDefaultServer[] = u"203.0.113.10";

struct GprsValues {
    std::u16string server = kGprsDefaultServer;  // dotted text, sent as text
    std::u16string port = u"9300";
    std::u16string apnName = u"CMNET";
    std::u16string apnUser{};
    std::u16string apnPassword{};
};

// 1F 73, port little-endian, server text, 00 (unframed).
PageResult BuildGprsServer(const GprsValues& v);
// 1F 28 67, count, 4E / 55 / 50, text (no terminator, no check byte).
PageResult BuildGprsApnName(const GprsValues& v);
PageResult BuildGprsApnUser(const GprsValues& v);
PageResult BuildGprsApnPassword(const GprsValues& v);

// The page described once: its fields and buttons.
const PageDescription<GprsValues>& GprsPageDescription();
