#pragma once
// The serial: device scheme (serial_uri.h) added to PAPPL's devices, which have none.

void AddSerialDeviceScheme();
