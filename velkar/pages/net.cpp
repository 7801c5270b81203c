/*
 * Builds the two framed commands of the network page and describes their buttons. The interface
 * command grows with its flag: without fixed addresses it stops after the flag, and with them it
 * carries five addresses in a set order. The name command is independent of it and can be sent
 * alone.
 */
#include "velkar/pages/net.h"

#include "velkar/pages/byte_fields.h"
#include "velkar/pages/ethernet.h"
#include "velkar/pages/text_rules.h"

PageResult BuildNetInterface(const NetValues& v) {
    ByteVec payload = {0x1F, 0x49, static_cast<uint8_t>(v.interfaceType),
                       static_cast<uint8_t>(v.fixedAddress ? 1 : 0)};
    // With the flag off the address fields are not even read, so bad text in them cannot block the
    // command.
    if (v.fixedAddress) {
        for (const std::u16string* field :
             {&v.address, &v.mask, &v.gateway, &v.mainDns, &v.secondDns}) {
            // The payload is local, so a refusal at the third address also drops the two already
            // read and nothing partial is sent.
            if (!ReadAddressField(*field, 99, payload))
                return Refuse(std::u16string(kInvalidIpText));
        }
    }
    return SendFramed(payload);
}

PageResult BuildNetName(const NetValues& v) {
    ByteVec payload = {0x1F, 0x4E};
    // The limit of 127 leaves out the closing 00: Printer gives 2 + 7 + 1 = 10 payload bytes.
    PutText(payload, ToNarrowField(v.name, 127));
    payload.push_back(0x00);
    return SendFramed(payload);
}

const PageDescription<NetValues>& NetPageDescription() {
    using V = NetValues;
    // The final true on the interface button sets changesReach, so a run of several commands sends
    // it last.
    static const PageDescription<V> desc{
        "net",
        "network interface with optional fixed addresses, and the network name",
        {SetButton<V>("interface", "set interface type and addresses",
                      {ChoiceField("interface", u"NETNetworkInterfaceType",
                                   "interface carrying the network service", &V::interfaceType,
                                   {"ethernet", "wifi"}),
                       FlagField("fixed-address", u"NETFixedIP", "use the fixed addresses below",
                                 &V::fixedAddress),
                       AddressField("address", nullptr, "fixed IPv4 address", &V::address),
                       AddressField("mask", nullptr, "network mask", &V::mask),
                       AddressField("gateway", nullptr, "gateway", &V::gateway),
                       AddressField("main-dns", nullptr, "first DNS server", &V::mainDns),
                       AddressField("second-dns", nullptr, "second DNS server", &V::secondDns)},
                      BuildNetInterface, true),
         SetButton<V>("name", "set the network name",
                      {TextField("name", u"NETNetName", "network name", &V::name)}, BuildNetName)}};
    return desc;
}
