/*
 * Splits a serial URI into device path and speed, building the result aside so that *out changes
 * only on success.
 */
#include "zolvern/app/serial_uri.h"

#include <cstdlib>
#include <cstring>

namespace {

constexpr const char* kScheme = "serial://";

}  // namespace

bool ParseSerialUri(const char* uri, SerialUri* out) {
    const size_t scheme = std::strlen(kScheme);
    if (uri == nullptr || std::strncmp(uri, kScheme, scheme) != 0) return false;
    const char* path = uri + scheme;
    const char* query = std::strchr(path, '?');
    SerialUri parsed;
    parsed.path.assign(path, query != nullptr ? query - path : std::strlen(path));
    if (parsed.path.empty() || parsed.path[0] != '/' ||
        parsed.path.find("/../") != std::string::npos)
        return false;
    if (query != nullptr) {
        const char* value = query + 1;
        if (std::strncmp(value, "baud=", 5) != 0) return false;
        char* end = nullptr;
        const long baud = std::strtol(value + 5, &end, 10);
        // Refuses "baud=" without digits, trailing text as in "9600x", and speeds missing from the
        // port's table.
        if (end == value + 5 || *end != '\0' || !IsSerialBaud(static_cast<int>(baud))) return false;
        parsed.baud = static_cast<int>(baud);
    }
    *out = parsed;
    return true;
}
