#pragma once
// The device URI schemes the application offers: PAPPL's own (file, socket, snmp, usb, and
// dnssd where the machine's DNS-SD service answers) and serial.

// Call once, before anything asks PAPPL about devices.
void AddDeviceSchemes();
