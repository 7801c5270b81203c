/*
 * Checks the MQTT page's commands, from typed texts and numbers to list selections. Most begin
 * with 1F 28 54, a length and a tag letter, while the login uses 1F 28 51 and has no tag. Text
 * commands carry no check byte; the selection commands end in the XOR of tag and value.
 */
#include "velkar/pages/mqtt.h"

#include <gtest/gtest.h>

#include "test_bytes.h"

namespace {

std::string One(const PageResult& r) {
    EXPECT_FALSE(r.Refused());
    return r.jobs.size() == 1 ? HexText(r.jobs[0]) : "jobs: " + std::to_string(r.jobs.size());
}

// Numbers are big-endian here, unlike the GPRS port: 1883 goes out as 07 5B, and 65536 keeps its
// low 16 bits, 00 00. The time zone is sent in quarter hours as a signed byte, so 8 gives 20 and
// -5 gives -20, EC. In the login a NUL separates user and password, and nothing follows the
// password.
TEST(MqttPage, TextCommands) {
    struct Case {
        const char* what;
        PageResult result;
        const char* bytes;
    };
    const Case cases[] = {
        {"server and port", BuildMqttServer({.server = u"10.0.0.2", .port = u"1883"}),
         "1F 28 54 0C 00 53 31 30 2E 30 2E 30 2E 32 00 07 5B"},
        {"port 65536", BuildMqttServer({.server = u"a", .port = u"65536"}),
         "1F 28 54 05 00 53 61 00 00 00"},
        {"NTP and zone", BuildMqttNtp({.ntpServer = u"pool", .zone = u"8"}),
         "1F 28 54 07 00 54 70 6F 6F 6C 00 20"},
        {"negative zone", BuildMqttNtp({.ntpServer = u"", .zone = u"-5"}),
         "1F 28 54 03 00 54 00 EC"},
        {"login", BuildMqttLogin({.user = u"ab", .password = u""}), "1F 28 51 03 00 61 62 00"},
        {"login both", BuildMqttLogin({.user = u"u", .password = u"pw"}),
         "1F 28 51 04 00 75 00 70 77"},
        {"test web", BuildMqttTestWeb({.testWeb = u"ab"}), "1F 28 54 04 00 44 61 62 00"},
        {"empty test web", BuildMqttTestWeb({.testWeb = u""}), "1F 28 54 02 00 44 00"},
        {"client id", BuildMqttClientId({.clientId = u"c1"}), "1F 28 54 04 00 43 63 31 00"},
        {"empty client id", BuildMqttClientId({}), "1F 28 54 04 00 43 00 00 00 00"},
        {"empty heartbeat topic", BuildMqttHeartbeatTopic({}), "1F 28 54 04 00 68 00 00 00 00"},
        {"heartbeat topic", BuildMqttHeartbeatTopic({.heartbeatTopic = u"t"}),
         "1F 28 54 03 00 68 74 00"},
        {"empty reply topic", BuildMqttTicketReplyTopic({}), "1F 28 54 04 00 72 00 00 00 00"},
        {"heartbeat 30", BuildMqttHeartbeatInterval({}), "1F 28 54 05 00 48 00 00 00 1E"},
        {"keep-alive -2", BuildMqttKeepAliveInterval({.keepAliveInterval = u"-2"}),
         "1F 28 54 05 00 50 FF FF FF FE"},
    };
    for (const Case& c : cases) EXPECT_EQ(One(c.result), c.bytes) << c.what;
}

// QoS is sent as the list index plus one, so no selection (-1) becomes 00, while the topic list
// sends its index unchanged. One topic choice yields two commands, tagged 54 and 49, joined in a
// single job so that they go out together.
TEST(MqttPage, SelectionCommands) {
    EXPECT_EQ(One(BuildMqttQos({.qos = 1})), "1F 28 54 03 00 51 02 53");
    EXPECT_EQ(One(BuildMqttQos({.qos = -1})), "1F 28 54 03 00 51 00 51");
    EXPECT_EQ(One(BuildMqttSubTopic({.subTopic = 1})),
              "1F 28 54 03 00 54 01 55 1F 28 54 03 00 49 01 48");
    // Text typed into the list leaves no selection: index -1 goes out as FF.
    EXPECT_EQ(One(BuildMqttSubTopic({.subTopic = -1})),
              "1F 28 54 03 00 54 FF AB 1F 28 54 03 00 49 FF B6");
    EXPECT_EQ(One(BuildMqttPubReceipt({})), "1F 28 54 03 00 52 00 52");
    EXPECT_EQ(One(BuildMqttPubReceipt({.pubReceipt = 1})), "1F 28 54 03 00 52 01 53");
}

}  // namespace
