// The platform half of DebugLog: where a finished line goes.
#pragma once
#include <string>

// `line` is complete UTF-8 text including the prefix and a final newline.
void WriteDebugLine(const std::string& line);
