// Running one console command over the worker: build the jobs, queue them, wait, judge.
#pragma once
#include <cstdio>
#include <string>
#include <vector>

#include "velkar/cli/cli_args.h"
#include "velkar/pages/page_result.h"

constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

// The write jobs a command sends, or the refusal text of its checks.
PageResult BuildCliJobs(const CliOptions& options);

// Runs a parsed command; status lines go to out. The process exit status.
int RunCli(const CliOptions& options, std::FILE* out);

// Parses and runs; usage errors go to standard error with status 2.
int RunCliMain(const std::vector<std::string>& args);
