/*
 * Checks the wired Ethernet page and the network page, which share the configuration frame and the
 * address parser. OnlyJob compares the whole frame, while Payload strips it where only the fields
 * matter. Address errors must give a refusal text and no job.
 */
#include <gtest/gtest.h>

#include "test_bytes.h"
#include "velkar/pages/ethernet.h"
#include "velkar/pages/net.h"

namespace {

std::string OnlyJob(const PageResult& r) {
    EXPECT_FALSE(r.Refused());
    EXPECT_EQ(r.jobs.size(), 1u);
    // The checks above don't end the test, so an empty job list has to be handled before indexing.
    return r.jobs.empty() ? "" : HexText(r.jobs[0]);
}

// Payload of a framed single job (frame header and check byte removed).
std::string Payload(const PageResult& r) {
    const ByteVec& f = r.jobs.at(0);
    return HexText(ByteVec(f.begin() + 5, f.end() - 1));
}

TEST(EthernetPage, DefaultsSendAddressMacAndSpeed) {
    EthernetValues v;
    EXPECT_EQ(OnlyJob(BuildEthernetAddress(v)), "1F 28 0F 07 00 1F 69 C0 A8 01 57 48");
    EXPECT_EQ(Payload(BuildEthernetMac(v)), "1F 6D 00 64 65 66 67 68");
    EXPECT_EQ(Payload(BuildEthernetSpeed(v)), "1F 70 00 00 84");
    // Five header bytes, five payload bytes and the check byte.
    EXPECT_EQ(BuildEthernetSpeed(v).jobs[0].size(), 11u);
}

TEST(EthernetPage, MacFieldsReadAsHexLowByte) {
    EthernetValues v;
    // Each field is a hex number cut to its low byte: "100" is 0x100 and gives 00, as does an
    // empty field.
    v.mac = {u"AA", u"bb", u"1", u"", u"FF", u"100"};
    EXPECT_EQ(Payload(BuildEthernetMac(v)), "1F 6D AA BB 01 00 FF 00");
}

TEST(EthernetPage, SpeedEntries) {
    const char* expected[] = {"00 00 84", "01 01 01", "01 01 00", "01 00 01", "01 00 00"};
    EthernetValues v;
    for (int i = 0; i < kEthernetSpeedCount; ++i) {
        v.speed = i;
        EXPECT_EQ(Payload(BuildEthernetSpeed(v)), std::string("1F 70 ") + expected[i]);
    }
    v.speed = -1;  // no selection reads as the first entry
    EXPECT_EQ(Payload(BuildEthernetSpeed(v)), "1F 70 00 00 84");
}

TEST(EthernetPage, BadAddressIsRefused) {
    EthernetValues v;
    v.address = u"192.168.1.256";
    PageResult r = BuildEthernetAddress(v);
    EXPECT_TRUE(r.Refused());
    EXPECT_TRUE(r.jobs.empty());
    EXPECT_EQ(r.refusal, u"Invalid IP Address");
}

TEST(NetPage, InterfaceWithoutFixedAddress) {
    NetValues v;
    v.interfaceType = 1;
    // After 1F 49 come the interface type and the fixed-address flag. With the flag at 0 no
    // addresses follow, which is why bad texts in them are ignored.
    EXPECT_EQ(OnlyJob(BuildNetInterface(v)), "1F 28 0F 05 00 1F 49 01 00 57");
    // Bad texts in the address fields do not matter while they are not used.
    v.address = u"not an address";
    EXPECT_FALSE(BuildNetInterface(v).Refused());
}

TEST(NetPage, FixedAddressesFollowInFieldOrder) {
    NetValues v;
    v.fixedAddress = true;
    v.mainDns = u"8.8.4.4";
    v.secondDns = u"1.1.1.1";
    PageResult r = BuildNetInterface(v);
    ASSERT_EQ(r.jobs.size(), 1u);
    // 5 header bytes, 4 command bytes, five addresses of 4 bytes and the check byte make 30.
    EXPECT_EQ(r.jobs[0].size(), 30u);
    EXPECT_EQ(Payload(r),
              "1F 49 00 01 C0 A8 01 57 FF FF FF 00 C0 A8 01 01 08 08 04 04 01 01 01 01");
}

TEST(NetPage, AnyBadFixedAddressRefusesTheCommand) {
    NetValues v;
    v.fixedAddress = true;
    // The last field in the payload is the bad one, so the four good addresses before it must not
    // go out as a partial command.
    v.secondDns = u"1.2.3";
    EXPECT_EQ(BuildNetInterface(v).refusal, u"Invalid IP Address");
    EXPECT_TRUE(BuildNetInterface(v).jobs.empty());
}

TEST(NetPage, NameIsZeroTerminatedAndLimited) {
    NetValues v;
    EXPECT_EQ(Payload(BuildNetName(v)), "1F 4E 50 72 69 6E 74 65 72 00");
    v.name.clear();
    EXPECT_EQ(Payload(BuildNetName(v)), "1F 4E 00");
    v.name = std::u16string(200, u'n');
    // 200 characters are cut to 127; the 3 are 1F 4E and the terminator, the 6 are the frame.
    EXPECT_EQ(BuildNetName(v).jobs[0].size(), 127u + 3 + 6);
}

}  // namespace
