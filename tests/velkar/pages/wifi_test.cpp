/*
 * Checks the Wi-Fi page, whose commands travel inside the 1F 28 0F config frame. The settings
 * payload is 1F 77, a length byte and the SSID, two security bytes, then a length byte and the
 * key. A malformed wireless address gives a refusal text instead.
 */
#include "velkar/pages/wifi.h"

#include <gtest/gtest.h>

#include "test_bytes.h"

namespace {

// Strips the five leading frame bytes and the final check byte, so callers compare the payload
// only. The job must be a complete frame.
ByteVec Payload(const PageResult& r) {
    const ByteVec& f = r.jobs.at(0);
    return ByteVec(f.begin() + 5, f.end() - 1);
}

TEST(WifiPage, OpenNetworkSendsNoKey) {
    WifiValues v;
    PageResult r = BuildWifiSettings(v);
    ASSERT_EQ(r.jobs.size(), 1u);
    EXPECT_EQ(HexText(Payload(r)), "1F 77 06 54 50 4C 49 4E 4B 00 00 00");
    EXPECT_EQ(r.jobs[0][3], 0x0D);
    EXPECT_EQ(r.jobs[0][4], 0x00);
}

// WPA sends 03 or 02 for the authentication choice and then the cipher index; WEP sends 00 01 or
// 01 00. Both keys are filled in, so the tail also proves that the key of the chosen mode is used
// and the other mode's fields are ignored.
TEST(WifiPage, SecurityBytesAndKeyByMode) {
    struct Case {
        WifiSecurity security;
        int wpaAuth, wpaCipher, wepAuth;
        const char* tail;  // A B k key
    } cases[] = {
        {WifiSecurity::Wpa, 1, 1, 1, "03 01 03 77 70 61"},
        {WifiSecurity::Wpa, 0, 0, 1, "02 00 03 77 70 61"},
        {WifiSecurity::Wep, 1, 1, 0, "00 01 03 77 65 70"},
        {WifiSecurity::Wep, 1, 1, 1, "01 00 03 77 65 70"},
    };
    for (const Case& c : cases) {
        WifiValues v;
        v.ssid = u"A";
        v.security = c.security;
        v.wpaAuth = c.wpaAuth;
        v.wpaCipher = c.wpaCipher;
        v.wepAuth = c.wepAuth;
        v.wpaKey = u"wpa";
        v.wepKey = u"wep";
        EXPECT_EQ(HexText(Payload(BuildWifiSettings(v))), std::string("1F 77 01 41 ") + c.tail);
    }
}

TEST(WifiPage, TextsGoOutAsUtf8ByteCounts) {
    WifiValues v;
    v.ssid = u"中文";
    EXPECT_EQ(HexText(Payload(BuildWifiSettings(v))), "1F 77 06 E4 B8 AD E6 96 87 00 00 00");
}

TEST(WifiPage, LongTextsStopAtWholeCharactersWithin98Bytes) {
    WifiValues v;
    v.ssid = std::u16string(40, u'中');  // 120 bytes of UTF-8
    v.security = WifiSecurity::Wpa;
    v.wpaKey = std::u16string(120, u'k');  // read with 98 characters
    ByteVec p = Payload(BuildWifiSettings(v));
    // Later indexes depend on this length. 98 / 3 leaves 32 whole characters, or 96 bytes, which
    // puts the key length at 3 + 96 + 2 = 101.
    ASSERT_EQ(p[2], 96);
    EXPECT_EQ(p[3 + 96 + 2], 98);
    EXPECT_EQ(p.size(), 96u + 98 + 6);
}

TEST(WifiPage, AirKissAndWirelessAddress) {
    EXPECT_EQ(HexText(BuildAirKiss(true).jobs.at(0)), "1F 28 0F 04 00 1F 4B 01 55");
    EXPECT_EQ(HexText(BuildAirKiss(false).jobs.at(0)), "1F 28 0F 04 00 1F 4B 00 54");
    WifiValues v;
    EXPECT_EQ(HexText(Payload(BuildWirelessAddress(v))), "1F 57 49 C0 A8 01 57");
    v.wirelessAddress = u"1.2.3.4.";
    EXPECT_EQ(BuildWirelessAddress(v).refusal, u"Invalid IP Address");
}

}  // namespace
