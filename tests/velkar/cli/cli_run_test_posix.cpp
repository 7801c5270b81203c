// velkar-cli run as a user runs it: real loopback listeners, a socat pty pair, and the
// printer search only inside a loopback-only network namespace.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>

#include "bmp_fixture.h"
#include "loopback_listener.h"
#include "program_run_posix.h"
#include "pty_pair_posix.h"
#include "velkar/cli/cli_texts.h"
#include "velkar/download/nvlogo.h"
#include "velkar/pages/basic.h"
#include "velkar/pages/config_frame.h"
#include "velkar/pages/ethernet.h"
#include "velkar/pages/label.h"
#include "velkar/pages/net.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

using CliRun = ProgramRun;

// The temporary stream is closed at the end of the statement, so the bytes are in the file when
// the function returns and a command may be started on it. An existing file is replaced.
void WriteBytes(const fs::path& path, const Bytes& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// Gives each test a directory named by the process id, for its input files and the output of the
// runs; TearDown removes it. Tests that need a serial port use CliSerialTest, which builds on this
// one.
class CliTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("velkar-cli-" + std::to_string(getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Runs the executable with args, its output kept in files.
    CliRun Run(std::vector<std::string> args) {
        args.insert(args.begin(), VELKAR_CLI);
        return RunProgram(std::move(args), dir_);
    }

    // Runs a command against a loopback listener; the bytes that arrived on one connection.
    Bytes RunToListener(std::vector<std::string> command, CliRun* run) {
        // The listener has to exist first, since its port goes into the --port argument, and
        // Finish comes after the command has ended. command is put behind --port, so it may begin
        // with further options such as --quiet.
        LoopbackListener listener;
        std::vector<std::string> args = {"--port",
                                         "tcp:127.0.0.1:" + std::to_string(listener.Port())};
        args.insert(args.end(), command.begin(), command.end());
        *run = Run(args);
        auto received = listener.Finish();
        // Two connections or none give an empty result, which matches no job the tests expect, so
        // a split or missing job fails the comparison.
        return received.size() == 1 ? received[0] : Bytes{};
    }

    fs::path dir_;
};

// Status lines read "<text>", eight blanks, "YYYY-MM-DD hh:mm:ss:mmm".
bool HasStatusLine(const std::string& out, const std::string& text) {
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        // 31 is 8 blanks and the 23 characters of the time. Counted from the end of the text, the
        // year starts at 8, so its dash is at 12; the blank before the hour is at 18, and the
        // colon before the milliseconds at 27. Sizes are in bytes, which suits the UTF-8 texts as
        // well.
        if (line.size() == text.size() + 31 &&
            line.compare(0, text.size() + 8, text + "        ") == 0 &&
            line[text.size() + 12] == '-' && line[text.size() + 18] == ' ' &&
            line[text.size() + 27] == ':')
            return true;
    }
    return false;
}

// Writes a 10 by 3 picture of 24 bits to path and returns the command BuildLogoDownloadCommand
// makes of it, so the tests hold the program against the library. The bytes are copied because
// command owns them and ends with the function.
Bytes LogoBmp(const fs::path& path) {
    BmpFixture bmp;
    bmp.width = 10, bmp.height = 3, bmp.bitDepth = 24;
    for (int i = 0; i < 30; ++i) bmp.pixels.push_back(i % 3 == 0 ? 0x000000 : 0xFFFFFF);
    Bytes file = MakeBmp(bmp);
    WriteBytes(path, file);
    LogoCommand command = BuildLogoDownloadCommand({path});
    return Bytes(command.bytes.get(), command.bytes.get() + command.length);
}

// Makes an image whose length field, bytes 4 to 7 with the lowest first, agrees with its size: 300
// is 0x012C, so they read 2C 01 00 00. The other bytes are filler. size must be at least 8 for the
// field to fit.
Bytes FirmwareImage(uint32_t size) {
    Bytes image(size);
    for (uint32_t i = 0; i < size; ++i) image[i] = uint8_t(i * 7);
    for (int i = 0; i < 4; ++i) image[4 + i] = uint8_t(size >> (8 * i));
    return image;
}

TEST_F(CliTest, EachWriteCommandDeliversItsExactBytesAndReportsComplete) {
    Bytes file(3000);
    for (size_t i = 0; i < file.size(); ++i) file[i] = uint8_t(i * 31 + 5);
    WriteBytes(dir_ / "data.bin", file);
    Bytes image = FirmwareImage(300);
    WriteBytes(dir_ / "fw.bin", image);
    // The length ahead of the image has its highest byte first, 00 00 01 2C for 300, the reverse
    // of the field inside the image.
    Bytes firmware = {0x1F, 0x75, 0x00, 0x00, 0x01, 0x2C};
    firmware.insert(firmware.end(), image.begin(), image.end());
    const Bytes logo = LogoBmp(dir_ / "logo.bmp");
    ASSERT_GE(logo.size(), 7u);
    EXPECT_EQ(Bytes(logo.begin(), logo.begin() + 3), (Bytes{0x1C, 0x71, 0x01}));

    struct Case {
        std::vector<std::string> command;
        Bytes expected;
    };
    const Case cases[] = {
        {{"check"}, {0x12, 0x54}},
        {{"send", (dir_ / "data.bin").string()}, file},
        {{"config", "1f 73 01"}, FrameConfigPayload({0x1F, 0x73, 0x01})},
        {{"firmware", (dir_ / "fw.bin").string()}, firmware},
        {{"logo-download", (dir_ / "logo.bmp").string()}, logo},
        {{"logo-print", "3"}, {0x1C, 0x70, 0x03, 0x00}},
        {{"logo-print", "all"}, BuildLogoPrintSequence()},
    };
    for (const Case& c : cases) {
        CliRun run;
        EXPECT_EQ(RunToListener(c.command, &run), c.expected) << c.command[0];
        EXPECT_EQ(run.status, 0) << c.command[0] << "\n" << run.out << run.err;
        EXPECT_TRUE(HasStatusLine(run.out, "Writting")) << run.out;
        EXPECT_TRUE(HasStatusLine(run.out, "Complete!")) << run.out;
        EXPECT_EQ(run.err, "");
    }
}

TEST_F(CliTest, StatusLinesFollowTheLanguage) {
    CliRun run;
    // The language changes the status text and not the job: the same two bytes arrive.
    EXPECT_EQ(RunToListener({"--language", "zh", "check"}, &run), (Bytes{0x12, 0x54}));
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(HasStatusLine(run.out, "\xE6\xAD\xA3\xE5\x9C\xA8\xE5\x86\x99\xE5\x85\xA5"))
        << run.out;  // 正在写入
}

TEST_F(CliTest, RefusedPortReportsPortOpenFailedAndExitsOne) {
    for (const char* language : {"en", "zh"}) {
        CliRun run = Run({"--language", language, "--port",
                          "tcp:127.0.0.1:" + std::to_string(UnusedLoopbackPort()), "check"});
        EXPECT_EQ(run.status, 1) << language;
        const std::string text =
            std::string(language) == "en"
                ? "Port Open Failed"
                : "\xE7\xAB\xAF\xE5\x8F\xA3\xE6\x89\x93\xE5\xBC\x80\xE5\xA4\xB1\xE8\xB4\xA5";
        EXPECT_TRUE(HasStatusLine(run.out, text)) << run.out;
        EXPECT_EQ(run.out.find("Complete!"), std::string::npos);
    }
}

TEST_F(CliTest, AConnectionCutMidWriteIsAFailure) {
    // Far more than the 1000 given to the listener, so data is left to write when the connection
    // ends. A small file could fit into the socket buffers and count as written before the cut is
    // noticed.
    Bytes file(200000, 0x41);
    WriteBytes(dir_ / "big.bin", file);
    LoopbackListener listener(1, 1000);
    CliRun run = Run({"--port", "tcp:127.0.0.1:" + std::to_string(listener.Port()), "send",
                      (dir_ / "big.bin").string()});
    listener.Finish();
    EXPECT_EQ(run.status, 1) << run.out;
    EXPECT_TRUE(HasStatusLine(run.out, "WriteToTcp Failed!")) << run.out;
}

// A listening socket that nobody should connect to.
class SilentListener {
public:
    // Port 0 in the zeroed address lets the system pick a free port, and getsockname reads back
    // which. After listen the kernel completes connections by itself, so a client is queued here
    // though nothing calls accept.
    SilentListener() {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        socklen_t size = sizeof a;
        getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &size);
        port_ = ntohs(a.sin_port);
        listen(fd_, 4);
    }
    ~SilentListener() { close(fd_); }
    std::string PortArgument() const { return "tcp:127.0.0.1:" + std::to_string(port_); }
    // A listening socket polls readable when a connection waits to be accepted. The timeout of 0
    // makes this a look at the present state, so ask after the command has ended.
    bool Connected() const {
        struct pollfd p = {fd_, POLLIN, 0};
        return poll(&p, 1, 0) > 0;
    }

private:
    int fd_ = -1;
    uint16_t port_ = 0;
};

TEST_F(CliTest, RefusedInputPrintsTheCheckTextAndSendsNothing) {
    WriteBytes(dir_ / "short.bin", Bytes(100, 0));
    Bytes badLength = FirmwareImage(300);
    // Turns the lowest length byte from 0x2C into 0x2D, so the field says 301 while the file has
    // 300 bytes.
    badLength[4] ^= 1;
    WriteBytes(dir_ / "badlength.bin", badLength);
    WriteBytes(dir_ / "notbmp.bmp", Bytes(64, 'x'));
    // One byte over the job limit of 1048582, which equals the largest firmware image, 1048576
    // bytes, and the 6 bytes sent ahead of it.
    WriteBytes(dir_ / "huge.bin", Bytes(1048583, 0));
    const std::string missing = (dir_ / "missing.bin").string();
    struct Case {
        std::vector<std::string> command;
        std::string text;
        std::string err;  // what and why, beside the status text
    };
    const std::string shortFile = (dir_ / "short.bin").string();
    const std::string badLengthFile = (dir_ / "badlength.bin").string();
    const std::string notBmp = (dir_ / "notbmp.bmp").string();
    const std::string locked = (dir_ / "locked.bmp").string();
    // A well-formed picture, so the missing read permission is the one thing that can make it
    // fail.
    LogoBmp(locked);
    fs::permissions(locked, fs::perms::none);
    const Case cases[] = {
        {{"firmware", missing}, "File Not Exist", missing + ": no such file"},
        {{"firmware", shortFile},
         "File Size Invalid",
         shortFile + ": 100 bytes; a firmware image has 256 to 1048576 bytes"},
        {{"firmware", badLengthFile},
         "File Chksum Failed",
         badLengthFile + ": the length field (bytes 4 to 7) says 301 bytes, the file has 300"},
        {{"logo-download", notBmp},
         "Read Bitmap Failed: " + notBmp,
         notBmp + ": not a BMP file of 1, 4, 8 or 24 bits without compression"},
        {{"send", missing}, "File Not Exist", missing + ": no such file"},
        {{"send", (dir_ / "huge.bin").string()},
         "Job Refused: 1048583 bytes exceed the limit of 1048582 bytes",
         (dir_ / "huge.bin").string() + ": 1048583 bytes; a job takes at most 1048582 bytes"},
        // Each reader's own failure would not tell these apart.
        {{"logo-download", missing}, "Read Bitmap Failed: " + missing, missing + ": no such file"},
        {{"send", dir_.string()},
         "File Open Failed",
         dir_.string() + ": is a directory, not a file"},
        {{"firmware", dir_.string()}, "", dir_.string() + ": is a directory, not a file"},
        {{"logo-download", dir_.string()},
         "Read Bitmap Failed: " + dir_.string(),
         dir_.string() + ": is a directory, not a file"},
        {{"apply", dir_.string()}, "", dir_.string() + ": is a directory, not a file"},
        {{"apply", missing}, "", missing + ": no such file"},
        {{"send", locked}, "File Open Failed", locked + ": cannot open: Permission denied"},
        {{"logo-download", locked},
         "Read Bitmap Failed: " + locked,
         locked + ": cannot open: Permission denied"},
    };
    for (const Case& c : cases) {
        SilentListener listener;
        std::vector<std::string> args = {VELKAR_CLI, "--port", listener.PortArgument()};
        args.insert(args.end(), c.command.begin(), c.command.end());
        // Root reads any file: the locked one is tried as nobody.
        if (c.command.back() == locked && geteuid() == 0)
            args.insert(args.begin(),
                        {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"});
        // RunProgram is called directly because setpriv may have to stand ahead of the program
        // name, where Run would put the program first.
        CliRun run = RunProgram(args, dir_);
        EXPECT_EQ(run.status, 1) << c.err;
        if (!c.text.empty()) {
            EXPECT_TRUE(HasStatusLine(run.out, c.text)) << run.out;
        }
        EXPECT_EQ(run.err, c.err.empty() ? "" : "velkar-cli: " + c.err + "\n");
        EXPECT_FALSE(listener.Connected()) << c.err;
    }
}

TEST_F(CliTest, UsageErrorsGoToStandardErrorWithStatusTwo) {
    SilentListener listener;
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"check"},
        {"--port", listener.PortArgument(), "selftest"},
        {"--port", "com:/dev/null:12345", "check"},
        {"--port", listener.PortArgument(), "config", "1f7"},
    };
    for (const auto& args : cases) {
        CliRun run = Run(args);
        EXPECT_EQ(run.status, 2) << ::testing::PrintToString(args);
        EXPECT_EQ(run.out, "");
        // Two lines: the reason, and the try line that names the help.
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 2) << run.err;
        EXPECT_NE(run.err.find("\ntry 'velkar-cli"), std::string::npos) << run.err;
    }
    // A single look at the end covers all the rows, because a connection stays queued until it is
    // accepted.
    EXPECT_FALSE(listener.Connected());
}

// Gives one line for each job, its bytes in upper-case hex with blanks between: the bytes 0x12 and
// 0x54 become 12 54. The first byte gets no blank in front, and hex has room for a blank, two
// digits and the terminator.
std::string HexLines(const std::vector<Bytes>& jobs) {
    std::string text;
    for (const Bytes& job : jobs) {
        for (size_t i = 0; i < job.size(); ++i) {
            char hex[4];
            std::snprintf(hex, sizeof hex, i ? " %02X" : "%02X", job[i]);
            text += hex;
        }
        text += "\n";
    }
    return text;
}

TEST_F(CliTest, DryRunPrintsEachJobAsHexAndOutputWritesTheBytesAndNothingIsSent) {
    SilentListener listener;
    // The address alone is set; the speed stays at its default, which has to be what --speed auto
    // stands for. at(0) throws if a builder makes no job, instead of reading past the end.
    EthernetValues ethernet;
    ethernet.address = u"10.0.0.5";
    // The address change goes last: it changes how the printer is reached.
    const std::vector<Bytes> jobs = {BuildEthernetSpeed(ethernet).jobs.at(0),
                                     BuildEthernetAddress(ethernet).jobs.at(0)};
    // The options name the address first, yet the speed job has to be printed first. A port is
    // given to show that a dry run does not connect to it.
    CliRun dry = Run({"--port", listener.PortArgument(), "--dry-run", "ethernet", "--address",
                      "10.0.0.5", "--speed", "auto"});
    EXPECT_EQ(dry.status, 0) << dry.err;
    EXPECT_EQ(dry.out, HexLines(jobs));

    const fs::path file = dir_ / "jobs.bin";
    CliRun out =
        Run({"--output", file.string(), "ethernet", "--address", "10.0.0.5", "--speed", "auto"});
    EXPECT_EQ(out.status, 0) << out.err;
    Bytes expected = jobs[0];
    expected.insert(expected.end(), jobs[1].begin(), jobs[1].end());
    const std::string written = ReadText(file);
    EXPECT_EQ(Bytes(written.begin(), written.end()), expected);
    // "-" is standard output, which then holds the bytes alone.
    CliRun piped = Run({"--output", "-", "ethernet", "--address", "10.0.0.5", "--speed", "auto"});
    EXPECT_EQ(piped.status, 0) << piped.err;
    EXPECT_EQ(Bytes(piped.out.begin(), piped.out.end()), expected);
    EXPECT_FALSE(fs::exists(dir_ / "-"));
    CliRun both = Run({"--dry-run", "--output", "-", "check"});
    EXPECT_EQ(both.status, 2);
    EXPECT_EQ(both.err.rfind("velkar-cli: --dry-run and --output - would both write", 0), 0u)
        << both.err;
    EXPECT_FALSE(listener.Connected());

    // A value the field cannot hold is a usage error, and nothing is written.
    fs::remove(file);
    CliRun refused = Run({"--output", file.string(), "ethernet", "--address", "300.1.1.1"});
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(refused.err.rfind("velkar-cli: ethernet --address: '300.1.1.1' is not an IPv4", 0),
              0u)
        << refused.err;
    // The file of the earlier run was removed before this command, so its absence shows that the
    // refused command did not create it.
    EXPECT_FALSE(fs::exists(file));
}

// Replaces the line "# key = ..." after "[section]" by "key = value".
std::string Uncomment(std::string text, const std::string& section, const std::string& key,
                      const std::string& value) {
    // The heading is matched with a newline on both sides, so the same words within a line do not
    // count. The search for the key runs on past the end of the section, so the key must be one
    // the section has; if nothing matches, the text comes back unchanged. With net, name and "Till
    // 7", the line starting with # name = becomes name = "Till 7", and the newline at its end is
    // kept.
    const size_t start = text.find("\n[" + section + "]\n");
    const size_t at = text.find("\n# " + key + " = ", start);
    if (start == std::string::npos || at == std::string::npos) return text;
    const size_t end = text.find('\n', at + 1);
    return text.substr(0, at + 1) + key + " = " + value + text.substr(end);
}

TEST_F(CliTest, AProfileRoundTripsThroughDumpEditAndApply) {
    // density 2 is written as dark in the profile. The members left alone have to equal what the
    // program fills in for keys that stay commented out.
    BasicValues basic;
    basic.density = 2;
    NetValues net;
    net.name = u"Till 7";
    // The basic settings carry the serial speed: they go last.
    std::vector<Bytes> expected = {BuildNetName(net).jobs.at(0), BuildLabelModeOn().jobs.at(0)};
    for (const Bytes& job : BuildBasicSettings(basic).jobs) expected.push_back(job);

    // A profile dumped in Chinese has Chinese comments and applies as the English one does.
    std::string dryRun;
    for (const char* language : {"en", "zh"}) {
        const fs::path profile = dir_ / (std::string(language) + ".profile");
        CliRun dump = Run({"--language", language, "dump-profile", profile.string()});
        ASSERT_EQ(dump.status, 0) << dump.err;
        std::string text = ReadText(profile);
        const std::string basicHelp =
            std::string(language) == "en"
                ? "\n[basic]\n# baud rate, code page"
                : "\n[basic]\n# \xE6\xB3\xA2\xE7\x89\xB9\xE7\x8E\x87\xE3\x80\x81";  // 波特率、
        EXPECT_NE(text.find(basicHelp), std::string::npos) << language;
        text = Uncomment(text, "net", "name", "\"Till 7\"");
        text = Uncomment(text, "basic", "density", "\"dark\"");
        text = Uncomment(text, "label", "mode", "true");
        std::ofstream(profile, std::ios::binary) << text;

        // Takes one connection for each job, as the jobs of apply each travel on their own; Finish
        // then gives them in the order expected lists them.
        LoopbackListener listener(static_cast<int>(expected.size()));
        CliRun apply = Run({"--port", "tcp:127.0.0.1:" + std::to_string(listener.Port()), "apply",
                            profile.string()});
        EXPECT_EQ(listener.Finish(), expected) << language;
        EXPECT_EQ(apply.status, 0) << apply.out << apply.err;

        CliRun dry = Run({"--dry-run", "apply", profile.string()});
        EXPECT_EQ(dry.status, 0) << dry.err;
        // Kept from the English round, so the Chinese profile is compared with it; in the first
        // round the comparison holds by itself.
        if (dryRun.empty()) dryRun = dry.out;
        EXPECT_EQ(dry.out, dryRun) << language;
    }
}

TEST_F(CliTest, HelpFollowsTheLanguageInEitherForm) {
    for (const char* form : {"--language=zh", "--language"}) {
        std::vector<std::string> args = {form, "basic", "--help"};
        if (std::string(form) == "--language") args.insert(args.begin() + 1, "zh");
        CliRun run = Run(args);
        EXPECT_EQ(run.status, 0) << run.err;
        // 用法: ... 打印机使用的波特率
        EXPECT_NE(run.out.find("\n\xE7\x94\xA8\xE6\xB3\x95: velkar-cli basic "), std::string::npos)
            << run.out;
        EXPECT_NE(run.out.find("  --baud "), std::string::npos) << run.out;
        EXPECT_NE(run.out.find("\xE6\x89\x93\xE5\x8D\xB0\xE6\x9C\xBA\xE4\xBD\xBF\xE7\x94\xA8"
                               "\xE7\x9A\x84\xE6\xB3\xA2\xE7\x89\xB9\xE7\x8E\x87: 4800, 9600,"),
                  std::string::npos)
            << run.out;
    }
}

TEST_F(CliTest, ABadProfileIsToldByLineAndKeyAndNothingIsSent) {
    const fs::path profile = dir_ / "bad.profile";
    std::ofstream(profile) << "[ethernet]\naddress = \"10.0.0.9\"\n\n[basic]\nbawd = 9600\n";
    SilentListener listener;
    CliRun run = Run({"--port", listener.PortArgument(), "apply", profile.string()});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err.rfind("velkar-cli: " + profile.string() + ":5: [basic] bawd: no such key", 0),
              0u)
        << run.err;
    EXPECT_FALSE(listener.Connected());

    // A fault in any section stops the whole profile before anything is sent, told at the
    // key's own line.
    std::ofstream(profile) << "[ethernet]\naddress = \"10.0.0.9\"\n[net]\nfixed-address = "
                              "true\nmask = \"255.255.0\"\n";
    run = Run({"--port", listener.PortArgument(), "apply", profile.string()});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "velkar-cli: " + profile.string() +
                           ":5: [net] mask: '255.255.0' is not an IPv4 address (four numbers 0 to "
                           "255 joined by dots)\n");
    EXPECT_FALSE(listener.Connected());
}

// Takes one connection, reads it to its end, then stops listening: the next connection is
// refused, as a printer that went away after the first job.
class OneJobListener {
public:
    OneJobListener() {
        // Not inherited: a velkar-cli holding it would keep it listening.
        fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        socklen_t size = sizeof a;
        getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &size);
        port_ = ntohs(a.sin_port);
        listen(fd_, 1);
        // Started last, when the socket is listening and port_ is known. The thread works on the
        // members of this object, so the object has to outlive it.
        thread_ = std::thread([this] {
            const int c = accept(fd_, nullptr, nullptr);
            // Closed as soon as the one connection is taken and before it is read, so by the time
            // the sender has finished this job and tries the next, the port refuses it.
            close(fd_);
            // recv gives 0 when the sender closes its end, which marks the end of the job.
            uint8_t buffer[4096];
            for (ssize_t n; (n = recv(c, buffer, sizeof buffer, 0)) > 0;)
                received_.insert(received_.end(), buffer, buffer + n);
            close(c);
        });
    }
    // A std::thread that is still joinable when destroyed ends the process, so this covers a test
    // that stops before Finish. The join waits until a connection has come and ended.
    ~OneJobListener() {
        if (thread_.joinable()) thread_.join();
    }
    std::string PortArgument() const { return "tcp:127.0.0.1:" + std::to_string(port_); }
    // Call once, since a second join throws. received_ belongs to the thread until the join and
    // may be read after it.
    Bytes Finish() {
        thread_.join();
        return received_;
    }

private:
    int fd_ = -1;
    uint16_t port_ = 0;
    std::thread thread_;
    Bytes received_;
};

// The printer goes away after the first job of a profile: the account says what reached it
// and what did not, and the address change, sent last, is among what did not.
TEST_F(CliTest, AHalfAppliedProfileSaysWhatWasSentAndWhatWasNot) {
    const fs::path profile = dir_ / "shop.profile";
    std::ofstream(profile) << "[ethernet]\naddress = \"10.0.0.9\"\nspeed = \"auto\"\n"
                              "[net]\nname = \"Till\"\n[label]\nmode = true\n";
    OneJobListener listener;
    CliRun run =
        Run({"--timeout", "5", "--port", listener.PortArgument(), "apply", profile.string()});
    EthernetValues ethernet;
    EXPECT_EQ(listener.Finish(), BuildEthernetSpeed(ethernet).jobs.at(0));
    // Status 3 marks a profile applied in part, apart from 1 for a failed command and 2 for a
    // usage error. The four jobs go out as speed, name, mode and address, and the first got
    // through.
    EXPECT_EQ(run.status, 3) << run.err;
    EXPECT_NE(run.err.find("velkar-cli: note: [ethernet] address is sent last: it changes how "
                           "the printer is reached\n"),
              std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("velkar-cli: 1 of 4 sent; not sent: [net] name, [label] mode, "
                           "[ethernet] address\n"),
              std::string::npos)
        << run.err;
}

// Adds a pair of connected terminals: the command writes to A as to a serial port, and a test
// reads from B what was sent.
class CliSerialTest : public CliTest {
protected:
    void SetUp() override {
        // The directory has to exist first, because the pty pair is started in it.
        CliTest::SetUp();
        ASSERT_TRUE(pty_.Start(dir_)) << "socat is needed for the serial test";
    }
    PtyPair pty_;
};

// Collects what arrives at the far end of the pty pair while the command runs.
TEST_F(CliSerialTest, SendsOverTheSerialPortAtTheGivenSpeed) {
    Bytes file(40000);
    // 251 shares no factor with power-of-two block sizes, so a lost or repeated block of such a
    // size shifts the pattern and shows.
    for (size_t i = 0; i < file.size(); ++i) file[i] = uint8_t(i % 251);
    WriteBytes(dir_ / "data.bin", file);
    int fd = open(pty_.B().c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(fd, 0);
    Bytes received;
    std::atomic<bool> done{false};
    // Has to read while the command runs: a pty holds just a little, and with nobody reading the
    // command would stall before the 40000 bytes are out.
    std::thread reader([&] { ReadUntilDone(fd, file.size(), done, &received); });
    CliRun run = Run(
        {"--port", "com:" + pty_.A().string() + ":115200", "send", (dir_ / "data.bin").string()});
    // Set after the command has ended, to release the reader even if fewer bytes came than
    // expected; join comes before received is looked at and fd is closed.
    done = true;
    reader.join();
    close(fd);
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_TRUE(HasStatusLine(run.out, "Complete!")) << run.out;
    EXPECT_TRUE(received == file) << received.size() << " bytes arrived";
}

// Nothing reads the far end for a while: the command says it is waiting, then completes.
TEST_F(CliSerialTest, ASerialPortThatTakesNothingIsToldAfterFiveSeconds) {
    // More than the pty can hold, so the write stalls until the reader starts.
    const Bytes file(300000, 0x5A);
    WriteBytes(dir_ / "data.bin", file);
    int fd = open(pty_.B().c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(fd, 0);
    Bytes received;
    std::atomic<bool> done{false};
    // The wait is bounded to 300 looks 100 ms apart, about 30 s, so a command that does not say it
    // is waiting fails the test instead of hanging it. The text is read from the file stderr in
    // dir_, where RunProgram puts it.
    std::thread reader([&] {
        // Reads nothing until the command has said it waits (its standard error is a file).
        for (int i = 0; i < 300 && ReadText(dir_ / "stderr").find("waiting") == std::string::npos;
             ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        ReadUntilDone(fd, file.size(), done, &received);
    });
    CliRun run = Run(
        {"--port", "com:" + pty_.A().string() + ":115200", "send", (dir_ / "data.bin").string()});
    done = true;
    reader.join();
    close(fd);
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(run.err,
              "velkar-cli: waiting: the serial port has taken nothing for 5 s (the printer holds "
              "it with XOFF, or nothing reads the port)\n");
    EXPECT_TRUE(received == file) << received.size() << " bytes arrived";
}

// Nothing ever reads the far end: the job ends after --timeout with the reason, and the
// port is closed without waiting for what it holds.
TEST_F(CliSerialTest, ASerialPortNobodyReadsEndsAfterTheTimeout) {
    WriteBytes(dir_ / "data.bin", Bytes(300000, 0x5A));
    // steady_clock is not moved by changes to the system time. The limit below leaves room for 2
    // and 2.9 s and lies under the 12 s that the timeout and a 10 s drain would take.
    const auto start = std::chrono::steady_clock::now();
    CliRun run = Run({"--timeout", "2", "--port", "com:" + pty_.A().string() + ":115200", "send",
                      (dir_ / "data.bin").string()});
    const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start);
    EXPECT_EQ(run.status, 1) << run.out << run.err;
    EXPECT_TRUE(HasStatusLine(run.out, "WriteToComPort Failed!")) << run.out;
    EXPECT_EQ(run.err, "velkar-cli: write to " + pty_.A().string() +
                           ": the port stopped taking data (--timeout 2 s ran out)\n");
    // 2 s plus the chunk's transfer time at 115200 baud (2.9 s), and no 10 s drain.
    EXPECT_LT(seconds.count(), 9.0);
}

// A serial device that does not exist fails at once: the second attempt after a pause is for
// a port that exists but is busy.
TEST_F(CliTest, AMissingSerialDeviceFailsAtOnce) {
    const auto start = std::chrono::steady_clock::now();
    CliRun run = Run({"--port", "com:" + (dir_ / "no-such-tty").string(), "check"});
    const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start);
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(HasStatusLine(run.out, "Port Open Failed")) << run.out;
    EXPECT_EQ(run.err, "velkar-cli: open " + (dir_ / "no-such-tty").string() +
                           ": No such file or directory\n");
    // Two attempts with their pauses take 2 s.
    EXPECT_LT(seconds.count(), 1.8);
}

TEST_F(CliTest, ASearchWithNothingToBroadcastOnSaysSo) {
    // The broadcast must not leave this machine: run only where loopback is all there is.
    if (!OnlyLoopback()) GTEST_SKIP() << "run inside scripts/in-netns";
    // Finding nothing is a failure with status 1. The count goes to standard output and the reason
    // to standard error, so the two can be told apart.
    CliRun run = Run({"search", "--timeout", "0.2"});
    EXPECT_EQ(run.status, 1) << run.out << run.err;
    EXPECT_EQ(run.out, "0 printers found\n");
    EXPECT_EQ(run.err,
              "velkar-cli: no network interface with an IPv4 address: nothing to search on\n");
    // The count line is for people and is left out for scripts, which get an empty output.
    CliRun porcelain = Run({"search", "--porcelain", "--timeout", "0.2"});
    EXPECT_EQ(porcelain.out, "");
}

TEST_F(CliTest, PortFailuresSayWhatAndWhyOnStandardError) {
    const std::string refused = "127.0.0.1:" + std::to_string(UnusedLoopbackPort());
    struct Case {
        std::vector<std::string> args;
        std::string err;
    };
    // A failed open or connect names the step, the target and the system's reason. In Chinese the
    // word for connect is translated, while the system's own text stays as it is.
    const Case cases[] = {
        {{"--port", "tcp:" + refused, "check"},
         "velkar-cli: connect " + refused + ": Connection refused\n"},
        {{"--language", "zh", "--port", "tcp:" + refused, "check"},
         "velkar-cli: \xE8\xBF\x9E\xE6\x8E\xA5 " + refused + ": Connection refused\n"},  // 连接
        {{"--port", "com:" + (dir_ / "ttyNone").string(), "check"},
         "velkar-cli: open " + (dir_ / "ttyNone").string() + ": No such file or directory\n"},
        {{"--port", "lpt:" + (dir_ / "lpNone").string(), "check"},
         "velkar-cli: open " + (dir_ / "lpNone").string() + ": No such file or directory\n"},
        // No printer with the identity (no such file of the identity's name is beside the
        // point), and a device path that does not exist.
        {{"--port", "usb:VID:0x1234,PID:0x5678", "check"},
         "velkar-cli: VID:0x1234,PID:0x5678: no USB printer with this identity is attached (see "
         "velkar-cli ports)\n"},
        {{"--port", "usb:" + (dir_ / "lpNone").string(), "check"},
         "velkar-cli: open " + (dir_ / "lpNone").string() + ": No such file or directory\n"},
    };
    for (const Case& c : cases) {
        CliRun run = Run(c.args);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, c.err);
    }
}

TEST_F(CliTest, AStalledPeerEndsTheCommandAfterTheTimeout) {
    // Accepts and never reads, with small buffers: the writer's wait for room runs out.
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    // Set before listen, so connections on this socket start with the small buffer. With 1000000
    // bytes to send, it and the sender's own buffer have to fill up before the end.
    int small = 4096;
    setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    socklen_t size = sizeof a;
    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &size);
    listen(fd, 1);
    WriteBytes(dir_ / "big.bin", Bytes(1000000, 0x55));
    const auto start = std::chrono::steady_clock::now();
    CliRun run =
        Run({"--timeout", "2", "--port", "tcp:127.0.0.1:" + std::to_string(ntohs(a.sin_port)),
             "send", (dir_ / "big.bin").string()});
    const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start);
    // Kept open until the command has ended: closing it earlier would reset the connection and
    // give another failure than the timeout.
    close(fd);
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(HasStatusLine(run.out, "WriteToTcp Failed!")) << run.out;
    EXPECT_EQ(run.err, "velkar-cli: write to 127.0.0.1:" + std::to_string(ntohs(a.sin_port)) +
                           ": the port stopped taking data (--timeout 2 s ran out)\n");
    // Closing the connection used to linger 10 s more.
    EXPECT_LT(seconds.count(), 8.0);
}

// Into a pipe or a file the progress is at most a line a quarter between the start and end.
TEST_F(CliTest, APipedSendPrintsAFewProgressLinesNotOneAChunk) {
    const Bytes file(300000, 0x41);
    WriteBytes(dir_ / "data.bin", file);
    CliRun run;
    EXPECT_EQ(RunToListener({"send", (dir_ / "data.bin").string()}, &run), file);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out.find("total:"), std::string::npos) << run.out;
    // Five lines at most: Writting, one each at the three inner quarters, and Complete!.
    EXPECT_LE(std::count(run.out.begin(), run.out.end(), '\n'), 5) << run.out;
    EXPECT_TRUE(HasStatusLine(run.out, "Writting")) << run.out;
    EXPECT_TRUE(HasStatusLine(run.out, "Complete!")) << run.out;
    // --quiet: nothing but failures.
    EXPECT_EQ(RunToListener({"--quiet", "send", (dir_ / "data.bin").string()}, &run), file);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out + run.err, "");
}

TEST_F(CliTest, OnATerminalProgressIsOneUpdatingLine) {
    const Bytes file(300000, 0x41);
    WriteBytes(dir_ / "data.bin", file);
    LoopbackListener listener;
    // script gives the command a terminal to write to, which a file or pipe is not. Its -e hands
    // on the exit status, so the 0 asserted is that of velkar-cli. /dev/null takes the recording
    // while the screen output goes to tty.out. The command sits in single quotes and must hold
    // none.
    const std::string command = std::string(VELKAR_CLI) +
                                " --port tcp:127.0.0.1:" + std::to_string(listener.Port()) +
                                " send " + (dir_ / "data.bin").string();
    const std::string script =
        "script -qec '" + command + "' /dev/null > " + (dir_ / "tty.out").string() + " 2>&1";
    ASSERT_EQ(std::system(script.c_str()), 0);
    EXPECT_EQ(listener.Finish().at(0), file);
    const std::string tty = ReadText(dir_ / "tty.out");
    // No per-chunk status lines; a line that updates itself with "\r"; the end line as ever.
    EXPECT_EQ(tty.find("total:"), std::string::npos) << tty;
    // Searched as plain text with its eight blanks: HasStatusLine compares line lengths, and on a
    // terminal the lines also carry carriage returns.
    EXPECT_NE(tty.find("Complete!        "), std::string::npos) << tty;
    EXPECT_NE(tty.find("Writting        "), std::string::npos) << tty;
}

TEST(CliTexts, EveryTextTheToolAddsHasItsChineseWithTheSameConversions) {
    // Lists the printf conversions of a text in order, each followed by a comma: '%d of %s' gives
    // '%d,%s,'. Arguments are passed in a fixed order, so a translation with a conversion changed,
    // missing or moved would read the wrong ones. Setting i to j steps over the whole conversion,
    // so the second sign of %% does not start another.
    auto conversions = [](std::string_view text) {
        std::string found;
        for (size_t i = 0; i + 1 < text.size(); ++i) {
            if (text[i] != '%') continue;
            size_t j = i + 1;
            while (j < text.size() && std::strchr("0123456789.-+ #lzjh", text[j])) ++j;
            found += std::string(text.substr(i, j - i + 1)) + ",";
            i = j;
        }
        return found;
    };
    std::set<std::string> table;
    for (const TextPair& pair : CliTextPairs()) {
        EXPECT_EQ(conversions(pair.english), conversions(pair.chinese)) << pair.english;
        table.insert(pair.english);
    }
    // Every Tr("...") of the sources, string pieces joined, is in the table.
    size_t uses = 0;
    // Reads the sources as text, so a call counts when Tr( is directly followed by a quote in a
    // .cpp file of this one directory; a call that passes a variable is not seen.
    for (const auto& entry : fs::directory_iterator(fs::path(VELKAR_SOURCE_DIR) / "velkar/cli")) {
        if (entry.path().extension() != ".cpp" || entry.path().filename() == "cli_texts.cpp")
            continue;
        const std::string source = ReadText(entry.path());
        for (size_t at = source.find("Tr(\""); at != std::string::npos;
             at = source.find("Tr(\"", at + 1)) {
            std::string text;
            // at + 3 is the opening quote. Each round takes one literal up to its closing quote,
            // passing over escaped ones, and then skips blanks and newlines; if another quote
            // follows, it opens the next piece of the same text. Escapes are kept as written, not
            // decoded.
            size_t i = at + 3;
            while (i < source.size() && source[i] == '"') {
                size_t end = source.find('"', i + 1);
                while (source[end - 1] == '\\') end = source.find('"', end + 1);
                text += source.substr(i + 1, end - i - 1);
                i = source.find_first_not_of(" \n", end + 1);
            }
            ++uses;
            EXPECT_TRUE(table.count(text)) << entry.path().filename() << ": " << text;
        }
    }
    // The help texts mostly come from the page tables, not from literals.
    EXPECT_GT(uses, (table.size() - CliHelpTextPairs().size()) / 2);
}

}  // namespace
