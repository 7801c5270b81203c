#pragma once
// The serial: device scheme (serial_uri.h) added to PAPPL's devices, which have none. PAPPL's
// own schemes must be added first (device_schemes.h).

void AddSerialDeviceScheme();
