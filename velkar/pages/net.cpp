#include "velkar/pages/net.h"

#include "velkar/pages/byte_fields.h"
#include "velkar/pages/ethernet.h"
#include "velkar/pages/text_rules.h"

PageResult BuildNetInterface(const NetValues& v) {
    ByteVec payload = {0x1F, 0x49, static_cast<uint8_t>(v.interfaceType),
                       static_cast<uint8_t>(v.fixedAddress ? 1 : 0)};
    if (v.fixedAddress) {
        for (const std::u16string* field :
             {&v.address, &v.mask, &v.gateway, &v.mainDns, &v.secondDns}) {
            if (!ReadAddressField(*field, 99, payload))
                return Refuse(std::u16string(kInvalidIpText));
        }
    }
    return SendFramed(payload);
}

PageResult BuildNetName(const NetValues& v) {
    ByteVec payload = {0x1F, 0x4E};
    PutText(payload, ToNarrowField(v.name, 127));
    payload.push_back(0x00);
    return SendFramed(payload);
}
