// The timestamped one-line status both threads report through.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

struct LocalTimeParts {
    int year, month, day, hour, minute, second, millisecond;
};

// The platform's local time with milliseconds.
LocalTimeParts ReadLocalTime();

// text, eight blanks, "YYYY-MM-DD hh:mm:ss:mmm".
std::u16string FormatStatusLine(std::u16string_view text, const LocalTimeParts& time);
// The text of a line FormatStatusLine made, without its blanks and timestamp.
std::u16string StatusTextOf(std::u16string_view line);

// Shows text with the current time in the status window; returns once it has been shown
// (or dropped when there is no status window).
void AppendStatusLine(std::u16string_view text);
// Same for ASCII texts of the port layer.
void AppendStatusLineAscii(std::string_view text);
