/*
 * Builds the modem's server command and the three access point commands, all sent raw, and
 * describes the page with a button for each. The access point builders share ApnCommand and differ
 * only in the field letter and the text they pass.
 */
#include "velkar/pages/gprs.h"

#include "velkar/pages/byte_fields.h"
#include "velkar/pages/text_rules.h"

namespace {

PageResult ApnCommand(uint8_t field, const std::u16string& text) {
    const std::string bytes = ToNarrowField(text, 99);
    ByteVec command = {0x1F, 0x28, 0x67};
    // The count is taken after conversion, since it must be in bytes sent and not in characters
    // typed; the extra one is the field letter. The name "CMNET" gives 06 00, 4E and five text
    // bytes.
    PutLE16(command, static_cast<uint32_t>(bytes.size() + 1));
    command.push_back(field);
    PutText(command, bytes);
    return SendRaw(command);
}

}  // namespace

PageResult BuildGprsServer(const GprsValues& v) {
    // Only the low 16 bits are kept: 9300 (0x2454) goes as 54 24, and 70000 would go as 4464. The
    // page's range of 1 to 65535 stays within that width.
    const auto port = static_cast<uint16_t>(DecimalTextToInt(LimitChars(v.port, 99)));
    ByteVec command = {0x1F, 0x73};
    PutLE16(command, port);
    PutText(command, ToNarrowField(v.server, 99));
    // This command has no count, so the 00 is what marks the end of the server text.
    command.push_back(0x00);
    return SendRaw(command);
}

PageResult BuildGprsApnName(const GprsValues& v) { return ApnCommand('N', v.apnName); }

PageResult BuildGprsApnUser(const GprsValues& v) { return ApnCommand('U', v.apnUser); }

PageResult BuildGprsApnPassword(const GprsValues& v) { return ApnCommand('P', v.apnPassword); }

const PageDescription<GprsValues>& GprsPageDescription() {
    using V = GprsValues;
    static const PageDescription<V> desc{
        "gprs",
        "GPRS server, access point name, user and password",
        {SetButton<V>("server", "set server and port",
                      {TextField("server", nullptr, "server address", &V::server),
                       NumberField("port", nullptr, "server port", &V::port, {1, 0xFFFF})},
                      BuildGprsServer),
         SetButton<V>("apn-name", "set the access point name",
                      {TextField("apn-name", nullptr, "access point name", &V::apnName)},
                      BuildGprsApnName),
         SetButton<V>("apn-user", "set the access point user",
                      {TextField("apn-user", nullptr, "access point user", &V::apnUser)},
                      BuildGprsApnUser),
         SetButton<V>(
             "apn-password", "set the access point password",
             {TextField("apn-password", nullptr, "access point password", &V::apnPassword)},
             BuildGprsApnPassword)}};
    return desc;
}
