// Stand-in until the print-queue path lands; replace it then.
#pragma once
#include <string>
#include "velkar/ports/port_record.h"
inline bool GetMonitorPortRecord(std::u16string_view, PortRecord*) { return false; }
inline bool FindQueuePort(std::u16string_view, std::u16string*) { return false; }
inline void InstallDriverQueueWriter() {}
