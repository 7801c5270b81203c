/*
 * Checks that the log function formats and appends each message to a named file, cuts a message
 * that is too long, and reports an unusable path by returning false.
 */
#include "zolvern/filter/log.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(Log, AppendsLinesAndCutsLongMessages) {
    char name[] = "/tmp/zolvern-log-XXXXXX";
    // Only the name is needed, so the descriptor mkstemp opened is closed at once.
    close(mkstemp(name));
    std::string long_text(5000, 'x');
    EXPECT_TRUE(append_formatstring_to_file(name, "argc:%d\r\n", 7));
    // The prefix "5: " counts toward the limit, leaving 4091 characters of the text.
    EXPECT_TRUE(append_formatstring_to_file(name, "%d: %s\r\n", 5, long_text.c_str()));
    std::string log = ReadFile(name);
    // The cut message keeps 4094 characters and loses its line end.
    EXPECT_EQ(log, "argc:7\r\n5: " + std::string(4094 - 3, 'x'));
    unlink(name);
}

TEST(Log, UnwritableLogIsIgnored) {
    EXPECT_FALSE(append_formatstring_to_file("/nonexistent-dir/zolvern_log", "x\r\n"));
}

}  // namespace
