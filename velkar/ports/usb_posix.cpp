// USB printers on systems without sysfs: a vendor/product text cannot be looked up there, so the
// name is taken as the printer's device file.
#include <fcntl.h>

#include "velkar/ports/fd_write_posix.h"
#include "velkar/ports/port_io.h"
#include "velkar/shell/text_utf.h"

std::unique_ptr<PortIo> OpenUsbPrinter(const std::u16string& usbName) {
    return OpenDeviceFile(Utf16ToUtf8(usbName).c_str(), O_RDWR);
}
