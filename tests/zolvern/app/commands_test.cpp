#include "zolvern/app/commands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

Command Of(std::vector<std::string> words) {
    std::vector<char*> argv;
    static char program[] = "zolvern-app";
    argv.push_back(program);
    for (std::string& w : words) argv.push_back(w.data());
    return CommandOf(static_cast<int>(argv.size()), argv.data());
}

// Read as PAPPL's main loop reads them: an option's value is never the sub-command, a word
// that is no sub-command is a file to submit, and -u names a printer directly.
TEST(AppCommands, WhatNeedsTheServer) {
    struct Case {
        std::vector<std::string> words;
        Command command;
    } cases[] = {
        {{"add", "-d", "Till", "-m", "zolvern-80mm-receipt", "-v", "socket://h"},
         Command::kNeedsServer},
        {{"-d", "Till", "receipt.png"}, Command::kNeedsServer},
        {{}, Command::kNeedsServer},
        {{"submit", "-o", "copies=2", "receipt.png"}, Command::kNeedsServer},
        {{"-d", "server", "jobs"}, Command::kNeedsServer},
        {{"server", "-o", "log-level=debug"}, Command::kOther},
        {{"-o", "jobs=1", "drivers"}, Command::kDrivers},
        {{"devices"}, Command::kOther},
        {{"status"}, Command::kOther},
        {{"--help"}, Command::kOther},
        {{"submit", "-u", "ipp://printer.local/ipp/print", "receipt.png"}, Command::kOther},
        {{"shutdown"}, Command::kShutdown},
    };
    for (const Case& c : cases) {
        std::string text;
        for (const std::string& w : c.words) text += w + " ";
        EXPECT_EQ(Of(c.words), c.command) << text;
    }
}

}  // namespace
