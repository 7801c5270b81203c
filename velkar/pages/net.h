// Network-interface page: which interface carries the network service (optionally with
// fixed addresses), and the printer's network name.
#pragma once
#include <string>

#include "velkar/pages/page_description.h"
#include "velkar/pages/page_result.h"

struct NetValues {
    int interfaceType = 0;  // "Ethernet", "WIFI"
    bool fixedAddress = false;
    std::u16string address = u"192.168.1.87";
    std::u16string mask = u"255.255.255.0";
    std::u16string gateway = u"192.168.1.1";
    std::u16string mainDns = u"114.114.114.114";
    std::u16string secondDns = u"8.8.8.8";
    std::u16string name = u"Printer";
};

// 1F 49, type, fixed flag [, five addresses], framed. With fixed addresses any field
// that does not parse refuses the whole command with "Invalid IP Address".
PageResult BuildNetInterface(const NetValues& v);
// 1F 4E, the name in the system code page (at most 127 bytes), 00; framed.
PageResult BuildNetName(const NetValues& v);

// The page described once: its fields and buttons.
const PageDescription<NetValues>& NetPageDescription();
