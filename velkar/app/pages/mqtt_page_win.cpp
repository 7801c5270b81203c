// MQTT page: broker, login, time source, topics and intervals, one Set button per command.
#include "velkar/shell/windows_headers_win.h"

#include <span>

#include "velkar/app/dialog_util_win.h"
#include "velkar/app/page_procedure_win.h"
#include "velkar/app/pages/page_dialogs_win.h"
#include "velkar/pages/mqtt.h"
#include "velkar/resources/resource.h"
#include "velkar/shell/text_utf.h"

namespace {

// The lists are of the sorting kind: each item goes in at its own index, so the order stays
// the one the commands number.
void FillInOrder(HWND page, int id, std::span<const char16_t* const> items, int selected) {
    ClearCombo(page, id);
    for (size_t i = 0; i < items.size(); ++i) {
        SendDlgItemMessageW(page, id, CB_INSERTSTRING, i,
                            reinterpret_cast<LPARAM>(AsWide(items[i])));
    }
    SetComboIndex(page, id, selected);
}

// The two editable lists read as their selection: text typed into one leaves none (-1).
MqttValues ReadMqtt(HWND page) {
    MqttValues v;
    v.server = ItemText(page, IDC_MQTT_SERVER);
    v.port = ItemText(page, IDC_MQTT_PORT);
    v.user = ItemText(page, IDC_MQTT_USER);
    v.password = ItemText(page, IDC_MQTT_PASSWORD);
    v.clientId = ItemText(page, IDC_MQTT_CLIENT_ID);
    v.testWeb = ItemText(page, IDC_MQTT_TEST_WEB);
    v.ntpServer = ItemText(page, IDC_MQTT_NTP_SERVER);
    v.zone = ItemText(page, IDC_MQTT_ZONE);
    v.subTopic = ComboIndex(page, IDC_MQTT_SUB_TOPIC);
    v.pubReceipt = ComboIndex(page, IDC_MQTT_PUB_RECEIPT);
    v.qos = ComboIndex(page, IDC_MQTT_QOS);
    v.heartbeatInterval = ItemText(page, IDC_MQTT_HEARTBEAT_INTERVAL);
    v.heartbeatTopic = ItemText(page, IDC_MQTT_HEARTBEAT_TOPIC);
    v.ticketReplyTopic = ItemText(page, IDC_MQTT_TICKET_REPLY_TOPIC);
    v.keepAliveInterval = ItemText(page, IDC_MQTT_KEEPALIVE_INTERVAL);
    return v;
}

void ShowMqtt(HWND page, const MqttValues& v) {
    SetItemText(page, IDC_MQTT_SERVER, v.server);
    SetItemText(page, IDC_MQTT_PORT, v.port);
    SetItemText(page, IDC_MQTT_USER, v.user);
    SetItemText(page, IDC_MQTT_PASSWORD, v.password);
    SetItemText(page, IDC_MQTT_CLIENT_ID, v.clientId);
    SetItemText(page, IDC_MQTT_TEST_WEB, v.testWeb);
    SetItemText(page, IDC_MQTT_NTP_SERVER, v.ntpServer);
    SetItemText(page, IDC_MQTT_ZONE, v.zone);
    FillInOrder(page, IDC_MQTT_SUB_TOPIC, kMqttSubTopicItems, v.subTopic);
    FillInOrder(page, IDC_MQTT_PUB_RECEIPT, kMqttPubReceiptItems, v.pubReceipt);
    FillInOrder(page, IDC_MQTT_QOS, kMqttQosItems, v.qos);
    SetItemText(page, IDC_MQTT_HEARTBEAT_INTERVAL, v.heartbeatInterval);
    SetItemText(page, IDC_MQTT_HEARTBEAT_TOPIC, v.heartbeatTopic);
    SetItemText(page, IDC_MQTT_TICKET_REPLY_TOPIC, v.ticketReplyTopic);
    SetItemText(page, IDC_MQTT_KEEPALIVE_INTERVAL, v.keepAliveInterval);
}

void InitMqtt(HWND page) {
    ApplyLangTexts(page, {{IDC_MQTT_SET_SERVER, u"Set"},
                          {IDC_MQTT_SET_LOGIN, u"Set"},
                          {IDC_MQTT_SET_CLIENT_ID, u"Set"},
                          {IDC_MQTT_SET_TEST_WEB, u"Set"},
                          {IDC_MQTT_SET_NTP, u"Set"},
                          {IDC_MQTT_SET_SUB_TOPIC, u"Set"},
                          {IDC_MQTT_SET_PUB_RECEIPT, u"Set"},
                          {IDC_MQTT_SET_QOS, u"Set"},
                          {IDC_MQTT_SET_HEARTBEAT_INTERVAL, u"Set"},
                          {IDC_MQTT_SET_HEARTBEAT_TOPIC, u"Set"},
                          {IDC_MQTT_SET_TICKET_REPLY_TOPIC, u"Set"},
                          {IDC_MQTT_SET_KEEPALIVE_INTERVAL, u"Set"}});
    ShowMqtt(page, MqttValues{});
}

constexpr PageAction kMqttActions[] = {
    SetButton(IDC_MQTT_SET_SERVER, [](HWND page) { return BuildMqttServer(ReadMqtt(page)); }),
    SetButton(IDC_MQTT_SET_LOGIN, [](HWND page) { return BuildMqttLogin(ReadMqtt(page)); }),
    SetButton(IDC_MQTT_SET_TEST_WEB, [](HWND page) { return BuildMqttTestWeb(ReadMqtt(page)); }),
    SetButton(IDC_MQTT_SET_CLIENT_ID, [](HWND page) { return BuildMqttClientId(ReadMqtt(page)); }),
    SetButton(IDC_MQTT_SET_NTP, [](HWND page) { return BuildMqttNtp(ReadMqtt(page)); }),
    SetButton(IDC_MQTT_SET_SUB_TOPIC, [](HWND page) { return BuildMqttSubTopic(ReadMqtt(page)); }),
    SetButton(IDC_MQTT_SET_QOS, [](HWND page) { return BuildMqttQos(ReadMqtt(page)); }),
    SetButton(IDC_MQTT_SET_PUB_RECEIPT,
              [](HWND page) { return BuildMqttPubReceipt(ReadMqtt(page)); }),
    SetButton(IDC_MQTT_SET_HEARTBEAT_INTERVAL,
              [](HWND page) { return BuildMqttHeartbeatInterval(ReadMqtt(page)); }),
    SetButton(IDC_MQTT_SET_HEARTBEAT_TOPIC,
              [](HWND page) { return BuildMqttHeartbeatTopic(ReadMqtt(page)); }),
    SetButton(IDC_MQTT_SET_TICKET_REPLY_TOPIC,
              [](HWND page) { return BuildMqttTicketReplyTopic(ReadMqtt(page)); }),
    SetButton(IDC_MQTT_SET_KEEPALIVE_INTERVAL,
              [](HWND page) { return BuildMqttKeepAliveInterval(ReadMqtt(page)); }),
};

INT_PTR CALLBACK MqttPageProc(HWND page, UINT message, WPARAM wParam, LPARAM) {
    return HandlePageMessage(page, message, wParam, {InitMqtt, kMqttActions});
}

}  // namespace

HWND CreateMqttPage(HWND parent) { return CreatePageDialog(parent, IDD_MQTT, MqttPageProc); }
