// Parallel ports as device files (/dev/lp*).
#include <fcntl.h>

#include "velkar/ports/fd_write_posix.h"
#include "velkar/ports/port_io.h"
#include "velkar/shell/text_utf.h"

std::unique_ptr<PortIo> OpenParallelPort(const std::u16string& lptName) {
    return OpenDeviceFile(Utf16ToUtf8(lptName).c_str(), O_WRONLY);
}
