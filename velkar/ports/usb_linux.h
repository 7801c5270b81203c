// Finding a USB printer class device (/dev/usb/lpN) by vendor and product through sysfs.
#pragma once
#include <string>

#include "velkar/ports/usb_names.h"

// The device file of the first printer (by name) under sysfsRoot/class/usbmisc whose USB
// device has this vendor and product (and interface, when given), below devRoot; empty when
// none.
std::string FindUsbPrinterDevice(const std::string& sysfsRoot, const UsbVidPid& id,
                                 const std::string& devRoot = "/dev");
