// Running one console command: build the jobs, write them through the port layer, judge.
#pragma once
#include <cstdio>
#include <string>
#include <vector>

#include "velkar/cli/cli_args.h"
#include "velkar/pages/page_result.h"

constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;
// Some jobs of a run reached the printer and some did not.
constexpr int kExitPartial = 3;

struct CliJobs {
    PageResult result;    // the jobs, or the refusal shown as a status line
    std::string problem;  // what failed and why, for standard error; nothing is sent then
    // Beside result.jobs, for the page commands and profiles: what each job is called.
    std::vector<std::string> labels;
    std::vector<bool> changesReach;  // beside labels
    // The input names no value (a profile's key or value is wrong): a usage error.
    bool usage = false;

    bool Failed() const { return result.Refused() || !problem.empty(); }
};

// The write jobs a command sends, or why it sends none.
CliJobs BuildCliJobs(const CliOptions& options);

// Runs a parsed command; status lines go to out. The process exit status.
int RunCli(const CliOptions& options, std::FILE* out);

// Parses and runs; a usage error is one line and a help hint on standard error, status 2.
int RunCliMain(const std::vector<std::string>& args);
