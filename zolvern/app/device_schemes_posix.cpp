#include "zolvern/app/device_schemes.h"

#include <avahi-client/client.h>
#include <avahi-common/simple-watch.h>
#include <pappl/pappl.h>

#include "zolvern/app/serial_device.h"

// PAPPL 1.3 adds its built-in schemes only when it first looks a scheme up and finds none, and
// keeps the first scheme registered under a name. These add them; they are exported by the
// library (Debian lists them among its symbols) though its headers keep them to itself.
extern "C" {
void _papplDeviceAddFileScheme(void);
void _papplDeviceAddNetworkSchemes(void);
void _papplDeviceAddUSBScheme(void);
}

namespace {

void IgnoreClientState(AvahiClient*, AvahiClientState, void*) {}

// True when the machine's DNS-SD service (avahi-daemon over D-Bus) answers. PAPPL 1.3's
// DNS-SD browse passes a client it could not make on to Avahi, which aborts the whole process:
// the web interface's "Add Printer" page and the devices sub-command list every scheme.
bool DnssdServiceAnswers() {
    AvahiSimplePoll* poll = avahi_simple_poll_new();
    if (poll == nullptr) return false;
    int error = 0;
    AvahiClient* client = avahi_client_new(avahi_simple_poll_get(poll), AvahiClientFlags(0),
                                           IgnoreClientState, nullptr, &error);
    if (client != nullptr) avahi_client_free(client);
    avahi_simple_poll_free(poll);
    return client != nullptr;
}

// The dnssd scheme without DNS-SD: nothing to list, and a printer added with a dnssd: URI
// fails to open with a reason instead of taking the server down.
bool OpenWithoutDnssd(pappl_device_t* device, const char* uri, const char*) {
    papplDeviceError(device, "DNS-SD is not available (avahi-daemon is not running): %s", uri);
    return false;
}
void CloseWithoutDnssd(pappl_device_t*) {}
ssize_t ReadWithoutDnssd(pappl_device_t*, void*, size_t) { return -1; }
ssize_t WriteWithoutDnssd(pappl_device_t*, const void*, size_t) { return -1; }

}  // namespace

void AddDeviceSchemes() {
    if (!DnssdServiceAnswers()) {
        papplDeviceAddScheme("dnssd", PAPPL_DEVTYPE_DNS_SD, nullptr, OpenWithoutDnssd,
                             CloseWithoutDnssd, ReadWithoutDnssd, WriteWithoutDnssd, nullptr,
                             nullptr);
    }
    _papplDeviceAddFileScheme();
    _papplDeviceAddNetworkSchemes();
    _papplDeviceAddUSBScheme();
    AddSerialDeviceScheme();
}
