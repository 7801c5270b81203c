#include "velkar/pages/gprs.h"

#include "velkar/pages/byte_fields.h"
#include "velkar/pages/text_rules.h"

namespace {

PageResult ApnCommand(uint8_t field, const std::u16string& text) {
    const std::string bytes = ToNarrowField(text, 99);
    ByteVec command = {0x1F, 0x28, 0x67};
    PutLE16(command, static_cast<uint32_t>(bytes.size() + 1));
    command.push_back(field);
    PutText(command, bytes);
    return SendRaw(command);
}

}  // namespace

PageResult BuildGprsServer(const GprsValues& v) {
    const auto port = static_cast<uint16_t>(DecimalTextToInt(LimitChars(v.port, 99)));
    ByteVec command = {0x1F, 0x73};
    PutLE16(command, port);
    PutText(command, ToNarrowField(v.server, 99));
    command.push_back(0x00);
    return SendRaw(command);
}

PageResult BuildGprsApnName(const GprsValues& v) { return ApnCommand('N', v.apnName); }

PageResult BuildGprsApnUser(const GprsValues& v) { return ApnCommand('U', v.apnUser); }

PageResult BuildGprsApnPassword(const GprsValues& v) { return ApnCommand('P', v.apnPassword); }
