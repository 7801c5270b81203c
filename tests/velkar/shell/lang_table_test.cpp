// Both tables must carry the same keys in the same slots, with texts the windows rely on.
#include "velkar/shell/lang_table.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

// The documented key order, slot 0 first.
constexpr std::u16string_view kKeys[] = {
    u"Caption",
    u"Base",
    u"Ethernet",
    u"Wifi",
    u"Net",
    u"Bluetooth",
    u"BlackMark",
    u"Download",
    u"Hardware",
    u"AirSerial",
    u"Flash",
    u"VTB",
    u"MQTT",
    u"GPRS",
    u"Label",
    u"USB",
    u"R917",
    u"FileNotExist",
    u"FileOpenFailed",
    u"FileSizeInvalid",
    u"FileReadFailed",
    u"FileChksumFailed",
    u"PleaseSelectAFile",
    u"PleaseAddALogo",
    u"ReadBitmapFailed",
    u"HWEnableBT24",
    u"HWEnableBT4",
    u"HWEnableBT2",
    u"HWDisableBT",
    u"HWEnableCutter",
    u"HWDisableCutter",
    u"HWAutoCutOnCoverClosed",
    u"HWDisablePaperEnding",
    u"HWEnablePaperEnding1",
    u"HWEnablePaperEnding2",
    u"HWEnablePaperEnding12",
    u"HWUSBPrintingSupport",
    u"HWUSBSerialPort",
    u"HWUSBRndisPort",
    u"HWFontMaxEnlargement",
    u"HWCoverLockMode",
    u"HWUseCoverLockMode",
    u"HWUseDrawerMode",
    u"HWMotorStepDetection",
    u"DisableMotorStepDetection",
    u"EnableMotorStepDetection",
    u"SelectCommunicationPort",
    u"CommunicationPort",
    u"Driver",
    u"ComPort",
    u"EthPort",
    u"UsbPort",
    u"LptPort",
    u"Search",
    u"OK",
    u"Language",
    u"Baudrate",
    u"Parity",
    u"FontType",
    u"Density",
    u"CharsPerLine",
    u"Buzzer",
    u"Drawer",
    u"Cutter",
    u"AutoReprint",
    u"Set",
    u"Ssid",
    u"NoneWifiSecrity",
    u"AuthType",
    u"EncrypMethod",
    u"Key",
    u"SubnetMask",
    u"DefaultGateway",
    u"EnableAirKiss",
    u"DisableAirKiss",
    u"BluetoothName",
    u"BluetoothPassword",
    u"BlePassword",
    u"NoPassword",
    u"RandomPassword",
    u"GDPassword",
    u"BTClass",
    u"EnableBlackMark",
    u"DisableBlackMark",
    u"BlackMarkSearchDistance",
    u"BlackMarkWidth",
    u"DistanceFromCut",
    u"DistanceFromPrint",
    u"SearchBlackMark",
    u"CutPaper",
    u"MmCut",
    u"MmPrint",
    u"SelectPrinterFirmware",
    u"Update",
    u"Add",
    u"Delete",
    u"Download",
    u"Print",
    u"BluetoothFunction",
    u"CutterFunction",
    u"PaperEndingFunction",
    u"MaxHeatDot",
    u"HeatOnTime",
    u"HeatOffTime",
    u"USBFunction",
    u"CutBeep",
    u"BeepTimes",
    u"BeepOn",
    u"BeepOff",
    u"SetPrintSpeed",
    u"SetPrintMode",
    u"SetCutMode",
    u"FullCutMode",
    u"HalfCutMode",
    u"DefaultCutMode",
    u"ReverseCutMode",
    u"ModuleAddress",
    u"TTLSpeed",
    u"AIRSpeed",
    u"CommunicationChannel",
    u"TransMode",
    u"IODriverMode",
    u"WirelessWakeupTime",
    u"FECSwitch",
    u"TXPower",
    u"TransMode_TransParency",
    u"TransMode_FixedPoint",
    u"IODriverMode_TXDAUXPushPullOutput_RXDPullUpInput",
    u"IODriverMode_TXDAUXOpenOutput_RXDOpenInput",
    u"FECSwitch_OFF",
    u"FECSwitch_ON",
    u"FLASHSetUUID",
    u"FeedPaper",
    u"IdleTime",
    u"PowerOffTime",
    u"MaxFeed",
    u"PageLength",
    u"DeviceName",
    u"DeviceNo",
    u"labelEnableLabelMode",
    u"labelDisableLabelMode",
    u"labelCalibrate",
    u"labelCmdSet",
    u"labelSaveVariable",
    u"labelEnableSaveVariable",
    u"labelDisableSaveVariable",
    u"Position Adjustment",
    u"Print Position Adjustment:",
    u"Tear Position Adjustment:",
    u"Optical Function",
    u"Gap Recognize",
    u"BlackMarker Recognize",
    u"cutterReturnStep",
    u"cutterFullCutStep",
    u"cutterHalfCutStep",
    u"cutterSetCutterStep",
    u"NETNetworkInterfaceType",
    u"NETFixedIP",
    u"NETNetName",
    u"USB Vendor Name",
    u"USB Device Name",
    u"HintInfoFontName",
    u"CurrentSelectedPort",
    u"EmptyPortNotAllowed",
    u"IsUsingByListedPrinter",
    u"PortOpenSuccess",
    u"PortOpenFailed",
    u"Writting",
    u"EnterParaSetting",
    u"CheckPort",
    u"CheckPort(Print Self Test Page)",
    u"PortCheckOK",
    u"ToolTip_CheckPort",
    u"ToolTip_EnterParaSetting",
    u"ToolTip_SearchIP",
    u"ToolTip_CBXIPADDRESS",
    u"ToolTip_IDCBASIC_BTNSET",
    u"ToolTip_IDCETH_BTNSETIP",
    u"ToolTip_IDCETH_BTNSETMAC",
    u"ToolTip_IDCETH_BTNSETSPEED",
    u"ToolTip_IDCWIFI_BTNSETWIFI",
    u"ToolTip_IDCWIFI_BTNSETIP",
    u"ToolTip_IDCBT_BTNSET",
    u"ToolTip_IDCBM_BTNENABLEBM",
    u"ToolTip_IDCBM_BTNDISABLEBM",
    u"ToolTip_IDCBM_BTNNEXTBM",
    u"ToolTip_IDCBM_BTNNEXTCUT",
    u"ToolTip_IDCBM_BTNSETBMSEARCHDISTANCE",
    u"ToolTip_IDCBM_BTNSETBMWIDTH",
    u"ToolTip_IDCBM_BTNSETDISTANCEFROMCUT",
    u"ToolTip_IDCBM_BTNSETDISTANCEFROMPRINT",
    u"ToolTip_IDCDL_BTNUPDATEFIRMWARE",
    u"ToolTip_IDCDL_BTNADDLOGO",
    u"ToolTip_IDCDL_BTNREMOVELOGO",
    u"ToolTip_IDCDL_BTNDOWNLOADLOGO",
    u"ToolTip_IDCDL_BTNPRINTLOGO",
    u"ToolTip_IDCHW_CHKBT",
    u"ToolTip_IDCHW_CHKCUTTER",
    u"ToolTip_IDCHW_CHKPAPERENDING",
    u"ToolTip_IDCHW_CHKMAXHEATDOT",
    u"ToolTip_IDCHW_CHKHEATONTIME",
    u"ToolTip_IDCHW_CHKHEATOFFTIME",
    u"ToolTip_IDCHW_CHKUSBFUNCTION",
    u"ToolTip_IDCHW_CHKCUTBEEP",
    u"ToolTip_IDCHW_CHKSETPRINTSPEED",
    u"ToolTip_IDCHW_BTNSET",
    u"ToolTip_IDCE31_BTNSET",
    u"ToolTip_IDCFLASH_BTNSETUUID",
};

// Puts CurrentLanguage back when it goes out of scope. The language is a global that the lookups
// read, so a test that left it changed would alter the result of whichever test runs next.
struct LanguageGuard {
    // The value is saved when the guard is created, so the guard has to be declared before the
    // language is assigned; declared after, it would save and restore the new value.
    int32_t saved = CurrentLanguage;
    ~LanguageGuard() { CurrentLanguage = saved; }
};

// Looks a key up under the given language and leaves the language as it was. A null result becomes
// a marker text, so the tests can compare a miss like any other text instead of building a string
// from a null pointer.
std::u16string Text(int32_t language, std::u16string_view key) {
    LanguageGuard guard;
    CurrentLanguage = language;
    const char16_t* t = GetLangText(key);
    // The copy is made before the guard's destructor runs, so the result does not depend on the
    // language restored afterwards.
    return t ? std::u16string(t) : std::u16string(u"<none>");
}

// Walks both tables by index against kKeys. A lookup by key could not check this: Download stands
// in slots 7 and 96, and the key alone cannot say which is meant. A key added, removed or moved in
// one table only fails here, so such a change has to be made in both tables and in kKeys.
TEST(LangTable, BothTablesHoldTheKeysInSlotOrderAndNothingElse) {
    // Has to stop the test on a mismatch, as the loop below indexes kKeys up to kLangUsedSlots and
    // would run past the end of a shorter list. The list holds 208 keys, slots 0 to 207.
    ASSERT_EQ(std::size(kKeys), kLangUsedSlots);
    for (int32_t lang : {LANG_CHINESE, LANG_ENGLISH}) {
        const LangEntry* table = LangTableFor(lang);
        for (size_t i = 0; i < kLangUsedSlots; ++i) {
            // Asserted rather than expected, because the comparison below turns the key into a
            // string view, which reads through the pointer and must not be given null.
            ASSERT_NE(table[i].key, nullptr) << "slot " << i;
            ASSERT_NE(table[i].text, nullptr) << "slot " << i;
            EXPECT_TRUE(kKeys[i] == table[i].key) << "lang " << lang << " slot " << i;
        }
        // The remaining slots stay null in both fields. A key or text put there without raising
        // kLangUsedSlots is caught here.
        for (size_t i = kLangUsedSlots; i < kLangTableSlots; ++i) {
            EXPECT_EQ(table[i].key, nullptr) << "slot " << i;
            EXPECT_EQ(table[i].text, nullptr) << "slot " << i;
        }
    }
}

// One slot with its key and its text in each language. The views point at string literals, so they
// stay valid for the whole run.
struct SlotCase {
    size_t slot;
    std::u16string_view key, english, chinese;
};

// Slots named with their texts, plus texts with traps (full-width colons, line breaks,
// the same text under two keys).
const SlotCase kSlots[] = {
    {0, u"Caption", u"Velkar Tool", u"Velkar工具"},
    {1, u"Base", u"Base", u"基本"},
    {7, u"Download", u"Download", u"下载"},
    {16, u"R917", u"R917", u"R917"},
    {46, u"SelectCommunicationPort", u"Select Communication Port", u"选择通讯端口"},
    {53, u"Search", u"SEARCH", u"搜索"},
    {54, u"OK", u"OK", u"确定"},
    {55, u"Language", u"Codepage", u"语言"},
    {63, u"Cutter", u"Cutter", u"切刀"},
    {147, u"Print Position Adjustment:", u"Print Position Adjustment\uFF1A", u"打印位置微调："},
    {161, u"HintInfoFontName", u"Courier New", u"宋体"},
    {167, u"Writting", u"Writting", u"正在写入"},
    {170, u"CheckPort(Print Self Test Page)", u"CheckPort(Print Self Test Page)",
     u"检查端口（打印自检页）"},
    {171, u"PortCheckOK", u"Check Port Success!", u"端口正确!"},
    {172, u"ToolTip_CheckPort",
     u"clicking this button will command the printer to print a string of text \r\nplease check "
     u"printer output to determine port is ok",
     u"点击该按钮会命令打印机打印一串文本\r\n请检查打印机输出以判断端口是否正确"},
    {175, u"ToolTip_CBXIPADDRESS",
     u"The specified IP address \r\ndrop-down list shows search printer \r\ncan also enter the IP "
     u"address",
     u"此处指定IP地址\r\n下拉列表显示搜到的打印机\r\n也可以直接输入IP地址"},
    {207, u"ToolTip_IDCFLASH_BTNSETUUID", u"SET FLASH UUID", u"设置FLASH的UUID"},
};

// Ties texts to slot numbers, which the order test leaves open, as it only asks that some text be
// there. Two texts swapped within a table, or an English text put in the Chinese one, would pass
// that test and fail here for the slots listed.
TEST(LangTable, NamedSlotsCarryTheirTexts) {
    for (const SlotCase& c : kSlots) {
        // The key is compared in the English table only; the order test already covers the Chinese
        // keys.
        EXPECT_TRUE(c.key == LangTableFor(LANG_ENGLISH)[c.slot].key) << c.slot;
        EXPECT_TRUE(c.english == LangTableFor(LANG_ENGLISH)[c.slot].text) << c.slot;
        EXPECT_TRUE(c.chinese == LangTableFor(LANG_CHINESE)[c.slot].text) << c.slot;
    }
}

// The language changes between calls with the same key, so a lookup that held on to the table of
// its first call would fail at the second line.
TEST(LangTable, LookupFollowsCurrentLanguage) {
    EXPECT_EQ(Text(LANG_CHINESE, u"Caption"), u"Velkar工具");
    EXPECT_EQ(Text(LANG_ENGLISH, u"Caption"), u"Velkar Tool");
    EXPECT_EQ(Text(LANG_ENGLISH, u"Writting"), u"Writting");
    EXPECT_EQ(Text(LANG_CHINESE, u"Writting"), u"正在写入");
    // Anything but the two known values reads the English table.
    EXPECT_EQ(Text(7, u"Caption"), u"Velkar Tool");
    // A negative value needs the same fallback: used as an index to choose a table, it would reach
    // before the first one.
    EXPECT_EQ(Text(-1, u"Caption"), u"Velkar Tool");
}

// A key has to match in full and in case, otherwise GetLangText returns null. There is no fallback
// to the key itself or to a near match, so callers have to expect null.
TEST(LangTable, LookupIsExactAndMissesGiveNoText) {
    EXPECT_EQ(Text(LANG_ENGLISH, u"caption"), u"<none>");
    EXPECT_EQ(Text(LANG_ENGLISH, u"WRITTING"), u"<none>");
    // The stored key ends in a colon, so this is only a prefix of it and counts as a miss.
    EXPECT_EQ(Text(LANG_ENGLISH, u"Print Position Adjustment"), u"<none>");
    EXPECT_EQ(Text(LANG_ENGLISH, u""), u"<none>");
    EXPECT_EQ(Text(LANG_CHINESE, u"NoSuchKey"), u"<none>");
}

// Holds in any test order only because the other tests change the language through Text, whose
// guard restores it.
TEST(LangTable, DefaultLanguageIsEnglish) { EXPECT_EQ(CurrentLanguage, LANG_ENGLISH); }

}  // namespace
