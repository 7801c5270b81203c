// MQTT page through its real dialog: controls in, bytes at a loopback listener out.
#include "velkar/shell/windows_headers_win.h"
#include <gtest/gtest.h>

#include <functional>

#include "page_harness_win.h"
#include "velkar/app/pages/page_dialogs_win.h"
#include "velkar/pages/mqtt.h"
#include "velkar/resources/resource.h"
#include "velkar/shell/lang_table.h"
#include "velkar/shell/text_utf.h"

namespace {

// Types into the edit field of an editable list, as a user's keys would: the list then has
// no selection.
void TypeIntoList(HWND page, int id, const std::u16string& text) {
    // The size has to be filled in before the call, or GetComboBoxInfo fails. The call gives the
    // window of the edit field inside the list, which has no dialog id to look it up by.
    COMBOBOXINFO info = {};
    info.cbSize = sizeof(info);
    ASSERT_TRUE(GetComboBoxInfo(GetDlgItem(page, id), &info));
    // The edit of a list reports no change for a text set from outside: send keys.
    SendMessageW(info.hwndItem, EM_SETSEL, 0, -1);
    for (char16_t c : text) SendMessageW(info.hwndItem, WM_CHAR, c, 0);
    PageHarness::Pump();
}

// One row of the table. The expected bytes come from the values alone, so an edit and its twin
// must always be changed together.
struct MqttCase {
    const char* name;
    int button;
    // A plain function pointer will do, since each builder in this table takes the values
    // themselves.
    PageResult (*build)(const MqttValues&);
    std::function<void(HWND)> edit;         // what the user does on the page
    // For a list the values hold the index and not the text. Text typed into one is therefore
    // written as -1, whatever it says.
    std::function<void(MqttValues&)> same;  // the same change in values
};

// Stands for a user who presses the button without touching the page.
void Nothing(HWND) {}
// The twin of Nothing. It leaves the default values, so these rows compare the dialog's own
// defaults with those of MqttValues.
void Same(MqttValues&) {}

TEST(MqttPage, SetButtonsSendTheBuildersBytes) {
    const MqttCase cases[] = {
        {"server defaults", IDC_MQTT_SET_SERVER, BuildMqttServer, Nothing, Same},
        {"server typed", IDC_MQTT_SET_SERVER, BuildMqttServer,
         [](HWND p) {
             TypeText(p, IDC_MQTT_SERVER, u"broker.lan");
             // 65536 is the first number that two bytes cannot hold, and the command has two bytes
             // for the port.
             TypeText(p, IDC_MQTT_PORT, u"65536");
         },
         [](MqttValues& v) {
             v.server = u"broker.lan";
             v.port = u"65536";
         }},
        {"login defaults", IDC_MQTT_SET_LOGIN, BuildMqttLogin, Nothing, Same},
        {"login typed", IDC_MQTT_SET_LOGIN, BuildMqttLogin,
         [](HWND p) {
             TypeText(p, IDC_MQTT_USER, u"ab");
             // Empties a field whose partner is filled, so the row shows that a blank password is
             // passed on beside a user name.
             TypeText(p, IDC_MQTT_PASSWORD, u"");
         },
         [](MqttValues& v) {
             v.user = u"ab";
             v.password = u"";
         }},
        {"client id default (empty)", IDC_MQTT_SET_CLIENT_ID, BuildMqttClientId, Nothing, Same},
        {"client id typed", IDC_MQTT_SET_CLIENT_ID, BuildMqttClientId,
         [](HWND p) { TypeText(p, IDC_MQTT_CLIENT_ID, u"till-07"); },
         [](MqttValues& v) { v.clientId = u"till-07"; }},
        {"test web defaults", IDC_MQTT_SET_TEST_WEB, BuildMqttTestWeb, Nothing, Same},
        {"test web empty", IDC_MQTT_SET_TEST_WEB, BuildMqttTestWeb,
         [](HWND p) { TypeText(p, IDC_MQTT_TEST_WEB, u""); },
         [](MqttValues& v) { v.testWeb = u""; }},
        {"ntp defaults", IDC_MQTT_SET_NTP, BuildMqttNtp, Nothing, Same},
        {"ntp typed", IDC_MQTT_SET_NTP, BuildMqttNtp,
         [](HWND p) {
             TypeText(p, IDC_MQTT_NTP_SERVER, u"pool");
             // The zone is passed on as typed. The page must not correct an odd number, because
             // the values carry the same text to the builder.
             TypeText(p, IDC_MQTT_ZONE, u"70");
         },
         [](MqttValues& v) {
             v.ntpServer = u"pool";
             v.zone = u"70";
         }},
        {"sub topic default", IDC_MQTT_SET_SUB_TOPIC, BuildMqttSubTopic, Nothing, Same},
        {"sub topic chosen", IDC_MQTT_SET_SUB_TOPIC, BuildMqttSubTopic,
         [](HWND p) { ChooseIndex(p, IDC_MQTT_SUB_TOPIC, 2); },
         [](MqttValues& v) { v.subTopic = 2; }},
        {"sub topic typed", IDC_MQTT_SET_SUB_TOPIC, BuildMqttSubTopic,
         [](HWND p) { TypeIntoList(p, IDC_MQTT_SUB_TOPIC, u"From serial"); },
         [](MqttValues& v) { v.subTopic = -1; }},
        {"pub receipt default", IDC_MQTT_SET_PUB_RECEIPT, BuildMqttPubReceipt, Nothing, Same},
        {"pub receipt chosen", IDC_MQTT_SET_PUB_RECEIPT, BuildMqttPubReceipt,
         [](HWND p) { ChooseIndex(p, IDC_MQTT_PUB_RECEIPT, 1); },
         [](MqttValues& v) { v.pubReceipt = 1; }},
        {"pub receipt typed", IDC_MQTT_SET_PUB_RECEIPT, BuildMqttPubReceipt,
         [](HWND p) { TypeIntoList(p, IDC_MQTT_PUB_RECEIPT, u"sometimes"); },
         [](MqttValues& v) { v.pubReceipt = -1; }},
        {"qos default", IDC_MQTT_SET_QOS, BuildMqttQos, Nothing, Same},
        {"qos 2", IDC_MQTT_SET_QOS, BuildMqttQos, [](HWND p) { ChooseIndex(p, IDC_MQTT_QOS, 1); },
         [](MqttValues& v) { v.qos = 1; }},
        {"heartbeat interval default", IDC_MQTT_SET_HEARTBEAT_INTERVAL, BuildMqttHeartbeatInterval,
         Nothing, Same},
        {"heartbeat interval typed", IDC_MQTT_SET_HEARTBEAT_INTERVAL, BuildMqttHeartbeatInterval,
         [](HWND p) { TypeText(p, IDC_MQTT_HEARTBEAT_INTERVAL, u"-2"); },
         [](MqttValues& v) { v.heartbeatInterval = u"-2"; }},
        {"heartbeat topic default (empty)", IDC_MQTT_SET_HEARTBEAT_TOPIC, BuildMqttHeartbeatTopic,
         Nothing, Same},
        {"heartbeat topic typed", IDC_MQTT_SET_HEARTBEAT_TOPIC, BuildMqttHeartbeatTopic,
         [](HWND p) { TypeText(p, IDC_MQTT_HEARTBEAT_TOPIC, u"shop/1/beat"); },
         [](MqttValues& v) { v.heartbeatTopic = u"shop/1/beat"; }},
        {"ticket reply topic default (empty)", IDC_MQTT_SET_TICKET_REPLY_TOPIC,
         BuildMqttTicketReplyTopic, Nothing, Same},
        {"ticket reply topic typed", IDC_MQTT_SET_TICKET_REPLY_TOPIC, BuildMqttTicketReplyTopic,
         [](HWND p) { TypeText(p, IDC_MQTT_TICKET_REPLY_TOPIC, u"shop/1/reply"); },
         [](MqttValues& v) { v.ticketReplyTopic = u"shop/1/reply"; }},
        {"keep-alive default", IDC_MQTT_SET_KEEPALIVE_INTERVAL, BuildMqttKeepAliveInterval, Nothing,
         Same},
        {"keep-alive typed", IDC_MQTT_SET_KEEPALIVE_INTERVAL, BuildMqttKeepAliveInterval,
         [](HWND p) { TypeText(p, IDC_MQTT_KEEPALIVE_INTERVAL, u"120s"); },
         [](MqttValues& v) { v.keepAliveInterval = u"120s"; }},
    };
    PageHarness harness;
    for (const MqttCase& c : cases) {
        // A new page for each row. Typed text and list choices would otherwise stay and change
        // what later rows send.
        HWND page = harness.Create(CreateMqttPage);
        ASSERT_NE(page, nullptr);
        c.edit(page);
        // Starts from the defaults and then takes the row's change, just as the page did. A
        // default that differs between the dialog and this type fails each row that sends it.
        MqttValues values;
        c.same(values);
        ExpectPressSends(harness, page, c.button, c.build(values), c.name);
        DestroyWindow(page);
    }
}

TEST(MqttPage, CommandsAsThePrinterReadsThem) {
    PageHarness harness;
    HWND page = harness.Create(CreateMqttPage);
    TypeText(page, IDC_MQTT_SERVER, u"10.0.0.2");
    std::vector<ByteVec> sent = harness.Press(page, IDC_MQTT_SET_SERVER, 1);
    ASSERT_EQ(sent.size(), 1u);
    // 0C 00 is the length, 12, low byte first: the letter S (53), eight characters of server text,
    // a closing 00 and two port bytes. The port is high byte first here, so 07 5B is 1883, the
    // default that was not edited.
    EXPECT_EQ(Hex(sent[0]), "1F 28 54 0C 00 53 31 30 2E 30 2E 30 2E 32 00 07 5B ");

    ChooseIndex(page, IDC_MQTT_SUB_TOPIC, 1);
    sent = harness.Press(page, IDC_MQTT_SET_SUB_TOPIC, 1);
    ASSERT_EQ(sent.size(), 1u);  // both commands in one write
    // The same index goes out twice, once under 54 and once under 49. Each command ends in the XOR
    // of its two data bytes: 54 ^ 01 = 55 and 49 ^ 01 = 48.
    EXPECT_EQ(Hex(sent[0]), "1F 28 54 03 00 54 01 55 1F 28 54 03 00 49 01 48 ");

    // Text typed into the list is no entry: the selection -1 goes out as FF.
    TypeIntoList(page, IDC_MQTT_SUB_TOPIC, u"From MQTT");
    // The typed text starts like the listed entries and must still not select one. Both the text
    // and the lost selection are checked before the press, so a failure there points to the typing
    // and not to the bytes.
    EXPECT_EQ(ControlText(page, IDC_MQTT_SUB_TOPIC), u"From MQTT");
    EXPECT_EQ(ChosenIndex(page, IDC_MQTT_SUB_TOPIC), -1);
    sent = harness.Press(page, IDC_MQTT_SET_SUB_TOPIC, 1);
    ASSERT_EQ(sent.size(), 1u);
    // The check bytes follow the same XOR rule with FF as the index: 54 ^ FF = AB and 49 ^ FF =
    // B6.
    EXPECT_EQ(Hex(sent[0]), "1F 28 54 03 00 54 FF AB 1F 28 54 03 00 49 FF B6 ");

    sent = harness.Press(page, IDC_MQTT_SET_CLIENT_ID, 1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(Hex(sent[0]), "1F 28 54 04 00 43 00 00 00 00 ");
    sent = harness.Press(page, IDC_MQTT_SET_HEARTBEAT_INTERVAL, 1);
    ASSERT_EQ(sent.size(), 1u);
    // The length 05 00 covers the 48 and a four-byte number, high byte first. 1E is 30, the
    // interval on an unedited page.
    EXPECT_EQ(Hex(sent[0]), "1F 28 54 05 00 48 00 00 00 1E ");
    DestroyWindow(page);
}

TEST(MqttPage, ShowsItsDefaultsAndTextsInBothLanguages) {
    PageHarness harness;
    for (int language : {LANG_ENGLISH, LANG_CHINESE}) {
        // Must come before Create, since the page's texts are checked for the language it was made
        // under.
        CurrentLanguage = language;
        HWND page = harness.Create(CreateMqttPage);
        ASSERT_NE(page, nullptr);
        // The lists sort, yet keep the order the commands number.
        EXPECT_EQ(ComboTexts(page, IDC_MQTT_SUB_TOPIC),
                  (std::vector<std::u16string>{u"From CPUUUID", u"From MAC", u"From IMEI"}));
        EXPECT_EQ(
            ComboTexts(page, IDC_MQTT_PUB_RECEIPT),
            (std::vector<std::u16string>{u"Don't Publish Receipt Info", u"Publish Receipt Info"}));
        // The entries are the levels 1 and 2, while the values hold the index. Level 2 is
        // therefore index 1, as in the table's row for it.
        EXPECT_EQ(ComboTexts(page, IDC_MQTT_QOS), (std::vector<std::u16string>{u"1", u"2"}));
        // Index 0 in these three lists is what the default rows of the table rely on.
        for (int id : {IDC_MQTT_SUB_TOPIC, IDC_MQTT_PUB_RECEIPT, IDC_MQTT_QOS})
            EXPECT_EQ(ChosenIndex(page, id), 0) << id;
        // 1883 is the port that the server command above carries as 07 5B.
        EXPECT_EQ(ControlText(page, IDC_MQTT_PORT), u"1883");
        EXPECT_EQ(ControlText(page, IDC_MQTT_ZONE), u"8");
        EXPECT_EQ(ControlText(page, IDC_MQTT_KEEPALIVE_INTERVAL), u"30");
        EXPECT_EQ(ControlText(page, IDC_MQTT_CLIENT_ID), u"");
        // The loop names each button, so the id added to the message tells which one has the wrong
        // text.
        for (int id : {IDC_MQTT_SET_SERVER, IDC_MQTT_SET_LOGIN, IDC_MQTT_SET_CLIENT_ID,
                       IDC_MQTT_SET_TEST_WEB, IDC_MQTT_SET_NTP, IDC_MQTT_SET_SUB_TOPIC,
                       IDC_MQTT_SET_PUB_RECEIPT, IDC_MQTT_SET_QOS, IDC_MQTT_SET_HEARTBEAT_INTERVAL,
                       IDC_MQTT_SET_HEARTBEAT_TOPIC, IDC_MQTT_SET_TICKET_REPLY_TOPIC,
                       IDC_MQTT_SET_KEEPALIVE_INTERVAL})
            EXPECT_EQ(ControlText(page, id), language == LANG_ENGLISH ? u"Set" : u"设置") << id;
        SavePageImageIfAsked(page, language == LANG_ENGLISH ? L"mqtt_en" : L"mqtt_zh");
        DestroyWindow(page);
    }
    // Puts the global back to English, so that tests run after this one do not depend on the
    // order.
    CurrentLanguage = LANG_ENGLISH;
}

}  // namespace
