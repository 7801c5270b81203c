// The network search against responders in a second network namespace. Refuses to run
// unless this process starts in a namespace with only loopback, and then moves itself into a
// fresh one, so that the broadcasts never reach a real network.
#include <net/if.h>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

#include "program_run_posix.h"
#include "pty_pair_posix.h"
#include "recording_receiver.h"
#include "velkar/jobs/discovery.h"
#include "velkar/status/job_record.h"

// POSIX leaves it to the program to declare this variable; Spawn passes it on so that children get
// the same environment.
extern char** environ;

namespace {

namespace fs = std::filesystem;
constexpr Receiver kDialog = 9;

// Starts a program found through PATH and returns at once with its process id, or -1 if it could
// not be started. The caller has to wait for the child. The argument pointers refer to the strings
// in args, which outlive the call.
pid_t Spawn(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    return posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) == 0 ? pid : -1;
}

bool RunCommand(const std::vector<std::string>& args) {
    pid_t pid = Spawn(args);
    int status = 0;
    // The pid is tested first because waitpid with -1 waits for whichever child ends, which could
    // be the responder. A program killed by a signal counts as failed.
    return pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

std::string RequestHex() {
    std::string hex;
    // Two hex digits and the terminating zero.
    char two[3];
    for (uint8_t b : SearchRequest()) {
        std::snprintf(two, sizeof two, "%02x", b);
        hex += two;
    }
    return hex;
}

class SearchInNamespace : public ::testing::Test {
protected:
    void SetUp() override {
        if (!OnlyLoopback())
            GTEST_SKIP() << "not inside a private network namespace with only loopback; run "
                            "through scripts/in-netns";
        // The conditions run left to right, so unshare is tried only as root, and the new
        // namespace is checked again before it is used. unshare moves the calling thread; threads
        // and children started later inherit the namespace.
        if (geteuid() != 0 || unshare(CLONE_NEWNET) != 0 || !OnlyLoopback())
            GTEST_SKIP() << "cannot make a network namespace of its own (needs root)";
        // In a new network namespace the loopback interface starts out down.
        ASSERT_TRUE(RunCommand({"ip", "link", "set", "lo", "up"}));
        // The process id keeps the namespace and directory names of runs at the same time apart.
        peer_ = "velkar-search-" + std::to_string(getpid());
        dir_ = fs::temp_directory_path() / peer_;
        fs::create_directories(dir_);
        ASSERT_TRUE(RunCommand({"ip", "netns", "add", peer_}));
        // Set right after the namespace exists, so TearDown deletes it even if a later step stops
        // SetUp.
        madePeer_ = true;
        ASSERT_TRUE(RunCommand(
            {"ip", "link", "add", "v0", "type", "veth", "peer", "name", "v1", "netns", peer_}));
        ASSERT_TRUE(RunCommand({"ip", "addr", "add", "10.200.0.1/24", "dev", "v0"}));
        ASSERT_TRUE(RunCommand({"ip", "link", "set", "v0", "up"}));
        for (const char* a : {"10.200.0.2/24", "10.200.0.3/24"})
            ASSERT_TRUE(RunCommand({"ip", "-n", peer_, "addr", "add", a, "dev", "v1"}));
        ASSERT_TRUE(RunCommand({"ip", "-n", peer_, "link", "set", "v1", "up"}));
        ASSERT_TRUE(RunCommand({"ip", "-n", peer_, "link", "set", "lo", "up"}));
    }

    // GoogleTest calls this after a skipped or failed SetUp too, so each step first checks that
    // there is something to undo. The responder is ended and reaped before its namespace is
    // deleted, since a running process would keep the namespace alive. When the namespace goes, v1
    // and with it v0 disappear, which the next test's loopback check relies on.
    void TearDown() override {
        if (responder_ > 0) {
            kill(responder_, SIGTERM);
            waitpid(responder_, nullptr, 0);
        }
        if (madePeer_) RunCommand({"ip", "netns", "del", peer_});
        if (!dir_.empty()) fs::remove_all(dir_);
    }

    // Each step pairs an address with what the responder sends from it.
    void StartResponder(const std::vector<std::string>& steps) {
        std::vector<std::string> args = {"ip",
                                         "netns",
                                         "exec",
                                         peer_,
                                         VELKAR_DISCOVERY_RESPONDER,
                                         (dir_ / "requests").string(),
                                         (dir_ / "ready").string()};
        args.insert(args.end(), steps.begin(), steps.end());
        responder_ = Spawn(args);
        ASSERT_GT(responder_, 0);
        // Waits up to 250 * 20 ms = 5 seconds for the ready file. A search begun earlier could
        // send its broadcast before anyone listens.
        for (int i = 0; i < 250 && !fs::exists(dir_ / "ready"); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        ASSERT_TRUE(fs::exists(dir_ / "ready"));
    }

    // Returns one line per logged request, and an empty list if the file does not exist.
    std::vector<std::string> Requests() {
        std::vector<std::string> lines;
        std::ifstream in(dir_ / "requests");
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    // The replies' (address, name) in delivery order; checks that SEARCH_FINISHED came last.
    std::vector<std::pair<std::string, std::string>> Replies(RecordingReceiver& receiver) {
        std::vector<std::pair<std::string, std::string>> replies;
        size_t count = receiver.JobCount();
        EXPECT_GE(count, 1u);
        for (size_t i = 0; i < count; ++i) {
            const DeliveredJob& job = receiver.Job(i);
            EXPECT_EQ(job.receiver, kDialog);
            EXPECT_EQ(job.kind, JOB_SEARCH);
            const JobRecord& r = *job.record;
            // The last job must be the end mark and is not a reply. An end mark that came earlier
            // would fail the SEARCH_REPLY check below.
            if (i + 1 == count) {
                EXPECT_EQ(r.resultKind, SEARCH_FINISHED);
                break;
            }
            EXPECT_EQ(r.resultKind, SEARCH_REPLY);
            EXPECT_EQ(r.replyLength, 147);
            EXPECT_EQ(r.peerLength, 6);
            // The peer field holds the port in two bytes, high byte first, then the four address
            // bytes: 3289 is 0x0C 0xD9.
            EXPECT_EQ(r.peer[0] << 8 | r.peer[1], 3289);
            char address[32];
            std::snprintf(address, sizeof address, "%u.%u.%u.%u", r.peer[2], r.peer[3], r.peer[4],
                          r.peer[5]);
            // The name starts at byte 19 of the reply and is read up to its zero byte.
            replies.emplace_back(address, reinterpret_cast<const char*>(r.reply.data() + 19));
        }
        return replies;
    }

    std::string peer_;
    fs::path dir_;
    bool madePeer_ = false;
    pid_t responder_ = 0;
};

TEST_F(SearchInNamespace, TwoPrintersAnswerInArrivalOrderThenTheSearchFinishes) {
    StartResponder({"10.200.0.3=name:LABEL-2", "10.200.0.2=name:RECEIPT-1"});
    RecordingReceiver receiver;
    RunNetworkSearch(kDialog, 2024, 100);
    using Reply = std::pair<std::string, std::string>;
    // The higher address answers first, so a result sorted by address would fail.
    EXPECT_EQ(Replies(receiver),
              (std::vector<Reply>{{"10.200.0.3", "LABEL-2"}, {"10.200.0.2", "RECEIPT-1"}}));
    EXPECT_EQ(Requests(), std::vector<std::string>{"10.200.0.1 65520 " + RequestHex()});
}

TEST_F(SearchInNamespace, DatagramsThatAreNotRepliesAreDropped) {
    StartResponder({"10.200.0.2=long", "10.200.0.2=asked", "10.200.0.3=short",
                    "10.200.0.3=name:ONLY", "10.200.0.2=name:"});
    RecordingReceiver receiver;
    RunNetworkSearch(kDialog, 2024, 100);
    using Reply = std::pair<std::string, std::string>;
    // Of the five datagrams two count as replies. An empty name is still a valid reply and keeps
    // its place.
    EXPECT_EQ(Replies(receiver), (std::vector<Reply>{{"10.200.0.3", "ONLY"}, {"10.200.0.2", ""}}));
}

TEST_F(SearchInNamespace, EachLocalAddressSendsItsOwnRequest) {
    ASSERT_TRUE(RunCommand({"ip", "addr", "add", "10.200.0.4/24", "dev", "v0"}));
    StartResponder({"10.200.0.2=name:P"});
    RecordingReceiver receiver;
    RunNetworkSearch(kDialog, 2024, 100);
    auto requests = Requests();
    ASSERT_EQ(requests.size(), 2u);
    // The 17 characters cover the address, the port and the space after it; the request bytes that
    // follow are not compared here.
    EXPECT_EQ(requests[0].substr(0, 17), "10.200.0.1 65520 ");
    EXPECT_EQ(requests[1].substr(0, 17), "10.200.0.4 65520 ");
    // The one printer answers both requests, and both answers are delivered: they are not merged
    // by address.
    EXPECT_EQ(Replies(receiver).size(), 2u);
}

TEST_F(SearchInNamespace, NobodyAnsweringGivesOnlyTheEnd) {
    RecordingReceiver receiver;
    RunNetworkSearch(kDialog, 2024, 100);
    EXPECT_TRUE(Replies(receiver).empty());
    // The end mark is delivered even without replies, so a receiver can rely on it to know that
    // the search is over.
    EXPECT_EQ(receiver.JobCount(), 1u);
}

// velkar-cli search, run in this namespace: standard output and the exit status.
std::pair<std::string, int> RunCliSearch(const fs::path& dir, std::vector<std::string> args) {
    // The program path and subcommand go in front of the test's own options. The child inherits
    // this process's network namespace and so reaches the responder.
    args.insert(args.begin(), {VELKAR_CLI, "search"});
    const ProgramRun run = RunProgram(std::move(args), dir);
    return {run.out, run.status};
}

TEST_F(SearchInNamespace, TheCommandLineGivesEachPrinterItsPortArgumentAndTheCount) {
    StartResponder({"10.200.0.3=name:LABEL-2", "10.200.0.2=name:RECEIPT\t1"});
    const auto [out, status] = RunCliSearch(dir_, {"--timeout", "0.5"});
    EXPECT_EQ(status, 0);
    // The tab in the second name comes out as a question mark, so a printer's name cannot upset
    // the columns.
    EXPECT_EQ(out,
              "LABEL-2                  10.200.0.3       tcp:10.200.0.3\n"
              "RECEIPT?1                10.200.0.2       tcp:10.200.0.2\n"
              "2 printers found\n");
}

TEST_F(SearchInNamespace, ThePorcelainFormIsTabSeparatedAndNothingElse) {
    StartResponder({"10.200.0.2=name:RECEIPT-1"});
    const auto [out, status] = RunCliSearch(dir_, {"--porcelain"});
    EXPECT_EQ(status, 0);
    // The whole output is compared, so a heading or the count line of the normal form would fail
    // here.
    EXPECT_EQ(out, "RECEIPT-1\t10.200.0.2\ttcp:10.200.0.2\n");
}

}  // namespace
