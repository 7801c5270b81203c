// The 2632-byte port record, as the port monitor answers it. Once written out, a record
// reads back as itself.
#include <cstdlib>
#include <cstring>

#include "velkar/ports/port_record.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    PortRecord record;
    if (!ParsePortRecord(data, size, &record)) return 0;
    uint8_t first[kPortRecordSize];
    SerializePortRecord(record, first);
    PortRecord again;
    if (!ParsePortRecord(first, sizeof first, &again)) std::abort();
    uint8_t second[kPortRecordSize];
    SerializePortRecord(again, second);
    if (std::memcmp(first, second, sizeof first) != 0) std::abort();
    return 0;
}
