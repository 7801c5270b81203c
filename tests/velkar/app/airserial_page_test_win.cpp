// Wireless serial module page through its real dialog: controls in, bytes at a loopback
// listener out.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "page_harness_win.h"
#include "velkar/app/pages/page_dialogs_win.h"
#include "velkar/pages/airserial.h"
#include "velkar/resources/resource.h"
#include "velkar/shell/lang_table.h"

namespace {

using Texts = std::vector<std::u16string>;

// One change made twice: edit works the controls and same alters the plain values. The bytes the
// page sends must equal those built from the values.
struct AirSerialCase {
    const char* name;
    std::function<void(HWND)> edit;              // what the user does on the page
    std::function<void(AirSerialValues&)> same;  // the same change in values
};

TEST(AirSerialPage, SetSendsTheBuildersBytes) {
    // Expected bytes come from BuildAirSerialSettings, so this test checks how the page reads its
    // controls; the fixed bytes in the next test check the builder too. In the too-large address,
    // 70000 is 0x11170, of which the low 16 bits are 0x1170.
    const AirSerialCase cases[] = {
        {"defaults", [](HWND) {}, [](AirSerialValues&) {}},
        {"address", [](HWND p) { TypeText(p, IDC_AIRSERIAL_ADDRESS, u"1234"); },
         [](AirSerialValues& v) { v.address = u"1234"; }},
        // Beyond 16 bits the low bits go out; a leading blank and a sign are read.
        {"address too large", [](HWND p) { TypeText(p, IDC_AIRSERIAL_ADDRESS, u" +70000x"); },
         [](AirSerialValues& v) { v.address = u" +70000x"; }},
        {"address without digits", [](HWND p) { TypeText(p, IDC_AIRSERIAL_ADDRESS, u"abc"); },
         [](AirSerialValues& v) { v.address = u"abc"; }},
        {"fastest speeds, last channel",
         [](HWND p) {
             ChooseIndex(p, IDC_AIRSERIAL_TTL_SPEED, 7);
             ChooseIndex(p, IDC_AIRSERIAL_AIR_SPEED, 7);
             ChooseIndex(p, IDC_AIRSERIAL_CHANNEL, 255);
         },
         [](AirSerialValues& v) {
             v.ttlSpeed = 7;
             v.airSpeed = 7;
             v.channel = 255;
         }},
        {"slowest speeds, first channel",
         [](HWND p) {
             // The air speed is left alone because its list already starts at the slowest entry,
             // index 0.
             ChooseIndex(p, IDC_AIRSERIAL_TTL_SPEED, 0);
             ChooseIndex(p, IDC_AIRSERIAL_CHANNEL, 0);
         },
         [](AirSerialValues& v) {
             v.ttlSpeed = 0;
             v.channel = 0;
         }},
        {"every option changed",
         [](HWND p) {
             // Each index here differs from the page's default (0, 1, 0, 1, 0), so an option that
             // the page failed to read would show up in the bytes.
             ChooseIndex(p, IDC_AIRSERIAL_TRANS_MODE, 1);
             ChooseIndex(p, IDC_AIRSERIAL_IO_DRIVE, 0);
             ChooseIndex(p, IDC_AIRSERIAL_WAKEUP, 7);
             ChooseIndex(p, IDC_AIRSERIAL_FEC, 0);
             ChooseIndex(p, IDC_AIRSERIAL_POWER, 3);
         },
         [](AirSerialValues& v) {
             v.transMode = 1;
             v.ioDrive = 0;
             v.wakeup = 7;
             v.fec = 0;
             v.txPower = 3;
         }},
        {"middle entries",
         [](HWND p) {
             // Values from inside the lists catch a page that gets only the first and last entries
             // right.
             ChooseIndex(p, IDC_AIRSERIAL_AIR_SPEED, 4);
             ChooseIndex(p, IDC_AIRSERIAL_WAKEUP, 3);
             ChooseIndex(p, IDC_AIRSERIAL_POWER, 2);
         },
         [](AirSerialValues& v) {
             v.airSpeed = 4;
             v.wakeup = 3;
             v.txPower = 2;
         }},
    };
    PageHarness harness;
    for (const AirSerialCase& c : cases) {
        // A new page for each case brings the defaults back, so no edit carries over into the next
        // one. The values also start from their defaults each time.
        HWND page = harness.Create(CreateAirSerialPage);
        ASSERT_NE(page, nullptr);
        c.edit(page);
        AirSerialValues values;
        c.same(values);
        ExpectPressSends(harness, page, IDC_AIRSERIAL_SET, BuildAirSerialSettings(values), c.name);
        DestroyWindow(page);
    }
}

TEST(AirSerialPage, ParametersAsTheModuleReadsThem) {
    PageHarness harness;
    HWND page = harness.Create(CreateAirSerialPage);
    std::vector<ByteVec> sent = harness.Press(page, IDC_AIRSERIAL_SET, 1);
    ASSERT_EQ(sent.size(), 1u);
    // After 05 00 come five bytes: the address 00 00, the speeds 18, the channel 50 (80) and the
    // options 44. The speed byte holds the TTL index above the air index: 9600 is index 3 and 1.2k
    // is index 0, so 3 * 8 + 0 = 0x18.
    EXPECT_EQ(Hex(sent[0]), "1F 28 52 05 00 00 00 18 50 44 ");

    // The same page is used again, which also proves that the controls are read at each press and
    // not just once when the page is created.
    TypeText(page, IDC_AIRSERIAL_ADDRESS, u"1234");
    ChooseIndex(page, IDC_AIRSERIAL_TTL_SPEED, 7);
    ChooseIndex(page, IDC_AIRSERIAL_AIR_SPEED, 7);
    ChooseIndex(page, IDC_AIRSERIAL_CHANNEL, 255);
    ChooseIndex(page, IDC_AIRSERIAL_TRANS_MODE, 1);
    ChooseIndex(page, IDC_AIRSERIAL_IO_DRIVE, 0);
    ChooseIndex(page, IDC_AIRSERIAL_WAKEUP, 7);
    ChooseIndex(page, IDC_AIRSERIAL_FEC, 0);
    ChooseIndex(page, IDC_AIRSERIAL_POWER, 3);
    sent = harness.Press(page, IDC_AIRSERIAL_SET, 1);
    ASSERT_EQ(sent.size(), 1u);
    // Address 1234 is 0x04D2 and goes high byte first. Both speeds at index 7 give 7 * 8 + 7 =
    // 0x3F, and channel 255 is FF. The options byte turns from 44 into BB, every bit flipped,
    // because each option moved from one end of its list to the other.
    EXPECT_EQ(Hex(sent[0]), "1F 28 52 05 00 04 D2 3F FF BB ");
    DestroyWindow(page);
}

TEST(AirSerialPage, ShowsItsListsDefaultsAndTexts) {
    PageHarness harness;
    for (int language : {1, 0}) {
        // Set before the page is created, so that the page comes up in this language.
        CurrentLanguage = language;
        const bool english = language == 1;
        HWND page = harness.Create(CreateAirSerialPage);
        EXPECT_EQ(ControlText(page, IDC_AIRSERIAL_ADDRESS), u"0");
        // The extra round brackets around the expected list are needed: the preprocessor does not
        // treat braces as grouping, so the commas would split the macro's arguments.
        EXPECT_EQ(
            ComboTexts(page, IDC_AIRSERIAL_TTL_SPEED),
            (Texts{u"1200", u"2400", u"4800", u"9600", u"19200", u"38400", u"57600", u"115200"}));
        // This is entry 3 of the list. The index goes into the speed byte, not the number shown,
        // so the order of the entries is part of what the module receives.
        EXPECT_EQ(ControlText(page, IDC_AIRSERIAL_TTL_SPEED), u"9600");
        EXPECT_EQ(ComboTexts(page, IDC_AIRSERIAL_AIR_SPEED),
                  (Texts{u"1.2k", u"2.4k", u"4.8k", u"9.6k", u"19.2k", u"38.4k", u"50k", u"70k"}));
        EXPECT_EQ(ControlText(page, IDC_AIRSERIAL_AIR_SPEED), u"1.2k");
        const std::vector<std::u16string> channels = ComboTexts(page, IDC_AIRSERIAL_CHANNEL);
        // Stops the test here on a wrong count, since front and back on an empty list would be
        // undefined.
        ASSERT_EQ(channels.size(), 256u);
        EXPECT_EQ(channels.front(), u"0");
        EXPECT_EQ(channels.back(), u"255");
        // Entries run from 0 to 255, so text and index agree: 80 is sent as 0x50.
        EXPECT_EQ(ControlText(page, IDC_AIRSERIAL_CHANNEL), u"80");
        EXPECT_EQ(ComboTexts(page, IDC_AIRSERIAL_TRANS_MODE),
                  (english ? Texts{u"TransParency", u"Fixed Point"}
                           : Texts{u"透明传输模式", u"定点传输模式"}));
        EXPECT_EQ(ChosenIndex(page, IDC_AIRSERIAL_TRANS_MODE), 0);
        EXPECT_EQ(ComboTexts(page, IDC_AIRSERIAL_IO_DRIVE),
                  (english ? Texts{u"TXD AUX PushPull Output, RXD PullUp Input",
                                   u"TXD AUX Open Output, RXD Open Input"}
                           : Texts{u"TXD、AUX 推挽输出，RXD 上拉输入",
                                   u"TXD、AUX 开路输出，RXD 开路输入"}));
        EXPECT_EQ(ChosenIndex(page, IDC_AIRSERIAL_IO_DRIVE), 1);
        // Entry i stands for (i + 1) * 250 ms, so index 7 is 2000 ms.
        EXPECT_EQ(ComboTexts(page, IDC_AIRSERIAL_WAKEUP),
                  (Texts{u"250ms", u"500ms", u"750ms", u"1000ms", u"1250ms", u"1500ms", u"1750ms",
                         u"2000ms"}));
        EXPECT_EQ(ChosenIndex(page, IDC_AIRSERIAL_WAKEUP), 0);
        EXPECT_EQ(
            ComboTexts(page, IDC_AIRSERIAL_FEC),
            (english ? Texts{u"FEC Switch OFF", u"FEC Switch ON"} : Texts{u"关闭FEC", u"打开FEC"}));
        EXPECT_EQ(ChosenIndex(page, IDC_AIRSERIAL_FEC), 1);
        // The list runs downwards: index 0, the default, is the strongest setting and index 3 the
        // weakest.
        EXPECT_EQ(ComboTexts(page, IDC_AIRSERIAL_POWER),
                  (Texts{u"27dBm", u"24dBm", u"21dBm", u"18dBm"}));
        EXPECT_EQ(ChosenIndex(page, IDC_AIRSERIAL_POWER), 0);

        // Both languages sit side by side for each control, and the loop below picks the column
        // that matches the page just created.
        const struct {
            int id;
            const char16_t* english;
            const char16_t* chinese;
        } labels[] = {
            {IDC_AIRSERIAL_ADDRESS_LABEL, u"Module Address", u"模块地址"},
            {IDC_AIRSERIAL_TTL_SPEED_LABEL, u"TTL Speed", u"TTL串口速率"},
            {IDC_AIRSERIAL_AIR_SPEED_LABEL, u"AIR Speed", u"空中速率"},
            {IDC_AIRSERIAL_CHANNEL_LABEL, u"Channel", u"信道"},
            {IDC_AIRSERIAL_TRANS_MODE_LABEL, u"Trans Mode", u"传输模式"},
            {IDC_AIRSERIAL_IO_DRIVE_LABEL, u"IO Driver Mode", u"IO驱动方式"},
            {IDC_AIRSERIAL_WAKEUP_LABEL, u"Wireless Wakeup Time", u"无线唤醒时间"},
            {IDC_AIRSERIAL_FEC_LABEL, u"FEC Switch", u"FEC开关"},
            {IDC_AIRSERIAL_POWER_LABEL, u"Transmit Power", u"发射功率"},
            {IDC_AIRSERIAL_SET, u"Set", u"设置"},
        };
        for (const auto& label : labels)
            EXPECT_EQ(ControlText(page, label.id), english ? label.english : label.chinese);
        EXPECT_EQ(ToolTipText(page, IDC_AIRSERIAL_SET),
                  english ? u"Set the wireless serial port parameter" : u"设置无线串口模块的参数");
        // A separate name for each language keeps the second image from replacing the first.
        SavePageImageIfAsked(page, english ? L"airserial_en" : L"airserial_zh");
        DestroyWindow(page);
    }
    // The language is shared by the whole test program, so it goes back to English for the tests
    // that follow.
    CurrentLanguage = 1;
}

}  // namespace
