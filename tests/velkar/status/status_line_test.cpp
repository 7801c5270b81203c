// The timestamped status line and where it goes.
#include "velkar/status/status_line.h"

#include <gtest/gtest.h>

#include "recording_receiver.h"

namespace {

// Each field is padded with zeros to a fixed width, the milliseconds to three digits: 6 becomes
// 006.
TEST(StatusLine, TextEightBlanksAndTheTimestamp) {
    LocalTimeParts t = {2026, 1, 2, 3, 4, 5, 6};
    EXPECT_EQ(FormatStatusLine(u"Complete!", t), u"Complete!        2026-01-02 03:04:05:006");
    EXPECT_EQ(FormatStatusLine(u"正在写入", {2025, 12, 31, 23, 59, 59, 999}),
              u"正在写入        2025-12-31 23:59:59:999");
}

// With window 0 a line is dropped for good, not held back until a window is set, so only the
// second one arrives.
TEST(StatusLine, GoesToTheCurrentStatusWindowOrIsDropped) {
    RecordingReceiver receiver(0);
    AppendStatusLine(u"dropped");
    SetStatusWindow(3);
    AppendStatusLine(u"shown");
    auto lines = receiver.RawLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].substr(0, 13), "shown        ");
    // The stamp length includes the eight blanks: 8 + 23 = 31.
    EXPECT_EQ(lines[0].size(), 5 + kStatusStampLength);
}

}  // namespace
