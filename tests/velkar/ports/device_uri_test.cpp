// A print queue's device URI read as the port behind it, the way a port monitor's "GetPort"
// answer is read on Windows.
#include "velkar/ports/device_uri.h"

#include <gtest/gtest.h>

namespace {

// Fills only the network fields and leaves the rest at their PortRecord defaults. Expected records
// are compared whole, so a parser that set anything more would fail.
PortRecord Network(const char16_t* host, int32_t tcpPort) {
    PortRecord r;
    r.kind = ETH;
    r.hostAddress = host;
    r.tcpPort = tcpPort;
    return r;
}

// serialWord1 is 8 in every expected record, so a URI without a bits option must give 8 too.
// Parity is 0 for none, 1 for odd and 2 for even.
PortRecord Serial(const char16_t* device, int32_t baudRate, int32_t parity) {
    PortRecord r;
    r.kind = COM;
    r.comName = device;
    r.baudRate = baudRate;
    r.serialWord1 = 8;
    r.parity = parity;
    return r;
}

PortRecord Parallel(const char16_t* device) {
    PortRecord r;
    r.kind = LPT;
    r.lptName = device;
    return r;
}

PortRecord Usb(const char16_t* device) {
    PortRecord r;
    r.kind = USB;
    r.usbName = device;
    return r;
}

// The table also fixes the fallbacks: a missing port or port 0 gives 9100, a missing or
// non-numeric baud gives 19200, and the unsupported parity "mark" gives 0. Serial options may be
// split by + or &, and %2D in a host is decoded to a hyphen.
TEST(DeviceUri, PortsTheWritersReachBecomeRecords) {
    struct Case {
        const char* uri;
        PortRecord record;
    } cases[] = {
        {"socket://192.168.1.87", Network(u"192.168.1.87", 9100)},
        {"socket://127.0.0.1:9101/?snmp=false", Network(u"127.0.0.1", 9101)},
        {"socket://printer.local:0", Network(u"printer.local", 9100)},
        {"socket://shop%2Dprinter:9100?contimeout=30", Network(u"shop-printer", 9100)},
        {"serial:/dev/ttyS0?baud=115200+bits=8+parity=even+flow=none",
         Serial(u"/dev/ttyS0", 115200, 2)},
        {"serial:/dev/ttyUSB0?parity=ODD&baud=9600", Serial(u"/dev/ttyUSB0", 9600, 1)},
        {"serial:/dev/ttyUSB1", Serial(u"/dev/ttyUSB1", 19200, 0)},
        {"serial:/dev/ttyS1?baud=fast+parity=mark", Serial(u"/dev/ttyS1", 19200, 0)},
        {"serial:///dev/ttyS2?baud=38400", Serial(u"/dev/ttyS2", 38400, 0)},
        {"parallel:/dev/lp0", Parallel(u"/dev/lp0")},
        {"usb:/dev/usb/lp1", Usb(u"/dev/usb/lp1")},
        {"file:///dev/usb/lp0", Usb(u"/dev/usb/lp0")},
    };
    for (const auto& c : cases) {
        PortRecord record;
        // No expected record has a queue name, so this passes only if a successful parse clears
        // what the record held before.
        record.queueName = u"left over";
        ASSERT_TRUE(PortRecordFromDeviceUri(c.uri, &record)) << c.uri;
        EXPECT_EQ(record, c.record) << c.uri;
    }
}

TEST(DeviceUri, EverythingElseIsLeftToThePrintSystem) {
    const char* const uris[] = {
        "ipp://127.0.0.1:631/printers/Target",
        "ipps://printer.local/ipp/print",
        "lpd://10.0.0.2/queue",
        "usb://Vendor/Model?serial=123",
        "file:/tmp/out.prn",
        "file:/dev/usb/lp0/../../sda",
        "socket://[::1]:9100",
        "socket:/192.168.1.87",
        "socket://10.0.0.5:http",
        "socket://10.0.0.5:70000",
        "serial:ttyS0",
        "serial:/dev/tty%S0",
        "parallel:",
        "dnssd://Printer._pdl-datastream._tcp.local/",
        "",
        "socket",
    };
    for (const char* uri : uris) {
        PortRecord record;
        // Gives the record a value a parser could overwrite. The comparison with the copy then
        // shows that a rejected URI leaves the output untouched, even when it fails late, as with
        // port 70000.
        record.kind = DRIVER;
        const PortRecord before = record;
        EXPECT_FALSE(PortRecordFromDeviceUri(uri, &record)) << uri;
        EXPECT_EQ(record, before) << uri;
    }
}

}  // namespace
