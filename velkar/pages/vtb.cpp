/*
 * Builds the data for three groups of printer settings and wraps each with VtbFrame, then sends it
 * raw rather than through the configuration frame. Most list choices travel as their index, while
 * the baud rate and code page are looked up first. The page description ties each button to the
 * fields its builder reads.
 */
#include "velkar/pages/vtb.h"

#include "velkar/pages/byte_fields.h"
#include "velkar/pages/list_index.h"
#include "velkar/pages/text_rules.h"
#include "velkar/pages/vtb_frame.h"
#include "velkar/shell/lang_table.h"

// The position in each of these lists is the byte sent for the choice, so reordering or inserting
// entries changes what the printer receives.
const char16_t* const kVtbDensities[kVtbDensityCount] = {u"LOW", u"NORMAL", u"DARK"};
const char16_t* const kVtbFonts[kVtbFontCount] = {u"A 12x24", u"B  9x24", u"C  9x17", u"D  8x16"};
const char16_t* const kVtbLineFeeds[kVtbLineFeedCount] = {u"LF(0x0A)", u"CR(0x0D)"};

namespace {

void PutNumberLE16(ByteVec& out, const std::u16string& text) {
    // The cast keeps the low 16 bits: "200" is written as C8 00, and "65537" as 01 00.
    PutLE16(out, static_cast<uint16_t>(DecimalTextToInt(LimitChars(text, 18))));
}

}  // namespace

// Both results are positions in the Basic page's code-page table, so a change of order there has
// to be matched here and in the default of VtbValues.
int VtbDefaultCodePageEntry(int32_t language) { return language == LANG_CHINESE ? 0 : 5; }

PageResult BuildVtbBasic(const VtbValues& v) {
    const char16_t* baud = kBaudEntries[ListIndex(v.baudRate, kBaudEntryCount, kDefaultBaudEntry)];
    ByteVec data;
    // The rate itself is sent, parsed from the list's own text, not its index: a text of 115200
    // would give 00 01 C2 00.
    PutBE(data, static_cast<uint32_t>(DecimalTextToInt(baud)), 4);
    data.push_back(CodePageCode(v.codePage));
    data.push_back(static_cast<uint8_t>(v.density));
    data.push_back(static_cast<uint8_t>(v.font));
    data.push_back(static_cast<uint8_t>(v.lineFeed));
    PutNumberLE16(data, v.idleTime);
    PutNumberLE16(data, v.powerOffTime);
    PutNumberLE16(data, v.maxFeed);
    PutNumberLE16(data, v.pageLength);
    return SendRaw(VtbFrame(kVtbBasicCommand, data));
}

PageResult BuildVtbBluetooth(const VtbValues& v) {
    ByteVec data;
    // The limits count bytes, so a name in double-byte characters holds at most nine of them.
    PutText(data, ToNarrowField(v.btName, 18));
    data.push_back(0x00);
    PutText(data, ToNarrowField(v.btPassword, 8));
    data.push_back(0x00);
    return SendRaw(VtbFrame(kVtbBluetoothCommand, data));
}

PageResult BuildVtbFactory(const VtbValues& v) {
    ByteVec data;
    // With both texts at their limit the data is 98 + 1 + 98 + 1 = 198 bytes, well inside what the
    // frame carries.
    PutText(data, ToNarrowField(v.deviceName, 98));
    const std::string serial = ToNarrowField(v.deviceNo, 98);
    if (serial.empty()) {
        // No separate terminator follows the name here, because the first of these zeros already
        // ends it.
        data.insert(data.end(), 6, 0x00);
    } else {
        data.push_back(0x00);
        PutText(data, serial);
        data.push_back(0x00);
    }
    return SendRaw(VtbFrame(kVtbFactoryCommand, data));
}

const PageDescription<VtbValues>& VtbPageDescription() {
    using V = VtbValues;
    // Matches what PutNumberLE16 can write without dropping high bits.
    constexpr int64_t kWord = 0xFFFF;  // 16 bits each
    static const PageDescription<V> desc{
        "vtb",
        "basic, Bluetooth and factory settings of VTB printers",
        {SetButton<V>(
             "basic", "send the basic settings",
             {ChoiceField("baud", u"Baudrate", "serial speed", &V::baudRate,
                          EntryNames(kBaudEntries)),
              ChoiceField("code-page", u"Language", "code page", &V::codePage, CodePageNames(),
                          CodePagePlainNames()),
              ChoiceField("density", u"Density", "density", &V::density, EntryNames(kVtbDensities)),
              ChoiceField("font", u"FontType", "font", &V::font, EntryNames(kVtbFonts)),
              ChoiceField("line-feed", u"FeedPaper", "line end", &V::lineFeed,
                          EntryNames(kVtbLineFeeds)),
              NumberField("idle-time", u"IdleTime", "idle time, s", &V::idleTime, {0, kWord, "s"}),
              NumberField("power-off-time", u"PowerOffTime", "power-off time, s", &V::powerOffTime,
                          {0, kWord, "s"}),
              NumberField("max-feed", u"MaxFeed", "maximum feed, mm", &V::maxFeed,
                          {0, kWord, "mm"}),
              NumberField("page-length", u"PageLength", "page length, mm", &V::pageLength,
                          {0, kWord, "mm"})},
             BuildVtbBasic, true),
         SetButton<V>(
             "bluetooth", "send the Bluetooth name and password",
             {TextField("bt-name", u"BluetoothName", "Bluetooth name", &V::btName),
              TextField("bt-password", u"BluetoothPassword", "Bluetooth password", &V::btPassword)},
             BuildVtbBluetooth),
         SetButton<V>(
             "factory", "send the device name and serial number",
             {TextField("device-name", u"DeviceName", "device name", &V::deviceName),
              TextField("device-no", u"DeviceNo", "serial number (empty: none)", &V::deviceNo)},
             BuildVtbFactory)}};
    return desc;
}
