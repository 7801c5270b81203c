// The command the port check sends: the printer prints its self-test page.
#pragma once
#include <cstdint>

inline constexpr uint8_t kSelfTestCommand[] = {0x12, 0x54};
