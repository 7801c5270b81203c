#include "velkar/cli/cli_run.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <system_error>

#include "velkar/cli/cli_platform.h"
#include "velkar/cli/cli_receiver.h"
#include "velkar/cli/cli_tree.h"
#include "velkar/cli/profile.h"
#include "velkar/download/download_texts.h"
#include "velkar/download/file_open.h"
#include "velkar/download/firmware.h"
#include "velkar/download/nvlogo.h"
#include "velkar/jobs/job_limits.h"
#include "velkar/jobs/worker_queue.h"
#include "velkar/shell/lang_table.h"
#include "velkar/shell/text_utf.h"
#include "velkar/status/status_line.h"

namespace {

// The console stands where the port dialog would: it receives status lines and replies.
constexpr Receiver kConsole = 1;

// The port dialog's CHECK: print the self-test page.
const ByteVec kSelfTestCommand = {0x12, 0x54};

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

std::u16string LangText(const char16_t* key) {
    const char16_t* text = GetLangText(key);
    return text ? std::u16string(text) : std::u16string();
}

// A file's bytes, unchanged, as one job; the download page's file texts on failure. The
// size is checked before reading, so a huge file is refused without loading it.
PageResult SendFileJob(const std::string& name) {
    const std::filesystem::path path = ArgumentPath(name);
    std::error_code error;
    if (!std::filesystem::exists(path, error)) return Refuse(LangText(u"FileNotExist"));
    std::unique_ptr<std::FILE, FileCloser> file(OpenFileForReading(path, false));
    if (!file) return Refuse(LangText(u"FileOpenFailed"));
    const long end = std::fseek(file.get(), 0, SEEK_END) == 0 ? std::ftell(file.get()) : -1;
    if (end < 0) return Refuse(LangText(u"FileReadFailed"));
    if (static_cast<unsigned long>(end) > kJobDataCapacity) {
        char text[128];
        std::snprintf(text, sizeof text, "Job Refused: %ld bytes exceed the limit of %u bytes", end,
                      kJobDataCapacity);
        return Refuse(Utf8ToUtf16(text));
    }
    ByteVec bytes(static_cast<size_t>(end));
    if (std::fseek(file.get(), 0, SEEK_SET) != 0 ||
        std::fread(bytes.data(), 1, bytes.size(), file.get()) != bytes.size()) {
        return Refuse(LangText(u"FileReadFailed"));
    }
    return SendRaw(std::move(bytes));
}

PageResult FirmwareJob(const std::string& name) {
    std::vector<uint8_t> command;
    FirmwareStatus status = LoadFirmwareCommand(ArgumentPath(name), command);
    if (status != FirmwareStatus::Ok) return Refuse(FirmwareStatusText(status));
    return SendRaw(std::move(command));
}

PageResult LogoDownloadJob(const std::vector<std::string>& names) {
    std::vector<std::filesystem::path> paths;
    for (const auto& name : names) paths.push_back(ArgumentPath(name));
    LogoCommand command = BuildLogoDownloadCommand(paths);
    if (command.status != LogoStatus::Ok) {
        const std::string shown =
            command.failedItem < names.size() ? names[command.failedItem] : std::string();
        return Refuse(LogoStatusText(command.status, Utf8ToUtf16(shown)));
    }
    return SendRaw(ByteVec(command.bytes.get(), command.bytes.get() + command.length));
}

// FS p for one logo (1..255), or the whole sequence the download page's Print sends (0).
PageResult LogoPrintJob(int number) {
    std::vector<uint8_t> sequence = BuildLogoPrintSequence();
    if (number == 0) return SendRaw(std::move(sequence));
    const auto first = sequence.begin() + (number - 1) * 4;
    return SendRaw(ByteVec(first, first + 4));
}

// Starts the worker, lets `post` queue work, then stops the worker and waits for it.
template <typename Post>
void RunWorker(CliReceiver& receiver, Post post) {
    WorkerQueue& queue = GlobalWorkerQueue();
    queue.SetHandler(HandleWorkerMessage);
    std::thread worker = StartWorkerThread(queue);
    post();
    PostWorkerMessage(kConsole, 0, 0, nullptr);
    receiver.WaitStopped();
    worker.join();
}

int RunSearch(CliReceiver& receiver) {
    RunWorker(receiver, [] { PostWorkerMessage(kConsole, WM_JOB, JOB_SEARCH, nullptr); });
    return receiver.SearchFinished() ? kExitOk : kExitFailed;
}

// Reads a whole file of at most `limit` bytes; false with the reason.
bool ReadWholeFile(const std::string& name, size_t limit, std::string* text, std::string* reason) {
    std::unique_ptr<std::FILE, FileCloser> file(OpenFileForReading(ArgumentPath(name), false));
    if (!file) return *reason = name + ": cannot open the file", false;
    text->clear();
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, file.get())) > 0;) {
        text->append(buffer, n);
        if (text->size() > limit) return *reason = name + ": larger than a profile can be", false;
    }
    if (std::ferror(file.get())) return *reason = name + ": read error", false;
    return true;
}

constexpr size_t kProfileSizeLimit = 1 << 20;

// Every section's values are checked and built before any job is handed back.
CliJobs ProfileJobs(const CliOptions& options) {
    CliJobs jobs;
    std::string text;
    if (!ReadWholeFile(options.profile, kProfileSizeLimit, &text, &jobs.problem)) return jobs;
    std::vector<ProfileSection> sections;
    if (!ReadProfile(text, options.profile, &sections, &jobs.problem)) return jobs;
    if (sections.empty()) {
        jobs.problem = options.profile + ": no key is set, so there is nothing to send";
        return jobs;
    }
    for (const ProfileSection& section : sections) {
        PageValues values = DefaultPageValues(options.port, options.language);
        PageResult one;
        if (!BuildPageRequest(section.request, values, &one, &jobs.problem)) return jobs;
        if (one.Refused()) {
            jobs.problem = options.profile + ":" + std::to_string(section.line) + ": [" +
                           section.request.page->name + "]: refused, nothing was sent";
            jobs.result = std::move(one);
            return jobs;
        }
        for (ByteVec& job : one.jobs) jobs.result.jobs.push_back(std::move(job));
    }
    return jobs;
}

std::string HexLine(const ByteVec& job) {
    std::string line;
    char hex[4];
    for (uint8_t b : job) {
        std::snprintf(hex, sizeof hex, line.empty() ? "%02X" : " %02X", b);
        line += hex;
    }
    return line;
}

// --dry-run and --output: the jobs go to the console or a file instead of the port.
int WriteJobsInstead(const CliOptions& options, const PageResult& result, std::FILE* out) {
    if (options.dryRun) {
        for (const ByteVec& job : result.jobs) std::fprintf(out, "%s\n", HexLine(job).c_str());
        std::fflush(out);
    }
    if (options.outputFile.empty()) return kExitOk;
    std::FILE* file = OpenFileForWriting(ArgumentPath(options.outputFile));
    if (!file) {
        std::fprintf(stderr, "velkar-cli: %s: cannot create the file: %s\n",
                     options.outputFile.c_str(), std::strerror(errno));
        return kExitFailed;
    }
    bool ok = true;
    for (const ByteVec& job : result.jobs)
        ok = ok && std::fwrite(job.data(), 1, job.size(), file) == job.size();
    ok = std::fclose(file) == 0 && ok;
    if (!ok) {
        std::fprintf(stderr, "velkar-cli: %s: write failed\n", options.outputFile.c_str());
        return kExitFailed;
    }
    return kExitOk;
}

int RunDumpProfile(const CliOptions& options, std::FILE* out) {
    const std::string text = DumpProfile(DefaultPageValues(options.port, options.language));
    if (options.profile.empty()) {
        std::fputs(text.c_str(), out);
        return kExitOk;
    }
    std::FILE* file = OpenFileForWriting(ArgumentPath(options.profile));
    const bool ok = file && std::fwrite(text.data(), 1, text.size(), file) == text.size();
    if (file && std::fclose(file) != 0) return kExitFailed;
    if (!ok) {
        std::fprintf(stderr, "velkar-cli: %s: cannot write the profile\n", options.profile.c_str());
        return kExitFailed;
    }
    return kExitOk;
}

int RunWrites(const CliOptions& options, CliReceiver& receiver, std::FILE* out) {
    CliJobs jobs = BuildCliJobs(options);
    if (jobs.result.Refused()) AppendStatusLine(jobs.result.refusal);
    if (!jobs.problem.empty()) std::fprintf(stderr, "velkar-cli: %s\n", jobs.problem.c_str());
    if (jobs.Failed()) return kExitFailed;
    const PageResult& result = jobs.result;
    if (options.dryRun || !options.outputFile.empty())
        return WriteJobsInstead(options, result, out);
    StoreCurrentPort(options.port);
    RunWorker(receiver, [&] {
        for (const ByteVec& job : result.jobs) {
            if (!EnqueueWriteJob(job.data(), static_cast<uint32_t>(job.size()), kConsole)) return;
        }
    });
    // Every job must have ended, and completed; a refused job stops the ones after it.
    const std::vector<WriteOutcome> outcomes = receiver.WriteOutcomes();
    if (outcomes.size() != result.jobs.size()) return kExitFailed;
    for (WriteOutcome outcome : outcomes) {
        if (outcome != WriteOutcome::Completed) return kExitFailed;
    }
    return kExitOk;
}

}  // namespace

CliJobs BuildCliJobs(const CliOptions& options) {
    CliJobs jobs;
    switch (options.command) {
        case CliCommand::Check:
            jobs.result = SendRaw(kSelfTestCommand);
            break;
        case CliCommand::Send:
            jobs.result = SendFileJob(options.files.at(0));
            break;
        case CliCommand::Config:
            jobs.result = SendFramed(options.payload);
            break;
        case CliCommand::Firmware:
            jobs.result = FirmwareJob(options.files.at(0));
            break;
        case CliCommand::LogoDownload:
            jobs.result = LogoDownloadJob(options.files);
            break;
        case CliCommand::LogoPrint:
            jobs.result = LogoPrintJob(options.logoNumber);
            break;
        case CliCommand::Page: {
            PageValues values = DefaultPageValues(options.port, options.language);
            BuildPageRequest(options.page, values, &jobs.result, &jobs.problem);
            break;
        }
        case CliCommand::Apply:
            return ProfileJobs(options);
        case CliCommand::Search:
        case CliCommand::DumpProfile:
            break;
    }
    return jobs;
}

int RunCli(const CliOptions& options, std::FILE* out) {
    CurrentLanguage = options.language;
    CliReceiver receiver(out);
    SetReceiverChannel(&receiver);
    SetStatusWindow(kConsole);
    int status = kExitOk;
    if (options.command == CliCommand::Search) {
        status = RunSearch(receiver);
    } else if (options.command == CliCommand::DumpProfile) {
        status = RunDumpProfile(options, out);
    } else {
        status = RunWrites(options, receiver, out);
    }
    SetStatusWindow(0);
    SetReceiverChannel(nullptr);
    return status;
}

int RunCliMain(const std::vector<std::string>& args) {
    PrepareConsoleOutput();
    CliOptions options;
    const CliParseResult parsed = ParseCliArguments(args, &options);
    switch (parsed.status) {
        case CliParseStatus::Done:
            std::fputs(parsed.text.c_str(), stdout);
            return kExitOk;
        case CliParseStatus::UsageError:
            std::fprintf(stderr, "velkar-cli: %s\ntry '%s'\n", parsed.text.c_str(),
                         parsed.hint.c_str());
            return kExitUsage;
        case CliParseStatus::Run:
            break;
    }
    return RunCli(options, stdout);
}
