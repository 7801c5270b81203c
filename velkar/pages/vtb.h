// VTB page: basic, Bluetooth and factory settings of one family of portable printers,
// each sent in a frame of BuildVtbFrame.
#pragma once
#include <cstdint>
#include <string>

#include "velkar/pages/basic.h"
#include "velkar/pages/page_description.h"
#include "velkar/pages/page_result.h"

constexpr uint16_t kVtbBasicCommand = 0x60;
constexpr uint16_t kVtbBluetoothCommand = 0x61;
constexpr uint16_t kVtbFactoryCommand = 0x64;

constexpr int kVtbDensityCount = 3;
extern const char16_t* const kVtbDensities[kVtbDensityCount];
constexpr int kVtbFontCount = 4;
extern const char16_t* const kVtbFonts[kVtbFontCount];
constexpr int kVtbLineFeedCount = 2;
extern const char16_t* const kVtbLineFeeds[kVtbLineFeedCount];

// Pre-filled fields the user replaces; the PIN is a setting, not a built-in secret.
inline constexpr char16_t kVtbDefaultBtPassword[] = u"0000";
inline constexpr char16_t kVtbDefaultDeviceNo[] = u"0000";

// Code-page entry preselected for the interface language: "CP437" in English,
// simplified Chinese in Chinese.
int VtbDefaultCodePageEntry(int32_t language);

struct VtbValues {
    int baudRate = kDefaultBaudEntry;  // entry of the Basic page's baud list
    int codePage = 5;                  // entry of the Basic page's code-page table
    int density = 1;                   // NORMAL
    int font = 0;
    int lineFeed = 0;                // LF
    std::u16string idleTime = u"0";  // seconds
    std::u16string powerOffTime = u"0";
    std::u16string maxFeed = u"200";  // millimetres
    std::u16string pageLength = u"200";
    std::u16string btName = u"Printer";
    std::u16string btPassword = kVtbDefaultBtPassword;
    std::u16string deviceName = u"Printer";
    std::u16string deviceNo = kVtbDefaultDeviceNo;
};

// Command 96: baud (32-bit big-endian), code, density, font, line feed, then idle,
// power-off, maximum feed and page length (16-bit little-endian each).
PageResult BuildVtbBasic(const VtbValues& v);
// Command 97: name, 00, password, 00.
PageResult BuildVtbBluetooth(const VtbValues& v);
// Command 100: name, 00, serial, 00; or the name and six 00 bytes without a serial.
PageResult BuildVtbFactory(const VtbValues& v);

// The page described once: its fields and buttons.
const PageDescription<VtbValues>& VtbPageDescription();
