// MQTT page: broker, login, test address, client identifier, time source, subscription
// source, receipt publishing, quality of service, heartbeat, reply topic and keep-alive,
// one button each, sent as 1F 28 54 (and 1F 28 51 for the login) function commands.
#pragma once
#include <string>

#include "velkar/pages/page_description.h"
#include "velkar/pages/page_result.h"

// Pre-filled fields the user replaces. The broker address is a documentation-range
// placeholder (TEST-NET-3) so that tickets never go to a stranger's broker by default; the
// login words are settings like any other field, not credentials of any service.
inline constexpr char16_t kMqttDefaultServer[] = u"203.0.113.20";
inline constexpr char16_t kMqttDefaultUser[] = u"user";
inline constexpr char16_t kMqttDefaultPassword[] = u"pass";
inline constexpr char16_t kMqttDefaultTestWeb[] = u"www.example.com";
inline constexpr char16_t kMqttDefaultNtpServer[] = u"pool.ntp.org";

constexpr int kMqttSubTopicCount = 3;
extern const char16_t* const kMqttSubTopicItems[kMqttSubTopicCount];
constexpr int kMqttPubReceiptCount = 2;
extern const char16_t* const kMqttPubReceiptItems[kMqttPubReceiptCount];
constexpr int kMqttQosCount = 2;
extern const char16_t* const kMqttQosItems[kMqttQosCount];

struct MqttValues {
    std::u16string server = kMqttDefaultServer;
    std::u16string port = u"1883";
    std::u16string user = kMqttDefaultUser;
    std::u16string password = kMqttDefaultPassword;
    std::u16string clientId{};
    std::u16string testWeb = kMqttDefaultTestWeb;
    std::u16string ntpServer = kMqttDefaultNtpServer;
    std::u16string zone = u"8";  // hours
    int subTopic = 0;            // -1 when the user typed into the list instead of choosing
    int pubReceipt = 0;          // -1 likewise
    int qos = 0;
    std::u16string heartbeatInterval = u"30";
    std::u16string heartbeatTopic{};
    std::u16string ticketReplyTopic{};
    std::u16string keepAliveInterval = u"30";
};

// 53: server text, 00, port big-endian.
PageResult BuildMqttServer(const MqttValues& v);
// 1F 28 51: user name, 00, password (no sub-function, no terminator).
PageResult BuildMqttLogin(const MqttValues& v);
// 44: text, 00.
PageResult BuildMqttTestWeb(const MqttValues& v);
// 43: text, 00; an empty identifier sends 43 and four 00 bytes.
PageResult BuildMqttClientId(const MqttValues& v);
// 54: server text, 00, zone in quarter hours.
PageResult BuildMqttNtp(const MqttValues& v);
// 54 i x and 49 i x in one write.
PageResult BuildMqttSubTopic(const MqttValues& v);
// 51 q x with q = index + 1.
PageResult BuildMqttQos(const MqttValues& v);
// 52 r x.
PageResult BuildMqttPubReceipt(const MqttValues& v);
// 48: interval, 32-bit big-endian.
PageResult BuildMqttHeartbeatInterval(const MqttValues& v);
// 68: topic, 00; empty as for the client identifier.
PageResult BuildMqttHeartbeatTopic(const MqttValues& v);
// 72: topic, 00; empty as for the client identifier.
PageResult BuildMqttTicketReplyTopic(const MqttValues& v);
// 50: interval, 32-bit big-endian.
PageResult BuildMqttKeepAliveInterval(const MqttValues& v);

// The page described once: its fields and buttons.
const PageDescription<MqttValues>& MqttPageDescription();
