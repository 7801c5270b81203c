/*
 * Builds the printer's basic settings as two framed jobs and describes the page that edits them.
 * Baud rate, parity, font, density and characters per line travel as list indexes, so the order of
 * their choices is part of the command. A code page instead travels as the code stored beside its
 * name, which CodePageCode looks up. BaudEntryForPortRate turns a port's real speed into a list
 * index, and the two name functions supply the page with its code-page choices.
 */
#include "velkar/pages/basic.h"

#include <string>

#include "velkar/pages/config_frame.h"
#include "velkar/pages/list_index.h"

// The order is not ascending and must stay so: 460800 and 921600 are sent as 12 and 13, after
// 1500000 as 11. Inserting a rate in the middle would shift the number of each later one.
const char16_t* const kBaudEntries[kBaudEntryCount] = {
    u"4800",   u"9600",   u"19200",  u"38400",   u"57600",   u"115200", u"230400",
    u"256000", u"500000", u"750000", u"1125000", u"1500000", u"460800", u"921600",
};

// Display names are shown as they stand (their spelling included); codes 0B-0E unused.
const CodePageEntry kCodePages[kCodePageCount] = {
    {u"简体中文", 0xFF, "gbk"},
    {u"繁體中文", 0xFE, "big5"},
    {u"UTF - 8", 0xFD, "utf-8"},
    {u"SHIFT - JIS", 0xFC, "shift-jis"},
    {u"EUC - KR", 0xFB, "euc-kr"},
    {u"CP437[U.S.A., Standard Europe]", 0x00, "cp437"},
    {u"Katakana", 0x01, "katakana"},
    {u"CP850[Multilingual]", 0x02, "cp850"},
    {u"CP860[Portuguese]", 0x03, "cp860"},
    {u"CP863[Canadian - French]", 0x04, "cp863"},
    {u"CP865[Nordic]", 0x05, "cp865"},
    {u"WCP1251[Cyrillic]", 0x06, "cp1251"},
    {u"CP866 Cyrilliec #2", 0x07, "cp866"},
    {u"MIK[Cyrillic / Bulgarian]", 0x08, "mik"},
    {u"CP755[East Europe, Latvian 2]", 0x09, "cp755"},
    {u"Iran", 0x0A, "iran"},
    {u"CP862[Hebrew]", 0x0F, "cp862"},
    {u"WCP1252 Latin I", 0x10, "cp1252"},
    {u"WCP1253[Greek]", 0x11, "cp1253"},
    {u"CP852[Latina 2]", 0x12, "cp852"},
    {u"CP858 Multilingual Latin I + Euro)", 0x13, "cp858"},
    {u"Iran II", 0x14, "iran2"},
    {u"Latvian", 0x15, "latvian"},
    {u"CP864[Arabic]", 0x16, "cp864"},
    {u"ISO - 8859 - 1[West Europe]", 0x17, "iso-8859-1"},
    {u"CP737[Greek]", 0x18, "cp737"},
    {u"WCP1257[Baltic]", 0x19, "cp1257"},
    {u"Thai", 0x1A, "thai"},
    {u"CP720[Arabic]", 0x1B, "cp720"},
    {u"CP855", 0x1C, "cp855"},
    {u"CP857[Turkish]", 0x1D, "cp857"},
    {u"WCP1250[Central Eurpoe]", 0x1E, "cp1250"},
    {u"CP775", 0x1F, "cp775"},
    {u"WCP1254[Turkish]", 0x20, "cp1254"},
    {u"WCP1255[Hebrew]", 0x21, "cp1255"},
    {u"WCP1256[Arabic]", 0x22, "cp1256"},
    {u"WCP1258[Vietnam]", 0x23, "cp1258"},
    {u"ISO - 8859 - 2[Latin 2]", 0x24, "iso-8859-2"},
    {u"ISO - 8859 - 3[Latin 3]", 0x25, "iso-8859-3"},
    {u"ISO - 8859 - 4[Baltic]", 0x26, "iso-8859-4"},
    {u"ISO - 8859 - 5[Cyrillic]", 0x27, "iso-8859-5"},
    {u"ISO - 8859 - 6[Arabic]", 0x28, "iso-8859-6"},
    {u"ISO - 8859 - 7[Greek]", 0x29, "iso-8859-7"},
    {u"ISO - 8859 - 8[Hebrew]", 0x2A, "iso-8859-8"},
    {u"ISO - 8859 - 9[Turkish]", 0x2B, "iso-8859-9"},
    {u"ISO - 8859 - 15[Latin 3]", 0x2C, "iso-8859-15"},
    {u"Thai2", 0x2D, "thai2"},
    {u"CP856", 0x2E, "cp856"},
    {u"Cp874", 0x2F, "cp874"},
    {u"Other(Vietnam)", 0x30, "other-vietnam"},
};

// Compares as text because the list holds labels, not numbers. A rate of 115200 matches entry 5,
// while 0 or 14400 matches nothing and yields the default, entry 2.
int BaudEntryForPortRate(int32_t baudRate) {
    const std::u16string text = [&] {
        std::u16string s;
        // Decimal digits and a minus sign are ASCII, so widening each char gives the right UTF-16
        // unit.
        for (char c : std::to_string(baudRate)) s.push_back(static_cast<char16_t>(c));
        return s;
    }();
    for (int i = 0; i < kBaudEntryCount; ++i) {
        if (text == kBaudEntries[i]) return i;
    }
    return kDefaultBaudEntry;
}

// Walks kCodePages in the same order as CodePagePlainNames, so position i in both lists means the
// same entry. The page passes the two lists side by side and relies on that.
std::vector<std::string> CodePageNames() {
    std::vector<const char16_t*> names;
    // Only pointers to string literals are gathered here, to form the plain array that EntryNames
    // takes; the literals last for the whole run.
    for (const CodePageEntry& entry : kCodePages) names.push_back(entry.name);
    return EntryNames(names.data(), names.size());
}

std::vector<std::string> CodePagePlainNames() {
    std::vector<std::string> names;
    for (const CodePageEntry& entry : kCodePages) names.push_back(entry.plainName);
    return names;
}

uint8_t CodePageCode(int index) {
    // Index and code differ: entry 5, CP437, sends 00, while the default entry 2 sends FD. The
    // bounds step comes first so that a stray index such as 50 cannot read past the table.
    return kCodePages[ListIndex(index, kCodePageCount, kDefaultCodePageEntry)].code;
}

// The printer tells the settings apart by position alone, so the order of the bytes matters and
// differs from the order of fields on the page. The defaults give 1F 73 02 00 00 00 00 01 FD 00
// 00, followed by a second job with 1F 72 00. The characters-per-line byte is the choice's index,
// so 48 is sent as 0 and 40 as 1.
PageResult BuildBasicSettings(const BasicValues& v) {
    const ByteVec settings = {
        0x1F,
        0x73,
        static_cast<uint8_t>(v.baudRate),
        static_cast<uint8_t>(v.cutter ? 0 : 1),  // the device flags mean "not used"
        static_cast<uint8_t>(v.buzzer ? 0 : 1),
        static_cast<uint8_t>(v.drawer ? 0 : 1),
        static_cast<uint8_t>(v.charsPerLine),
        static_cast<uint8_t>(v.density),
        CodePageCode(v.codePage),
        static_cast<uint8_t>(v.parity),
        static_cast<uint8_t>(v.font),
    };
    // This flag is not inverted as the three device flags are: 1 turns reprinting on.
    const ByteVec reprint = {0x1F, 0x72, static_cast<uint8_t>(v.autoReprint ? 1 : 0)};
    // Each command gets a frame of its own, and the settings go ahead of the reprint flag.
    return SendJobs({FrameConfigPayload(settings), FrameConfigPayload(reprint)});
}

const PageDescription<BasicValues>& BasicPageDescription() {
    using V = BasicValues;
    // Built on the first call and kept, so the returned reference stays valid and the name lists
    // are converted just once.
    static const PageDescription<V> desc{
        "basic",
        "baud rate, code page, font, density and device flags (one Set)",
        {SetButton<V>(
            "set", "send the settings and the reprint flag",
            {ChoiceField("code-page", u"Language", "character code page", &V::codePage,
                         CodePageNames(), CodePagePlainNames()),
             ChoiceField("baud", u"Baudrate", "serial speed the printer uses", &V::baudRate,
                         EntryNames(kBaudEntries)),
             ChoiceField("parity", u"Parity", "serial parity", &V::parity, {"none", "odd", "even"}),
             ChoiceField("font", u"FontType", "character font", &V::font, {"a", "b"}),
             ChoiceField("density", u"Density", "print density", &V::density,
                         {"light", "normal", "dark"}),
             ChoiceField("chars-per-line", u"CharsPerLine", "characters per line", &V::charsPerLine,
                         {"48", "40"}),
             FlagField("auto-reprint", u"AutoReprint", "reprint the last receipt automatically",
                       &V::autoReprint),
             FlagField("buzzer", u"Buzzer", "buzzer used", &V::buzzer),
             FlagField("drawer", u"Drawer", "cash drawer used", &V::drawer),
             FlagField("cutter", u"Cutter", "cutter used", &V::cutter)},
            BuildBasicSettings, true)}};
    return desc;
}
