// Firmware images as the Download page checks them before sending.
#include <cstdlib>
#include <cstring>

#include "fuzz/fuzz_support.h"
#include "velkar/download/firmware.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> command;
    const FirmwareStatus status = LoadFirmwareCommand(InputAsFile(data, size), command);
    // A passing image goes out whole behind its six-byte head.
    if (status == FirmwareStatus::Ok &&
        (command.size() != size + kFirmwareHeadLength ||
         std::memcmp(command.data() + kFirmwareHeadLength, data, size) != 0))
        std::abort();
    if (status != FirmwareStatus::Ok && FirmwareStatusKey(status) == nullptr) std::abort();
    return 0;
}
