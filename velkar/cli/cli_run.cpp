#include "velkar/cli/cli_run.h"

#include <cstdio>
#include <memory>
#include <system_error>

#include "velkar/cli/cli_platform.h"
#include "velkar/cli/cli_receiver.h"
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

int RunWrites(const CliOptions& options, CliReceiver& receiver) {
    PageResult result = BuildCliJobs(options);
    if (result.Refused()) {
        AppendStatusLine(result.refusal);
        return kExitFailed;
    }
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

PageResult BuildCliJobs(const CliOptions& options) {
    switch (options.command) {
        case CliCommand::Check:
            return SendRaw(kSelfTestCommand);
        case CliCommand::Send:
            return SendFileJob(options.files.at(0));
        case CliCommand::Config:
            return SendFramed(options.payload);
        case CliCommand::Firmware:
            return FirmwareJob(options.files.at(0));
        case CliCommand::LogoDownload:
            return LogoDownloadJob(options.files);
        case CliCommand::LogoPrint:
            return LogoPrintJob(options.logoNumber);
        case CliCommand::Search:
            break;
    }
    return SendJobs({});
}

int RunCli(const CliOptions& options, std::FILE* out) {
    CurrentLanguage = options.language;
    CliReceiver receiver(out);
    SetReceiverChannel(&receiver);
    SetStatusWindow(kConsole);
    const int status =
        options.command == CliCommand::Search ? RunSearch(receiver) : RunWrites(options, receiver);
    SetStatusWindow(0);
    SetReceiverChannel(nullptr);
    return status;
}

int RunCliMain(const std::vector<std::string>& args) {
    PrepareConsoleOutput();
    CliOptions options;
    std::string error;
    if (!ParseCommandLine(args, &options, &error)) {
        std::fprintf(stderr, "velkar-cli: %s\n%s", error.c_str(), UsageText());
        return kExitUsage;
    }
    if (options.help) {
        std::fputs(UsageText(), stdout);
        return kExitOk;
    }
    return RunCli(options, stdout);
}
