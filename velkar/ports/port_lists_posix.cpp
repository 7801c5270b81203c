// No spooler, Ports class or USB printer interface class to ask here: the lists are empty.
#include "velkar/ports/port_lists.h"

std::vector<QueuePort> ListLocalQueuePorts() { return {}; }
std::vector<std::u16string> ListPortsClassFriendlyNames() { return {}; }
std::vector<std::u16string> ListUsbPrinterPaths() { return {}; }
