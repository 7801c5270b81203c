/*
 * Carries out one command of the console tool and returns its exit status. RunCliMain parses the
 * words, RunCli installs the receiver for status lines and search replies, and then the search,
 * the profile dump, the port list or RunWrites takes over. RunWrites has BuildCliJobs build the
 * jobs, then writes them one after another to the port, or to the console or a file instead. While
 * it writes, a ProgressWatch thread follows through JobEnds which job is running. A failed build
 * can carry two texts: a refusal for the status line and a problem text for standard error.
 */
#include "velkar/cli/cli_run.h"

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <memory>
#include <system_error>
#include <thread>

#include "velkar/cli/cli_complete.h"
#include "velkar/cli/cli_platform.h"
#include "velkar/cli/cli_receiver.h"
#include "velkar/cli/cli_texts.h"
#include "velkar/cli/cli_tree.h"
#include "velkar/cli/port_listing.h"
#include "velkar/cli/profile.h"
#include "velkar/download/download_texts.h"
#include "velkar/download/file_open.h"
#include "velkar/download/firmware.h"
#include "velkar/download/nvlogo.h"
#include "velkar/jobs/discovery.h"
#include "velkar/jobs/job_limits.h"
#include "velkar/jobs/worker_queue.h"
#include "velkar/pages/self_test.h"
#include "velkar/ports/port_failure.h"
#include "velkar/ports/print_queue.h"
#include "velkar/ports/send_to_port.h"
#include "velkar/ports/write_progress.h"
#include "velkar/shell/lang_table.h"
#include "velkar/shell/text_utf.h"
#include "velkar/status/status_line.h"

namespace {

// The console stands where the status window would: it receives the status lines and the
// search's replies.
constexpr Receiver kConsole = 1;

// How one write job ended.
struct JobEnd {
    WriteOutcome outcome;
    PortFailure failure;    // why, when it failed at the port
    uint64_t bytesCounted;  // PortBytesCounted() when it ended
};

// The ends of a run's jobs, added by the writing thread and read by the progress watch.
class JobEnds {
public:
    void Add(const JobEnd& end) {
        std::lock_guard<std::mutex> hold(lock_);
        ends_.push_back(end);
    }
    // Returns a copy, so the watch can read the ends without holding the lock the writing loop
    // needs in Add.
    std::vector<JobEnd> Copy() const {
        std::lock_guard<std::mutex> hold(lock_);
        return ends_;
    }

private:
    mutable std::mutex lock_;
    std::vector<JobEnd> ends_;
};

// Lets a unique_ptr own the stream, so that the early returns below close it; the deleter is not
// called for a null pointer.
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// A key without a text gives an empty string instead of building one from a null pointer.
std::u16string LangText(const char16_t* key) {
    const char16_t* text = GetLangText(key);
    return text ? std::u16string(text) : std::u16string();
}

enum class InputFault { None, Missing, Directory, Unopenable };

struct InputCheck {
    InputFault fault = InputFault::None;
    std::string text;  // why, for standard error
};

// Whether a file named on the command line can be opened for reading, and if not why: the
// readers' own failures cannot tell a missing file from a directory or a forbidden one.
InputCheck CheckInputFile(const std::string& name) {
    const std::filesystem::path path = ArgumentPath(name);
    std::error_code error;
    // The overload with an error code reports there instead of throwing. A missing file can come
    // back as not_found with error set as well, so the type is tested before the error; otherwise
    // it would be told as one that cannot be opened.
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (status.type() == std::filesystem::file_type::not_found)
        return {InputFault::Missing, Format(Tr("%s: no such file"), name.c_str())};
    if (status.type() == std::filesystem::file_type::directory)
        return {InputFault::Directory, Format(Tr("%s: is a directory, not a file"), name.c_str())};
    if (error)
        return {InputFault::Unopenable,
                Format(Tr("%s: cannot open: %s"), name.c_str(), error.message().c_str())};
    // The status says nothing about permission to read, so the file is opened once as a trial and
    // closed again on return.
    std::unique_ptr<std::FILE, FileCloser> file(OpenFileForReading(path, false));
    if (!file)
        return {InputFault::Unopenable,
                Format(Tr("%s: cannot open: %s"), name.c_str(), std::strerror(errno))};
    return {};
}

// A file's bytes, unchanged, as one job; the download page's file texts on failure. The
// size is checked before reading, so a huge file is refused without loading it.
PageResult SendFileJob(const std::string& name, std::string* problem) {
    const std::filesystem::path path = ArgumentPath(name);
    // Runs first for its precise reasons. The file can still change before it is opened below, so
    // that open is tested again.
    const InputCheck check = CheckInputFile(name);
    if (check.fault != InputFault::None) {
        *problem = check.text;
        // The status line has two texts here: a directory is told as a failed open, while problem
        // names the exact fault.
        return Refuse(
            LangText(check.fault == InputFault::Missing ? u"FileNotExist" : u"FileOpenFailed"));
    }
    std::unique_ptr<std::FILE, FileCloser> file(OpenFileForReading(path, false));
    if (!file) {
        *problem = Format(Tr("%s: cannot open: %s"), name.c_str(), std::strerror(errno));
        return Refuse(LangText(u"FileOpenFailed"));
    }
    // The size is the position at the end of the file. A failed seek and a failed tell both give
    // -1, so one test covers them.
    const long end = std::fseek(file.get(), 0, SEEK_END) == 0 ? std::ftell(file.get()) : -1;
    if (end < 0) {
        *problem = Format(Tr("%s: cannot read"), name.c_str());
        return Refuse(LangText(u"FileReadFailed"));
    }
    // The cast comes after the test for a negative value, which would otherwise turn into a huge
    // size.
    if (static_cast<unsigned long>(end) > kJobDataCapacity) {
        *problem = Format(Tr("%s: %ld bytes; a job takes at most %u bytes"), name.c_str(), end,
                          kJobDataCapacity);
        char text[128];
        std::snprintf(text, sizeof text, "Job Refused: %ld bytes exceed the limit of %u bytes", end,
                      kJobDataCapacity);
        return Refuse(Utf8ToUtf16(text));
    }
    ByteVec bytes(static_cast<size_t>(end));
    // An empty file passes, as both sides of the fread comparison are 0. A file that shrank since
    // it was measured gives a short read and is refused.
    if (std::fseek(file.get(), 0, SEEK_SET) != 0 ||
        std::fread(bytes.data(), 1, bytes.size(), file.get()) != bytes.size()) {
        *problem = Format(Tr("%s: cannot read"), name.c_str());
        return Refuse(LangText(u"FileReadFailed"));
    }
    return SendRaw(std::move(bytes));
}

// Which firmware check failed, with its numbers.
std::string FirmwareProblem(FirmwareStatus status, const std::string& name) {
    const std::filesystem::path path = ArgumentPath(name);
    // A directory or a forbidden file fails whichever check comes first: say what it is.
    const InputCheck check = CheckInputFile(name);
    if (check.fault != InputFault::None) return check.text;
    std::error_code error;
    const uintmax_t size = std::filesystem::file_size(path, error);
    switch (status) {
        case FirmwareStatus::FileNotExist:
            return Format(Tr("%s: no such file"), name.c_str());
        case FirmwareStatus::FileOpenFailed:
            return Format(Tr("%s: cannot open"), name.c_str());
        case FirmwareStatus::FileSizeInvalid:
            return Format(Tr("%s: %ju bytes; a firmware image has %ju to %ju bytes"), name.c_str(),
                          size, uintmax_t(kFirmwareMinSize), uintmax_t(kFirmwareMaxSize));
        case FirmwareStatus::FileReadFailed:
            return Format(Tr("%s: cannot read"), name.c_str());
        case FirmwareStatus::FileChksumFailed: {
            // Eight bytes reach just past the length field at 4 to 7. The message puts the stored
            // length beside the file's size, so that a cut or padded image can be recognised.
            uint8_t head[8] = {};
            std::unique_ptr<std::FILE, FileCloser> file(OpenFileForReading(path, false));
            if (!file || std::fread(head, 1, sizeof head, file.get()) != sizeof head)
                return Format(Tr("%s: cannot read"), name.c_str());
            return Format(Tr("%s: the length field (bytes 4 to 7) says %u bytes, the file has %ju"),
                          name.c_str(), FirmwareStoredLength(head), size);
        }
        case FirmwareStatus::Ok:
            break;
    }
    return {};
}

// One status gives both texts: FirmwareStatusText the one for the status line, FirmwareProblem the
// longer reason for standard error.
PageResult FirmwareJob(const std::string& name, std::string* problem) {
    std::vector<uint8_t> command;
    FirmwareStatus status = LoadFirmwareCommand(ArgumentPath(name), command);
    if (status != FirmwareStatus::Ok) {
        *problem = FirmwareProblem(status, name);
        return Refuse(FirmwareStatusText(status));
    }
    return SendRaw(std::move(command));
}

PageResult LogoDownloadJob(const std::vector<std::string>& names, std::string* problem) {
    std::vector<std::filesystem::path> paths;
    for (const auto& name : names) paths.push_back(ArgumentPath(name));
    LogoCommand command = BuildLogoDownloadCommand(paths);
    if (command.status != LogoStatus::Ok) {
        // failedItem indexes names, since paths was built in the same order. The bound test covers
        // an index that names no file, which gives an empty name.
        const std::string shown =
            command.failedItem < names.size() ? names[command.failedItem] : std::string();
        switch (command.status) {
            case LogoStatus::ReadFailed: {
                // The reader cannot tell a missing file from one that is no BMP.
                const InputCheck check = CheckInputFile(shown);
                *problem =
                    check.fault != InputFault::None
                        ? check.text
                        : Format(Tr("%s: not a BMP file of 1, 4, 8 or 24 bits without compression"),
                                 shown.c_str());
                break;
            }
            case LogoStatus::TooLarge:
                *problem = Format(Tr("%s: too large for the logo memory command"), shown.c_str());
                break;
            case LogoStatus::TooManyLogos:
                *problem = Format(Tr("%zu files; at most %zu logos"), names.size(), kMaxLogoCount);
                break;
            default:
                break;
        }
        return Refuse(LogoStatusText(command.status, Utf8ToUtf16(shown)));
    }
    return SendRaw(ByteVec(command.bytes.get(), command.bytes.get() + command.length));
}

// FS p for one logo (1..255), or the whole sequence the download page's Print sends (0).
PageResult LogoPrintJob(int number) {
    std::vector<uint8_t> sequence = BuildLogoPrintSequence();
    if (number == 0) return SendRaw(std::move(sequence));
    // The sequence holds four bytes a logo, in order of number: logo 3 starts at (3 - 1) * 4 = 8
    // and takes bytes 8 to 11. Apart from 0, number must be in the range ParseLogoNumber admits.
    const auto first = sequence.begin() + (number - 1) * 4;
    return SendRaw(ByteVec(first, first + 4));
}

// One job through the port layer, as the settings program's worker writes it; a job too long
// for one is refused as the job queue refuses it.
WriteOutcome WriteJob(const PortRecord& port, const ByteVec& job, const PortLimits& limits) {
    const auto length = static_cast<uint32_t>(job.size());
    // WritePortJob is not called for a refused job, so FailureText finds no failed step from it
    // and goes by the outcome.
    if (!CheckWriteJobLength(length)) return WriteOutcome::Refused;
    return WritePortJob(port, job.data(), length, limits);
}

// The search runs on this thread: the receiver prints each answer as it is delivered.
int RunSearch(const CliOptions& options, CliReceiver& receiver, std::FILE* out) {
    // Must be set before the search starts, because replies are printed as they arrive.
    receiver.SetPorcelain(options.porcelain);
    // Adding 0.5 rounds to the nearest millisecond instead of cutting off: 0.0016 s becomes 2 ms,
    // not 1.
    const auto waitMs = static_cast<uint32_t>(options.searchSeconds * 1000.0 + 0.5);
    const SearchSummary summary = SearchNetwork(kConsole, waitMs);
    // The receiver gives 0 when there was no start error. This is tested first, so that no count
    // is printed for a search that did not run.
    if (const int error = receiver.SearchStartError()) {
        std::fprintf(
            stderr, "velkar-cli: %s\n",
            Format(Tr("the search could not start: %s"), SystemErrorText(error).c_str()).c_str());
        return kExitFailed;
    }
    const size_t found = receiver.PrintersFound();
    if (!options.porcelain)
        std::fprintf(
            out, "%s\n",
            found == 1 ? Tr("1 printer found") : Format(Tr("%zu printers found"), found).c_str());
    std::fflush(out);
    // Sending no broadcast is a failure and not an empty result. The number of addresses tells
    // whether there was no interface to try or none that worked.
    if (summary.broadcasts == 0) {
        std::fprintf(stderr, "velkar-cli: %s\n",
                     summary.addresses == 0
                         ? Tr("no network interface with an IPv4 address: nothing to search on")
                         : Tr("no network interface could broadcast the search"));
        return kExitFailed;
    }
    // Finding no printer is no error: the status depends on the search having reported its end.
    return receiver.SearchFinished() ? kExitOk : kExitFailed;
}

// Reads a whole file of at most `limit` bytes; false with the reason.
bool ReadWholeFile(const std::string& name, size_t limit, std::string* text, std::string* reason) {
    const InputCheck check = CheckInputFile(name);
    if (check.fault != InputFault::None) return *reason = check.text, false;
    std::unique_ptr<std::FILE, FileCloser> file(OpenFileForReading(ArgumentPath(name), false));
    if (!file) return *reason = Format(Tr("%s: cannot open"), name.c_str()), false;
    text->clear();
    char buffer[4096];
    // The limit is tested after each block, so text grows past it by one buffer of 4096 bytes at
    // most. fread returns 0 at the end and on an error alike; ferror below tells them apart.
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, file.get())) > 0;) {
        text->append(buffer, n);
        if (text->size() > limit)
            return *reason = Format(Tr("%s: larger than a profile can be"), name.c_str()), false;
    }
    if (std::ferror(file.get()))
        return *reason = Format(Tr("%s: cannot read"), name.c_str()), false;
    return true;
}

// 1 << 20 is 1048576 bytes; a file of exactly that size still passes, since ReadWholeFile refuses
// what is larger.
constexpr size_t kProfileSizeLimit = 1 << 20;

// Every section's values are checked and built before any job is handed back.
CliJobs ProfileJobs(const CliOptions& options) {
    CliJobs jobs;
    std::string text;
    if (!ReadWholeFile(options.profile, kProfileSizeLimit, &text, &jobs.problem)) return jobs;
    std::vector<ProfileSection> sections;
    // Built from the port and language as in RunDumpProfile, so reading and dumping a profile
    // start from the same values.
    const PageValues defaults = DefaultPageValues(options.port, options.language);
    if (!ReadProfile(text, options.profile, defaults, &sections, &jobs.problem)) {
        // Marks a fault in the profile's text as a usage error, for which RunWrites returns
        // kExitUsage. An unreadable file leaves the mark unset.
        jobs.usage = true;
        return jobs;
    }
    if (sections.empty()) {
        jobs.problem =
            Format(Tr("%s: no key is set, so there is nothing to send"), options.profile.c_str());
        return jobs;
    }
    for (const ProfileSection& section : sections) {
        PagePlanJobs built = BuildPagePlan(section.plan);
        if (built.refusedBy) {
            // Traces the refused field back to its line and key in the profile; the field's own
            // name is shown when the key comes back empty.
            const ProfileKey key = ProfileKeyOf(section, *built.refusedBy);
            jobs.problem =
                Format(Tr("%s:%d: [%s] %s: %s; nothing was sent"), options.profile.c_str(),
                       key.line, section.plan.page->name.c_str(),
                       (key.key.empty() ? built.refusedBy->name : key.key).c_str(),
                       Utf16ToUtf8(built.refusal).c_str());
            // Moves the refusal out, so the problem text above has to be built first. The
            // assignment also replaces the jobs gathered from earlier sections.
            jobs.result = Refuse(std::move(built.refusal));
            return jobs;
        }
        // The three lists stay parallel: entry i of labels and of changesReach belongs to job i.
        // SendReachChangesLast and RunWrites compare sizes before they rely on that.
        for (PageJob& job : built.jobs) {
            jobs.result.jobs.push_back(std::move(job.bytes));
            jobs.labels.push_back(std::move(job.label));
            jobs.changesReach.push_back(job.changesReach);
        }
    }
    return jobs;
}

// The labels of jobs from..end, each once, in order.
std::string LabelsFrom(const std::vector<std::string>& labels, size_t from) {
    std::string joined;
    for (size_t i = from; i < labels.size(); ++i) {
        // Compares with the entry before, so several jobs in a row with one label are named once:
        // Net, Net, Speed gives Net, Speed. The first entry is kept even when it equals the label
        // of a job already sent.
        if (i > from && labels[i] == labels[i - 1]) continue;
        joined += (joined.empty() ? "" : ", ") + labels[i];
    }
    return joined;
}

// Commands that change how the printer is reached go after the others, so that a run is not
// cut off by its own address change; each one moved is noted on standard error.
void SendReachChangesLast(CliJobs* jobs) {
    const size_t n = jobs->result.jobs.size();
    // Commands such as send and config give a job without labels or flags. The sizes then differ,
    // and the order is left as it is.
    if (jobs->labels.size() != n || jobs->changesReach.size() != n) return;
    // Holds the old positions in their new order; each of the two groups keeps its own order. For
    // four jobs of which 0 and 2 change the reach, order becomes 1, 3, 0, 2, and others is 2.
    std::vector<size_t> order;
    for (size_t i = 0; i < n; ++i)
        if (!jobs->changesReach[i]) order.push_back(i);
    const size_t others = order.size();
    for (size_t i = 0; i < n; ++i)
        if (jobs->changesReach[i]) order.push_back(i);
    // The old position of the last job that does not change the reach. In the example it is 3, so
    // jobs 0 and 2 both had others after them and are noted. A change that already stood last is
    // not noted, and noted keeps several jobs of one label in a row from repeating the line.
    const size_t lastOther = others > 0 ? order[others - 1] : 0;
    std::vector<ByteVec> bytes;
    std::vector<std::string> labels;
    std::string noted;
    for (size_t k = 0; k < n; ++k) {
        const size_t i = order[k];
        // Moved: a command that changes the reach had others after it.
        if (k >= others && others > 0 && i < lastOther && noted != jobs->labels[i]) {
            noted = jobs->labels[i];
            std::fprintf(stderr, "velkar-cli: %s\n",
                         Format(Tr("note: %s is sent last: it changes how the printer is reached"),
                                jobs->labels[i].c_str())
                             .c_str());
        }
        bytes.push_back(std::move(jobs->result.jobs[i]));
        labels.push_back(jobs->labels[i]);
    }
    jobs->result.jobs = std::move(bytes);
    jobs->labels = std::move(labels);
    // The flags are rebuilt by group: false for the first others entries, true for the rest.
    std::vector<bool> reach(n, false);
    for (size_t k = others; k < n; ++k) reach[k] = true;
    jobs->changesReach = std::move(reach);
}

std::string HexLine(const ByteVec& job) {
    std::string line;
    // Room for a blank, two digits and the terminating zero; the first byte goes without the
    // blank.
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
    // With both options given the hex lines are printed and the output is written too.
    if (options.outputFile.empty()) return kExitOk;
    // "-": the bytes alone on standard output, for a pipe; nothing else is printed there.
    const bool toOut = options.outputFile == kStandardOutputName;
    if (toOut) SetBinaryOutput(out);
    std::FILE* file = toOut ? out : OpenFileForWriting(ArgumentPath(options.outputFile));
    if (!file) {
        std::fprintf(
            stderr, "velkar-cli: %s\n",
            Format(Tr("%s: cannot create: %s"), options.outputFile.c_str(), std::strerror(errno))
                .c_str());
        return kExitFailed;
    }
    bool ok = true;
    // Once a write came up short the remaining jobs are skipped.
    for (const ByteVec& job : result.jobs)
        ok = ok && std::fwrite(job.data(), 1, job.size(), file) == job.size();
    // The flush or close stands before && ok so that it runs even after a failed write; it can
    // also bring out an error of bytes that were still buffered. Standard output is flushed but
    // stays open, since this function did not open it.
    ok = (toOut ? std::fflush(file) : std::fclose(file)) == 0 && ok;
    if (!ok) {
        std::fprintf(stderr, "velkar-cli: %s\n",
                     Format(Tr("%s: cannot write"), options.outputFile.c_str()).c_str());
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
    // A null file makes ok false, so a failed open and a short write share the message below.
    const bool ok = file && std::fwrite(text.data(), 1, text.size(), file) == text.size();
    if (file && std::fclose(file) != 0) return kExitFailed;
    if (!ok) {
        std::fprintf(stderr, "velkar-cli: %s\n",
                     Format(Tr("%s: cannot write"), options.profile.c_str()).c_str());
        return kExitFailed;
    }
    return kExitOk;
}

// The port as the failure messages name it. A print queue takes the default case and comes out as
// its bare name, which FailureText passes on to QueueFailureText.
std::string PortText(const PortRecord& port) {
    switch (port.kind) {
        case ETH:
            return Utf16ToUtf8(port.hostAddress) + ":" + std::to_string(port.tcpPort);
        case COM:
            return Utf16ToUtf8(port.comName);
        case USB:
            return Utf16ToUtf8(port.usbName);
        case LPT:
            return Utf16ToUtf8(port.lptName);
        default:
            return Utf16ToUtf8(port.queueName);
    }
}

// Why a print queue took no job. The status line says it in the print-queue path's fixed
// texts, which put a queue rejecting jobs with an offline one.
std::string QueueFailureText(const std::string& queue, const PortFailure& failure) {
    const char* name = queue.c_str();
    // The known faults have their own sentences; None leaves the switch for the general one at the
    // end.
    switch (failure.queue) {
        case QueueFault::Unreachable:
            return Format(Tr("queue %s: %s cannot be reached"), name, Tr(SpoolerName()));
        case QueueFault::Missing:
            return Format(Tr("queue %s: no such print queue (velkar-cli ports lists them)"), name);
        case QueueFault::Unreadable:
            return Format(Tr("queue %s: %s did not tell the queue's state"), name,
                          Tr(SpoolerName()));
        case QueueFault::Stopped:
            return Format(Tr("queue %s is stopped: it holds its jobs until it is started again"),
                          name);
        case QueueFault::Rejecting:
            return Format(Tr("queue %s is rejecting jobs"), name);
        case QueueFault::Offline:
            return Format(Tr("queue %s is offline"), name);
        case QueueFault::Error:
            return Format(Tr("queue %s is in an error state"), name);
        case QueueFault::JobsWaiting:
            return Format(Tr("queue %s still holds earlier jobs (%u); nothing is sent beside them"),
                          name, failure.jobs);
        case QueueFault::Spool:
            return Format(Tr("queue %s: %s did not take the job: %s"), name, Tr(SpoolerName()),
                          Utf16ToUtf8(SystemMessageText(uint32_t(failure.error))).c_str());
        case QueueFault::None:
            break;
    }
    return Format(Tr("queue %s: the job was not printed"), name);
}

// What failed and why, for standard error beside the status line.
std::string FailureText(const CliOptions& options, const JobEnd& end) {
    const PortRecord& port = options.port;
    const std::string where = PortText(port);
    // Empty when no system error was noted; the Write case then leaves the switch for the texts at
    // the end.
    const std::string why = end.failure.error != 0 ? SystemErrorText(end.failure.error) : "";
    switch (end.failure.step) {
        case PortStep::Resolve:
            return Format(Tr("resolve %s: no IPv4 address for this name"),
                          Utf16ToUtf8(port.hostAddress).c_str());
        case PortStep::Connect:
            return Format(Tr("connect %s: %s"), where.c_str(), why.c_str());
        case PortStep::Open:
            return Format(Tr("open %s: %s"), where.c_str(), why.c_str());
        case PortStep::Write:
            if (!why.empty()) return Format(Tr("write to %s: %s"), where.c_str(), why.c_str());
            break;
        case PortStep::Stall:
            return Format(Tr("write to %s: the port stopped taking data (--timeout %d s ran out)"),
                          where.c_str(), options.timeoutSeconds);
        case PortStep::NoDevice:
            return Format(Tr("%s: no USB printer with this identity is attached (see velkar-cli "
                             "ports)"),
                          where.c_str());
        case PortStep::Queue:
            return QueueFailureText(where, end.failure);
        case PortStep::None:
            break;
    }
    // Reached when no step was noted, or when a write failed without an error code. The job's
    // outcome then chooses the text.
    if (end.outcome == WriteOutcome::OpenFailed) return Format(Tr("open %s failed"), where.c_str());
    if (end.outcome == WriteOutcome::Refused) return Tr("the job was refused");
    return Format(Tr("write to %s: the port stopped taking data"), where.c_str());
}

// Units are decimal: 256000 bytes a second show as 256.0 kB/s and 2500000 as 2.50 MB/s.
std::string RateText(double bytesPerSecond) {
    if (bytesPerSecond >= 1e6) return Format("%.2f MB/s", bytesPerSecond / 1e6);
    if (bytesPerSecond >= 1e3) return Format("%.1f kB/s", bytesPerSecond / 1e3);
    return Format("%.0f B/s", bytesPerSecond);
}

// While jobs are written: the one updating progress line on a terminal, and the notice that a
// serial port has taken nothing for a while (the printer holds it with XOFF, or nothing reads).
class ProgressWatch {
public:
    ProgressWatch(CliReceiver& receiver, const JobEnds& ends, const std::vector<ByteVec>& jobs,
                  bool serial, bool terminal)
        : receiver_(receiver), ends_(ends), jobs_(jobs), serial_(serial), terminal_(terminal) {
        // Started in the body, when lock_, wake_ and done_ are already initialised, because Watch
        // uses them at once. The receiver, the ends and the jobs are held by reference and must
        // outlive the watch.
        thread_ = std::thread([this] { Watch(); });
    }
    ~ProgressWatch() {
        {
            // done_ changes under the lock so that Watch cannot miss it between testing it and
            // going to sleep. The join has to come before the line is cleared, or the thread could
            // draw it again.
            std::lock_guard<std::mutex> hold(lock_);
            done_ = true;
        }
        wake_.notify_all();
        thread_.join();
        receiver_.ClearProgress();
    }

private:
    using Clock = std::chrono::steady_clock;
    static constexpr auto kTick = std::chrono::milliseconds(200);
    // The notice in Watch spells out 5 s in its text, so the two have to change together.
    static constexpr auto kStalled = std::chrono::seconds(5);

    void Watch() {
        // Matches no number of ends, so the first round takes the branch that sets up the counts
        // and times.
        size_t job = SIZE_MAX;
        // The port's byte count runs on across jobs: base is its value where the current job
        // began, last the value seen in the round before.
        uint64_t base = PortBytesCounted(), last = base;
        Clock::time_point started, moved;
        bool told = false;
        uint64_t quarter = 0;  // of the job written, as last told where no line updates itself
        std::unique_lock<std::mutex> hold(lock_);
        // Sleeps up to 200 ms and wakes early when the destructor sets done_, which ends the loop.
        // The lock is free during the wait and held during the round.
        while (!wake_.wait_for(hold, kTick, [this] { return done_; })) {
            const std::vector<JobEnd> ends = ends_.Copy();
            // With an end for each job there is none left to watch, and jobs_[job] would lie past
            // the end.
            if (ends.size() >= jobs_.size()) continue;
            const Clock::time_point now = Clock::now();
            if (ends.size() != job) {
                // The number of ends is the index of the job now being written: after two ends it
                // is 2, the third job.
                job = ends.size();
                // Takes the count noted when the job before ended, because the new job may have
                // written bytes since then.
                base = last = ends.empty() ? base : ends.back().bytesCounted;
                started = moved = now;
                told = false;
                quarter = 0;
            }
            const uint64_t bytes = PortBytesCounted();
            if (bytes != last) {
                last = bytes;
                moved = now;
                // New progress arms the notice again, so that each standstill is told once.
                told = false;
            } else if (serial_ && !told && now - moved >= kStalled) {
                told = true;
                // Standard error may be the same terminal, so the progress line is wiped before
                // the notice is printed.
                receiver_.ClearProgress();
                std::fprintf(stderr, "velkar-cli: %s\n",
                             Tr("waiting: the serial port has taken nothing for 5 s (the "
                                "printer holds it with XOFF, or nothing reads the port)"));
            }
            // A job handed over whole waits for its end line; drawing it would only flash.
            const uint64_t length = jobs_[job].size();
            if (terminal_ && bytes - base < length) Show(job, bytes - base, now - started);
            // Elsewhere (a pipe, a file) a line a quarter, between the start and end lines.
            if (!terminal_ && length > 0 && (bytes - base) * 4 / length > quarter &&
                bytes - base < length) {
                // For a job of 1000 bytes the value is 1 from byte 250, 2 from 500 and 3 from 750.
                // A jump from 200 to 800 between two rounds gives one line, not three.
                quarter = (bytes - base) * 4 / length;
                AppendStatusLineAscii(Format(Tr("%5.1f%%  %llu of %llu bytes"),
                                             100.0 * double(bytes - base) / double(length),
                                             static_cast<unsigned long long>(bytes - base),
                                             static_cast<unsigned long long>(length)));
            }
        }
    }

    void Show(size_t job, uint64_t bytes, Clock::duration elapsed) {
        const uint64_t length = jobs_[job].size();
        const double seconds = std::chrono::duration<double>(elapsed).count();
        std::string line =
            Format(Tr("%5.1f%%  %llu of %llu bytes"),
                   length ? 100.0 * double(bytes) / double(length) : 100.0,
                   static_cast<unsigned long long>(bytes), static_cast<unsigned long long>(length));
        // The rate waits for half a second, since a quotient over a tiny time says little. 512000
        // of 2048000 bytes after 2 s show 25.0% and 256.0 kB/s.
        if (seconds > 0.5) line += "  " + RateText(double(bytes) / seconds);
        if (jobs_.size() > 1) line += Format(Tr("  (job %zu of %zu)"), job + 1, jobs_.size());
        receiver_.ShowProgress(line);
    }

    CliReceiver& receiver_;
    const JobEnds& ends_;
    const std::vector<ByteVec>& jobs_;
    const bool serial_;
    const bool terminal_;
    std::mutex lock_;
    std::condition_variable wake_;
    bool done_ = false;
    std::thread thread_;
};

int RunWrites(const CliOptions& options, CliReceiver& receiver, std::FILE* out) {
    CliJobs jobs = BuildCliJobs(options);
    // Comes before the dry run and the file output as well, so these show the order in which the
    // port would get the jobs.
    if (!jobs.Failed()) SendReachChangesLast(&jobs);
    if (jobs.result.Refused()) AppendStatusLine(jobs.result.refusal);
    if (!jobs.problem.empty()) std::fprintf(stderr, "velkar-cli: %s\n", jobs.problem.c_str());
    if (jobs.Failed()) return jobs.usage ? kExitUsage : kExitFailed;
    const PageResult& result = jobs.result;
    // Leaves before the current port is stored and before a job is written, so with these options
    // no job goes to the port.
    if (options.dryRun || !options.outputFile.empty())
        return WriteJobsInstead(options, result, out);
    const std::string inUse = PortInUseWarning(options.port);
    if (!inUse.empty())
        std::fprintf(stderr, "velkar-cli: %s\n", Format(Tr("warning: %s"), inUse.c_str()).c_str());
    // The print-queue path reads the queue's name from the current port.
    StoreCurrentPort(options.port);
    InstallDriverQueueWriter();
    // One timeout serves both limits, in milliseconds: the default of 30 s gives 30000.
    const auto limitMs = static_cast<uint32_t>(options.timeoutSeconds) * 1000;
    const PortLimits limits{limitMs, limitMs, false};
    const bool terminal = IsTerminal(out);
    // The writers' line per chunk would flood a pipe: the watch tells the progress instead.
    SetProgressStatusLines(false);
    // Declared outside the block because the watch refers to it and the report below reads it. The
    // end of the block joins the watch and clears its line before the writers' progress lines are
    // switched on again and failures are printed.
    JobEnds run;
    {
        // With --quiet the watch is told there is no terminal: it draws no updating line, and its
        // quarter lines are status lines, which the quiet receiver drops.
        ProgressWatch watch(receiver, run, result.jobs, options.port.kind == COM,
                            terminal && !options.quiet);
        // One job at a time: after a failure the rest would fail the same way.
        for (const ByteVec& job : result.jobs) {
            TakePortFailure();  // a failure noted before this job is not its own
            const WriteOutcome outcome = WriteJob(options.port, job, limits);
            // Braces evaluate from left to right: the failure is taken first, then the byte count,
            // from which the watch counts the next job.
            run.Add({outcome, TakePortFailure(), PortBytesCounted()});
            if (outcome != WriteOutcome::Completed) break;
        }
    }
    SetProgressStatusLines(true);
    const std::vector<JobEnd> ends = run.Copy();
    // The writing loop stops at the first failure, so just the last end can be a failed one, and i
    // is the number of jobs sent. When the third of five fails, i is 2: the texts say job 3 of 5
    // and 2 of 5 sent, with the labels of the third to fifth as not sent.
    for (size_t i = 0; i < ends.size(); ++i) {
        if (ends[i].outcome == WriteOutcome::Completed) continue;
        std::string where;
        if (ends.size() > 1 || result.jobs.size() > 1)
            where = Format(Tr("job %zu of %zu: "), i + 1, result.jobs.size());
        std::fprintf(stderr, "velkar-cli: %s%s\n", where.c_str(),
                     FailureText(options, ends[i]).c_str());
        if (result.jobs.size() > 1 && jobs.labels.size() == result.jobs.size())
            std::fprintf(stderr, "velkar-cli: %s\n",
                         Format(Tr("%zu of %zu sent; not sent: %s"), i, result.jobs.size(),
                                LabelsFrom(jobs.labels, i).c_str())
                             .c_str());
        // Tells a script whether earlier jobs of the run were completed; with i at 0 none was.
        return i > 0 ? kExitPartial : kExitFailed;
    }
    return ends.size() == result.jobs.size() ? kExitOk : kExitFailed;
}

}  // namespace

// Turns the commands that write to a port into jobs. The last three cases give an empty result,
// because RunCli handles those commands without RunWrites.
CliJobs BuildCliJobs(const CliOptions& options) {
    CliJobs jobs;
    switch (options.command) {
        case CliCommand::Check:
            jobs.result =
                SendRaw(ByteVec(std::begin(kSelfTestCommand), std::end(kSelfTestCommand)));
            break;
        case CliCommand::Send:
            // at throws on an empty list, so the parse must have supplied a file name; the same
            // holds for the firmware command.
            jobs.result = SendFileJob(options.files.at(0), &jobs.problem);
            break;
        case CliCommand::Config:
            jobs.result = SendFramed(options.payload);
            break;
        case CliCommand::Firmware:
            jobs.result = FirmwareJob(options.files.at(0), &jobs.problem);
            break;
        case CliCommand::LogoDownload:
            jobs.result = LogoDownloadJob(options.files, &jobs.problem);
            break;
        case CliCommand::LogoPrint:
            jobs.result = LogoPrintJob(options.logoNumber);
            break;
        case CliCommand::Page: {
            PagePlanJobs built = BuildPagePlan(options.page);
            if (built.refusedBy) {
                jobs.problem =
                    Format(Tr("%s %s: %s; nothing was sent"), options.page.page->name.c_str(),
                           built.refusedBy->name.c_str(), Utf16ToUtf8(built.refusal).c_str());
                jobs.result = Refuse(std::move(built.refusal));
                break;
            }
            for (PageJob& job : built.jobs) {
                jobs.result.jobs.push_back(std::move(job.bytes));
                jobs.labels.push_back(std::move(job.label));
                jobs.changesReach.push_back(job.changesReach);
            }
            break;
        }
        case CliCommand::Apply:
            return ProfileJobs(options);
        case CliCommand::Search:
        case CliCommand::DumpProfile:
        case CliCommand::Ports:
            break;
    }
    return jobs;
}

int RunCli(const CliOptions& options, std::FILE* out) {
    CurrentLanguage = options.language;
    CliReceiver receiver(out);
    receiver.SetQuiet(options.quiet);
    // The receiver lives in this function, so the window and the channel are reset before the
    // return. A new path that returned early would leave a dangling pointer behind.
    SetReceiverChannel(&receiver);
    SetStatusWindow(kConsole);
    int status = kExitOk;
    if (options.command == CliCommand::Search) {
        status = RunSearch(options, receiver, out);
    } else if (options.command == CliCommand::DumpProfile) {
        status = RunDumpProfile(options, out);
    } else if (options.command == CliCommand::Ports) {
        bool queuesListed = false;
        PrintPortListing(CollectPortListing({}, &queuesListed), options.porcelain, out);
        if (!queuesListed) {
            // Standard output is buffered apart from standard error; the flush keeps the list
            // ahead of the message when both go to one place.
            std::fflush(out);
            // The devices are listed; a script must still know the queues may be missing.
            std::fprintf(stderr, "velkar-cli: %s\n",
                         Format(Tr("%s cannot be reached: the print queues are not listed"),
                                Tr(SpoolerName()))
                             .c_str());
            status = kExitFailed;
        }
    } else {
        status = RunWrites(options, receiver, out);
    }
    SetStatusWindow(0);
    SetReceiverChannel(nullptr);
    return status;
}

int RunCliMain(const std::vector<std::string>& args) {
    PrepareConsoleOutput();
    if (!args.empty() && args[0] == kCompleteCommand) {
        // Missing words are passed as empty ones, which stand for no command typed yet and for a
        // command's own words.
        for (const std::string& value :
             CompletionValues(args.size() > 1 ? args[1] : "", args.size() > 2 ? args[2] : ""))
            std::printf("%s\n", value.c_str());
        return kExitOk;
    }
    // The parse's messages and the help follow --language too, so it is read before the tree
    // is built. Words after "--" are not options, as for the parse.
    for (size_t i = 0; i < args.size() && args[i] != "--"; ++i) {
        // Both spellings count, --language=zh and the two words --language zh. Other values are
        // left for the parse to judge.
        if (args[i] == "--language=zh" ||
            (args[i] == "--language" && i + 1 < args.size() && args[i + 1] == "zh"))
            CurrentLanguage = LANG_CHINESE;
    }
    CliOptions options;
    const CliParseResult parsed = ParseCliArguments(args, &options);
    switch (parsed.status) {
        case CliParseStatus::Done:
            // Text that was asked for goes to standard output with success; a usage error goes to
            // standard error with a hint.
            std::fputs(parsed.text.c_str(), stdout);
            return kExitOk;
        case CliParseStatus::UsageError:
            std::fprintf(stderr, "velkar-cli: %s\n%s\n", parsed.text.c_str(),
                         Format(Tr("try '%s'"), parsed.hint.c_str()).c_str());
            return kExitUsage;
        case CliParseStatus::Run:
            break;
    }
    return RunCli(options, stdout);
}
