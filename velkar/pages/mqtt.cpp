/*
 * Builds the MQTT page's commands and describes its buttons, each of which sends only the fields
 * it reads. Most builders assemble a body and let MqttCommand put the header, count and
 * sub-function in front; the login has a header of its own, and an empty optional text has a fixed
 * form. Texts are narrowed and cut to a limit before they are measured, so the count matches the
 * bytes sent. Nothing is kept between calls: the result depends on the MqttValues passed in.
 */
#include "velkar/pages/mqtt.h"

#include "velkar/pages/byte_fields.h"
#include "velkar/pages/text_rules.h"

// The index chosen here is the byte sent by BuildMqttSubTopic, so reordering the entries changes
// what the printer is told.
const char16_t* const kMqttSubTopicItems[kMqttSubTopicCount] = {u"From CPUUUID", u"From MAC",
                                                                u"From IMEI"};
const char16_t* const kMqttPubReceiptItems[kMqttPubReceiptCount] = {u"Don't Publish Receipt Info",
                                                                    u"Publish Receipt Info"};
// The entries start at 1 while list indexes start at 0, which is why BuildMqttQos adds 1.
const char16_t* const kMqttQosItems[kMqttQosCount] = {u"1", u"2"};

namespace {

constexpr uint8_t kMqttFunction = 0x54;

// 1F 28 54, count, sub-function, body.
ByteVec MqttCommand(uint8_t sub, const ByteVec& body) {
    ByteVec bytes = {0x1F, 0x28, kMqttFunction};
    // The extra 1 is the sub-function byte. A check byte, where a command has one, is already part
    // of the body and is counted there.
    PutLE16(bytes, static_cast<uint32_t>(body.size() + 1));
    bytes.push_back(sub);
    bytes.insert(bytes.end(), body.begin(), body.end());
    return bytes;
}

// The closing 00 marks where the text ends, so that a port or zone appended after it can be told
// from the text.
ByteVec TextBody(const std::u16string& text) {
    ByteVec body;
    PutText(body, ToNarrowField(text, 99));
    body.push_back(0x00);
    return body;
}

// A text that may be left empty: empty sends the sub-function and four 00 bytes under the
// count 4 that the printer expects for this form (one less than the bytes that follow).
PageResult OptionalText(uint8_t sub, const std::u16string& text) {
    if (text.empty()) return SendRaw({0x1F, 0x28, kMqttFunction, 0x04, 0x00, sub, 0, 0, 0, 0});
    return SendRaw(MqttCommand(sub, TextBody(text)));
}

// One selection value followed by its XOR with the sub-function.
ByteVec Selection(uint8_t sub, int value) {
    const auto v = static_cast<uint8_t>(value);
    return MqttCommand(sub, {v, static_cast<uint8_t>(v ^ sub)});
}

// The number takes four bytes with the highest first, so 30 is sent as 00 00 00 1E and the count
// is 5.
PageResult Interval(uint8_t sub, const std::u16string& text) {
    ByteVec body;
    PutBE(body, static_cast<uint32_t>(DecimalTextToInt(LimitChars(text, 99))), 4);
    return SendRaw(MqttCommand(sub, body));
}

}  // namespace

PageResult BuildMqttServer(const MqttValues& v) {
    ByteVec body = TextBody(v.server);
    // The port follows the text's 00 as two bytes, high byte first: 1883 is sent as 07 5B.
    PutBE(body, static_cast<uint16_t>(DecimalTextToInt(LimitChars(v.port, 99))), 2);
    return SendRaw(MqttCommand(0x53, body));
}

PageResult BuildMqttLogin(const MqttValues& v) {
    ByteVec body;
    PutText(body, ToNarrowField(v.user, 58));
    // This 00 is the only boundary between the two texts; the password's end follows from the
    // count.
    body.push_back(0x00);
    PutText(body, ToNarrowField(v.password, 58));
    ByteVec bytes = {0x1F, 0x28, 0x51};
    // No 1 is added here, unlike in MqttCommand, because this command has no sub-function. With
    // user and pass the body is 4 + 1 + 4 bytes, so the count is 9.
    PutLE16(bytes, static_cast<uint32_t>(body.size()));
    bytes.insert(bytes.end(), body.begin(), body.end());
    return SendRaw(bytes);
}

PageResult BuildMqttTestWeb(const MqttValues& v) {
    return SendRaw(MqttCommand(0x44, TextBody(v.testWeb)));
}

// The identifier may be empty, so it goes through OptionalText; the test address always takes the
// ordinary text form.
PageResult BuildMqttClientId(const MqttValues& v) { return OptionalText(0x43, v.clientId); }

PageResult BuildMqttNtp(const MqttValues& v) {
    ByteVec body = TextBody(v.ntpServer);
    const auto zone = static_cast<uint32_t>(DecimalTextToInt(LimitChars(v.zone, 99)));
    // Unsigned arithmetic wraps, so the low byte is right for negative zones too: 8 gives 20 hex,
    // and -5 gives -20, sent as EC. The page's range of -12 to 14 hours gives -48 to 56, which
    // fits a signed byte.
    body.push_back(static_cast<uint8_t>(zone * 4));  // quarter hours
    return SendRaw(MqttCommand(0x54, body));
}

PageResult BuildMqttSubTopic(const MqttValues& v) {
    ByteVec bytes = Selection(0x54, v.subTopic);
    // The same index is sent under a second sub-function with its own header and check. For index
    // 1 the two commands end in 54 01 55 and 49 01 48, and joining them first makes them one
    // write.
    const ByteVec second = Selection(0x49, v.subTopic);
    bytes.insert(bytes.end(), second.begin(), second.end());
    return SendRaw(bytes);
}

// The first entry, index 0, is sent as 51 01 50 and the second as 51 02 53.
PageResult BuildMqttQos(const MqttValues& v) { return SendRaw(Selection(0x51, v.qos + 1)); }

PageResult BuildMqttPubReceipt(const MqttValues& v) {
    return SendRaw(Selection(0x52, v.pubReceipt));
}

// Differs from the keep-alive command only in its sub-function, 48 instead of 50.
PageResult BuildMqttHeartbeatInterval(const MqttValues& v) {
    return Interval(0x48, v.heartbeatInterval);
}

PageResult BuildMqttHeartbeatTopic(const MqttValues& v) {
    return OptionalText(0x68, v.heartbeatTopic);
}

PageResult BuildMqttTicketReplyTopic(const MqttValues& v) {
    return OptionalText(0x72, v.ticketReplyTopic);
}

PageResult BuildMqttKeepAliveInterval(const MqttValues& v) {
    return Interval(0x50, v.keepAliveInterval);
}

const PageDescription<MqttValues>& MqttPageDescription() {
    using V = MqttValues;
    // Port 0 is refused by the field's check; the upper limit is what the two port bytes can hold.
    constexpr NumberRange kPort{1, 0xFFFF};
    constexpr NumberRange kInterval{0, 0xFFFFFFFF};  // 32 bits
    // Built once, on the first call. The receipt choices off and on replace the longer list texts
    // but must keep their order, because the index is the value sent.
    static const PageDescription<V> desc{
        "mqtt",
        "MQTT broker, login, identifiers, topics and intervals",
        {SetButton<V>("server", "set broker and port",
                      {TextField("server", nullptr, "broker address", &V::server),
                       NumberField("port", nullptr, "broker port", &V::port, kPort)},
                      BuildMqttServer),
         SetButton<V>("login", "set user name and password",
                      {TextField("user", nullptr, "user name", &V::user),
                       TextField("password", nullptr, "password", &V::password)},
                      BuildMqttLogin),
         SetButton<V>("test-web", "set the test address",
                      {TextField("test-web", nullptr,
                                 "address the printer tests its connection with", &V::testWeb)},
                      BuildMqttTestWeb),
         SetButton<V>("client-id", "set the client identifier",
                      {TextField("client-id", nullptr, "client identifier", &V::clientId)},
                      BuildMqttClientId),
         SetButton<V>("ntp", "set time server and zone",
                      {TextField("ntp-server", nullptr, "time server", &V::ntpServer),
                       // The zones of the world; sent in quarter hours.
                       NumberField("zone", nullptr, "time zone, hours", &V::zone, {-12, 14})},
                      BuildMqttNtp),
         SetButton<V>("sub-topic", "set the subscription source",
                      {ChoiceField("sub-topic", nullptr, "subscription source", &V::subTopic,
                                   EntryNames(kMqttSubTopicItems))},
                      BuildMqttSubTopic),
         SetButton<V>("qos", "set the quality of service",
                      {ChoiceField("qos", nullptr, "quality of service", &V::qos,
                                   EntryNames(kMqttQosItems))},
                      BuildMqttQos),
         SetButton<V>("pub-receipt", "set receipt publishing",
                      {ChoiceField("pub-receipt", nullptr, "receipt publishing", &V::pubReceipt,
                                   {"off", "on"})},
                      BuildMqttPubReceipt),
         SetButton<V>("heartbeat-interval", "set the heartbeat interval",
                      {NumberField("heartbeat-interval", nullptr, "heartbeat interval",
                                   &V::heartbeatInterval, kInterval)},
                      BuildMqttHeartbeatInterval),
         SetButton<V>(
             "heartbeat-topic", "set the heartbeat topic",
             {TextField("heartbeat-topic", nullptr, "heartbeat topic", &V::heartbeatTopic)},
             BuildMqttHeartbeatTopic),
         SetButton<V>(
             "ticket-reply-topic", "set the ticket reply topic",
             {TextField("ticket-reply-topic", nullptr, "ticket reply topic", &V::ticketReplyTopic)},
             BuildMqttTicketReplyTopic),
         SetButton<V>("keep-alive-interval", "set the keep-alive interval",
                      {NumberField("keep-alive-interval", nullptr, "keep-alive interval",
                                   &V::keepAliveInterval, kInterval)},
                      BuildMqttKeepAliveInterval)}};
    return desc;
}
