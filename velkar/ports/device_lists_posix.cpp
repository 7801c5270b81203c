// Systems without sysfs: no device is listed, and ports are named by their device files.
#include "velkar/ports/device_lists.h"

std::vector<DevicePort> ListSerialDevices(const DeviceRoots&) { return {}; }
std::vector<DevicePort> ListParallelDevices(const DeviceRoots&) { return {}; }
std::vector<DevicePort> ListUsbPrinterDevices(const DeviceRoots&) { return {}; }
