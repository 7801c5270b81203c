#include "velkar/system/mac_address.h"

#include "velkar/shell/windows_headers_win.h"
#include <nb30.h>

#include <cstring>

namespace {

// The adapter status answer: the fixed part and room for the name table, 600 bytes in all.
struct AdapterStatusBuffer {
    ADAPTER_STATUS status;
    NAME_BUFFER names[30];
};
static_assert(sizeof(AdapterStatusBuffer) == 600);

}  // namespace

std::optional<MacAddress> FirstAdapterMacAddress() {
    LANA_ENUM lanas{};
    NCB ncb{};
    ncb.ncb_command = NCBENUM;
    ncb.ncb_buffer = reinterpret_cast<PUCHAR>(&lanas);
    ncb.ncb_length = sizeof lanas;
    if (Netbios(&ncb) != NRC_GOODRET || lanas.length == 0) return std::nullopt;

    // Every listed adapter is reset; only the outcome of the last reset counts.
    UCHAR reset = NRC_GOODRET;
    for (UCHAR i = 0; i < lanas.length; ++i) {
        ncb = NCB{};
        ncb.ncb_command = NCBRESET;
        ncb.ncb_lana_num = lanas.lana[i];
        reset = Netbios(&ncb);
    }
    if (reset != NRC_GOODRET) return std::nullopt;

    AdapterStatusBuffer answer{};
    ncb = NCB{};
    ncb.ncb_command = NCBASTAT;
    ncb.ncb_lana_num = lanas.lana[0];
    std::memset(ncb.ncb_callname, ' ', NCBNAMSZ);
    ncb.ncb_callname[0] = '*';
    ncb.ncb_buffer = reinterpret_cast<PUCHAR>(&answer);
    ncb.ncb_length = sizeof answer;
    if (Netbios(&ncb) != NRC_GOODRET) return std::nullopt;
    MacAddress mac;
    std::memcpy(mac.data(), answer.status.adapter_address, mac.size());
    return mac;
}
