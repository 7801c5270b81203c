// Where diagnostics go outside Windows: stderr, and only when asked for.
#include "velkar/shell/debug_log.h"

#include <gtest/gtest.h>
#include <stdlib.h>

namespace {

TEST(DebugLog, SilentUnlessVelkarDebugIsSet) {
    unsetenv("VELKAR_DEBUG");
    testing::internal::CaptureStderr();
    DebugLog("open failed: %d", 5);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

    // Set after a call that stayed silent, so the variable has to be looked up again on later
    // calls and not remembered from the first.
    setenv("VELKAR_DEBUG", "1", 1);
    testing::internal::CaptureStderr();
    DebugLog("open %s failed: error %d", "COM3", 5);
    // A message that already ends in a line break gets no second one, while the one before it has
    // its break added.
    DebugLog("line\n");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Velkar: open COM3 failed: error 5\nVelkar: line\n");
    unsetenv("VELKAR_DEBUG");
}

// The whole formatted text must arrive, so a fixed buffer shorter than 5000 characters would fail
// here.
TEST(DebugLog, LongMessagesAreNotCut) {
    setenv("VELKAR_DEBUG", "1", 1);
    std::string big(5000, 'x');
    testing::internal::CaptureStderr();
    DebugLog("%s", big.c_str());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Velkar: " + big + "\n");
    unsetenv("VELKAR_DEBUG");
}

}  // namespace
