// A CUPS queue's device URI read as the port it prints to: what a port monitor's "GetPort"
// answer says on Windows. URIs of ports the port writers reach themselves become a record;
// everything else (ipp://, usb://vendor/model, lpd://, ...) is left to the print system.
#pragma once
#include <string_view>

#include "velkar/ports/port_record.h"

// socket://HOST[:PORT][/...][?...]          network port, TCP port 9100 when not given
// serial:DEVICE[?baud=N+parity=even|odd...] serial port, 19200 baud when not given
// parallel:DEVICE                           parallel port
// usb:/dev/usb/lpN, file:/dev/usb/lpN      USB printer class device file
// False (and the record untouched) for any other URI, and for IPv6 literal hosts, which the
// TCP writer does not reach.
bool PortRecordFromDeviceUri(std::string_view uri, PortRecord* record);
