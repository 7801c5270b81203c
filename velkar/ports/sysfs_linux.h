// Reading the kernel's device model (sysfs): small attribute files and the USB device a
// device sits on.
#pragma once
#include <string>
#include <string_view>

#include "velkar/ports/usb_names.h"

// The first line of an attribute as a number in `base` (leading blanks allowed); -1 when the
// file is missing or holds no number.
long ReadSysfsNumber(const std::string& path, int base);

// A value of a device's uevent file ("DEVNAME" gives its device file below /dev); empty
// when there is none.
std::string ReadUeventValue(const std::string& deviceDir, std::string_view key);

// The device file of the device at classEntry: its DEVNAME below devRoot, or defaultName there
// when the uevent file gives none.
std::string DeviceFileOf(const std::string& devRoot, const std::string& classEntry,
                         const std::string& defaultName);

// The USB device that the device behind classEntry (sysfsRoot/class/<class>/<name>) belongs
// to: the nearest ancestor with idVendor and idProduct. The interface number is kept only
// when the device has several interfaces, as Windows names interfaces only of composite
// devices. False when the device is not on USB.
bool UsbIdOfClassDevice(const std::string& sysfsRoot, const std::string& classEntry, UsbVidPid* id);
