// The settings window's seventeen pages in tab order: dialog, tab text key, default
// visibility. The windows themselves live in the Win32 settings window.
#pragma once
#include <array>
#include <cstdint>

constexpr int kPageCount = 17;

struct PageInfo {
    int dialogId;
    const char16_t* tabKey;
    int32_t visibleByDefault;
};

// Table positions, in tab order.
enum PagePosition : int {
    kPageBase,
    kPageEthernet,
    kPageWifi,
    kPageNet,
    kPageBluetooth,
    kPageBlackMark,
    kPageDownload,
    kPageHardware,
    kPageAirSerial,
    kPageFlash,
    kPageVtb,
    kPageMqtt,
    kPageGprs,
    kPageLabel,
    kPageCutter,
    kPageUsb,
    kPageR917,
};

extern const std::array<PageInfo, kPageCount> kPageInfo;

// Visible flags of the 17 entries: an entry is visible when its flag is not 0.
using PageFlags = std::array<int32_t, kPageCount>;
PageFlags DefaultPageFlags();

// Table position of the position-th visible entry (counting from 0), or -1 when there are
// not that many visible entries.
int VisiblePageAt(const PageFlags& visible, int position);
// Number of visible entries.
int VisiblePageCount(const PageFlags& visible);
