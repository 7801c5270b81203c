/*
 * Builds a timestamped line from a text and hands it to the channel for the current status window,
 * on the calling thread. AppendStatusLineAscii only widens its text and goes through
 * AppendStatusLine. StatusTextOf undoes the formatting by length alone.
 */
#include "velkar/status/status_line.h"

#include <cstdio>

#include "velkar/status/receiver.h"

std::u16string FormatStatusLine(std::u16string_view text, const LocalTimeParts& t) {
    char stamp[64];
    std::snprintf(stamp, sizeof stamp, "        %04d-%02d-%02d %02d:%02d:%02d:%03d", t.year,
                  t.month, t.day, t.hour, t.minute, t.second, t.millisecond);
    std::u16string line(text);
    for (const char* p = stamp; *p != '\0'; ++p) line.push_back(static_cast<char16_t>(*p));
    return line;
}

std::u16string StatusTextOf(std::u16string_view line) {
    // Eight blanks and "YYYY-MM-DD hh:mm:ss:mmm", for years of four digits.
    constexpr size_t kStampLength = 8 + 23;
    // A line shorter than the 31-character stamp comes back whole; a 36-character line gives its
    // first 5.
    return std::u16string(line.size() >= kStampLength ? line.substr(0, line.size() - kStampLength)
                                                      : line);
}

void AppendStatusLine(std::u16string_view text) {
    Receiver window = GetStatusWindow();
    ReceiverChannel* channel = GetReceiverChannel();
    if (window == 0 || channel == nullptr) return;
    channel->DeliverStatusLine(window, FormatStatusLine(text, ReadLocalTime()));
}

void AppendStatusLineAscii(std::string_view text) {
    std::u16string wide;
    wide.reserve(text.size());
    // Without the step through unsigned char, a signed char holding 0xE9 would widen to 0xFFE9.
    for (char c : text) wide.push_back(static_cast<char16_t>(static_cast<unsigned char>(c)));
    AppendStatusLine(wide);
}
