#include "velkar/system/mac_address.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include <algorithm>
#include <cstring>

#if defined(__linux__)
#include <netpacket/packet.h>
#else
#include <net/if_dl.h>
#endif

namespace {

// The six hardware bytes of a link-layer address entry, when it has exactly six.
bool LinkAddress(const sockaddr* address, MacAddress& mac) {
#if defined(__linux__)
    if (address->sa_family != AF_PACKET) return false;
    const auto* link = reinterpret_cast<const sockaddr_ll*>(address);
    if (link->sll_halen != mac.size()) return false;
    std::memcpy(mac.data(), link->sll_addr, mac.size());
#else
    if (address->sa_family != AF_LINK) return false;
    const auto* link = reinterpret_cast<const sockaddr_dl*>(address);
    if (link->sdl_alen != mac.size()) return false;
    std::memcpy(mac.data(), LLADDR(link), mac.size());
#endif
    return std::any_of(mac.begin(), mac.end(), [](uint8_t b) { return b != 0; });
}

}  // namespace

// Interfaces that are up come first, so a dormant virtual device listed early does not
// hide the working adapter; a PC whose adapters are all down still has an address.
std::optional<MacAddress> FirstAdapterMacAddress() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return std::nullopt;
    std::optional<MacAddress> found;
    for (bool requireUp : {true, false}) {
        for (const ifaddrs* entry = list; entry != nullptr && !found; entry = entry->ifa_next) {
            MacAddress mac;
            if (entry->ifa_addr == nullptr || (entry->ifa_flags & IFF_LOOPBACK) != 0) continue;
            if (requireUp && (entry->ifa_flags & IFF_UP) == 0) continue;
            if (LinkAddress(entry->ifa_addr, mac)) found = mac;
        }
    }
    freeifaddrs(list);
    return found;
}
