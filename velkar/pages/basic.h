// Basic page: baud rate, code page, font, density and the device flags, sent as the
// 1F 73 settings command and the 1F 72 reprint command on one press.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "velkar/pages/page_description.h"
#include "velkar/pages/page_result.h"

struct CodePageEntry {
    const char16_t* name;
    uint8_t code;
    // What a script types: lower-case ASCII, the usual name of the encoding where it has one
    // (the list's names have CJK, blanks and typos).
    const char* plainName;
};

constexpr int kBaudEntryCount = 14;
constexpr int kCodePageCount = 50;
constexpr int kDefaultBaudEntry = 2;      // "19200"
constexpr int kDefaultCodePageEntry = 2;  // "UTF - 8"

// Baud-rate list in the order the printer numbers them (the command sends the index).
extern const char16_t* const kBaudEntries[kBaudEntryCount];
extern const CodePageEntry kCodePages[kCodePageCount];

// The baud entry preselected for a port running at `baudRate` (0 or any rate not in
// the list: "19200").
int BaudEntryForPortRate(int32_t baudRate);

// The code-page entries as choice names, in list order, and their plain names.
std::vector<std::string> CodePageNames();
std::vector<std::string> CodePagePlainNames();

// Code sent for a code-page list entry; an index outside the list sends the default's.
uint8_t CodePageCode(int index);

struct BasicValues {
    int codePage = kDefaultCodePageEntry;
    int baudRate = kDefaultBaudEntry;
    int parity = 0;        // NONE, ODD, EVEN
    int font = 0;          // FONT-A, FONT-B
    int density = 1;       // Light, Normal, Dark
    int charsPerLine = 0;  // 48, 40
    bool autoReprint = false;
    bool buzzer = true;
    bool drawer = true;
    bool cutter = true;
};

// Two jobs: the framed settings command, then the framed reprint command.
PageResult BuildBasicSettings(const BasicValues& v);

// The page described once: its fields and buttons.
const PageDescription<BasicValues>& BasicPageDescription();
