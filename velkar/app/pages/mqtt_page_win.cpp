// MQTT page: broker, login, time source, topics and intervals, one Set button per command.
#include "velkar/shell/windows_headers_win.h"

#include <span>

#include "velkar/app/described_page_win.h"
#include "velkar/app/dialog_util_win.h"
#include "velkar/app/pages/page_dialogs_win.h"
#include "velkar/pages/mqtt.h"
#include "velkar/resources/resource.h"
#include "velkar/shell/text_utf.h"

namespace {

// The two editable lists read as their selection: text typed into one leaves none (-1).
const PageWindow<MqttValues>& MqttWindow() {
    // Fifteen fields share twelve buttons, since port, password and zone have none of their own:
    // server and port, user and password, and time server and zone are neighbours in the table.
    // The action names differ from the field names in places, with "login" for the user and
    // password and "ntp" for the time source. The three lists take their texts from the kMqtt item
    // tables, so entries are added or reordered there.
    static const PageWindow<MqttValues> window{
        MqttPageDescription(),
        {EditRow(IDC_MQTT_SERVER, "server"), EditRow(IDC_MQTT_PORT, "port"),
         EditRow(IDC_MQTT_USER, "user"), EditRow(IDC_MQTT_PASSWORD, "password"),
         EditRow(IDC_MQTT_CLIENT_ID, "client-id"), EditRow(IDC_MQTT_TEST_WEB, "test-web"),
         EditRow(IDC_MQTT_NTP_SERVER, "ntp-server"), EditRow(IDC_MQTT_ZONE, "zone"),
         ListRow(IDC_MQTT_SUB_TOPIC, "sub-topic", EntryTexts(kMqttSubTopicItems)),
         ListRow(IDC_MQTT_PUB_RECEIPT, "pub-receipt", EntryTexts(kMqttPubReceiptItems)),
         ListRow(IDC_MQTT_QOS, "qos", EntryTexts(kMqttQosItems)),
         EditRow(IDC_MQTT_HEARTBEAT_INTERVAL, "heartbeat-interval"),
         EditRow(IDC_MQTT_HEARTBEAT_TOPIC, "heartbeat-topic"),
         EditRow(IDC_MQTT_TICKET_REPLY_TOPIC, "ticket-reply-topic"),
         EditRow(IDC_MQTT_KEEPALIVE_INTERVAL, "keep-alive-interval")},
        {{IDC_MQTT_SET_SERVER, "server"},
         {IDC_MQTT_SET_LOGIN, "login"},
         {IDC_MQTT_SET_TEST_WEB, "test-web"},
         {IDC_MQTT_SET_CLIENT_ID, "client-id"},
         {IDC_MQTT_SET_NTP, "ntp"},
         {IDC_MQTT_SET_SUB_TOPIC, "sub-topic"},
         {IDC_MQTT_SET_QOS, "qos"},
         {IDC_MQTT_SET_PUB_RECEIPT, "pub-receipt"},
         {IDC_MQTT_SET_HEARTBEAT_INTERVAL, "heartbeat-interval"},
         {IDC_MQTT_SET_HEARTBEAT_TOPIC, "heartbeat-topic"},
         {IDC_MQTT_SET_TICKET_REPLY_TOPIC, "ticket-reply-topic"},
         {IDC_MQTT_SET_KEEPALIVE_INTERVAL, "keep-alive-interval"}}};
    return window;
}

void InitMqtt(HWND page) {
    // All twelve buttons take the same language key. A button added to the table needs a line here
    // too, or it keeps the caption from the dialog resource.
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
    // The fields start from the defaults of MqttValues, not from settings read out of the printer.
    ShowPageValues(page, MqttWindow(), MqttValues{});
}

INT_PTR CALLBACK MqttPageProc(HWND page, UINT message, WPARAM wParam, LPARAM) {
    // The last message parameter is left unnamed and not passed on, so the handler works from the
    // message and wParam alone. For WM_COMMAND that is enough to know the button, as its ID is in
    // the low word of wParam.
    return HandleDescribedPage(page, message, wParam, MqttWindow(), {InitMqtt, {}});
}

}  // namespace

// Gives back the handle from CreatePageDialog as it is, without checking it, so a caller must deal
// with a failed creation.
HWND CreateMqttPage(HWND parent) { return CreatePageDialog(parent, IDD_MQTT, MqttPageProc); }
