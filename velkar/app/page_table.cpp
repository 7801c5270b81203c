/*
 * Holds the fixed table of pages and translates between tab positions, which skip hidden pages,
 * and table positions, which do not. Flags are indexed by table position throughout.
 */
#include "velkar/app/page_table.h"

#include "velkar/resources/resource.h"

// The rows must stay in the order of PagePosition, whose values index this table.
const std::array<PageInfo, kPageCount> kPageInfo = {{
    {IDD_BASIC, u"Base", 1},
    {IDD_ETHERNET, u"Ethernet", 1},
    {IDD_WIFI, u"Wifi", 1},
    {IDD_NET, u"Net", 1},
    {IDD_BLUETOOTH, u"Bluetooth", 1},
    {IDD_BLACKMARK, u"BlackMark", 1},
    {IDD_DOWNLOAD, u"Download", 1},
    {IDD_HARDWARE, u"Hardware", 1},
    {IDD_AIRSERIAL, u"AirSerial", 1},
    {IDD_FLASH, u"Flash", 0},
    {IDD_VTB, u"VTB", 1},
    {IDD_MQTT, u"MQTT", 1},
    {IDD_GPRS, u"GPRS", 1},
    {IDD_LABEL, u"Label", 1},
    {IDD_CUTTER, u"Cutter", 1},
    {IDD_USB, u"USB", 1},
    {IDD_R917, u"R917", 1},
}};

PageFlags DefaultPageFlags() {
    PageFlags flags{};
    for (int i = 0; i < kPageCount; ++i) flags[i] = kPageInfo[i].visibleByDefault;
    return flags;
}

int VisiblePageAt(const PageFlags& visible, int position) {
    if (position < 0) return -1;
    for (int i = 0; i < kPageCount; ++i) {
        if (visible[i] == 0) continue;
        // With the default flags, position 9 is counted down to 0 by entries 0 to 8, the hidden
        // Flash entry 9 is skipped, and entry 10 is returned.
        if (position-- == 0) return i;
    }
    return -1;
}

int VisiblePageCount(const PageFlags& visible) {
    int count = 0;
    for (int32_t flag : visible) count += flag != 0;
    return count;
}
