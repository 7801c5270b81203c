// velkar-cli.exe as a Windows console program: wide arguments, UTF-8 output, Winsock port.
#include "velkar/shell/windows_headers_win.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "loopback_listener.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

struct CliRun {
    DWORD status = 0xFFFFFFFF;
    std::string out;
};

// The executable is copied next to this test when it is built.
fs::path CliPath() {
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    return fs::path(self).parent_path() / L"velkar-cli.exe";
}

// Under Wine a program that loads the spooler's library (winspool.drv) leaves the output
// handle it inherited open for about a second after it has ended; the file can be read, but
// not made anew or removed, before then.
void WaitUntilClosedEverywhere(const fs::path& path) {
    for (int i = 0; i < 100; ++i) {
        HANDLE only =
            CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        if (only != INVALID_HANDLE_VALUE) {
            CloseHandle(only);
            return;
        }
        Sleep(100);
    }
}

class CliWinTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ =
            fs::temp_directory_path() / (L"velkar-cli-" + std::to_wstring(GetCurrentProcessId()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    CliRun Run(const std::vector<std::wstring>& args) {
        std::wstring line = L"\"" + CliPath().wstring() + L"\"";
        for (const auto& a : args) line += L" \"" + a + L"\"";
        const fs::path outPath = dir_ / L"stdout.txt";
        SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
        HANDLE out = CreateFileW(outPath.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit,
                                 CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        STARTUPINFOW startup = {};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdOutput = out;
        startup.hStdError = out;
        PROCESS_INFORMATION process = {};
        CliRun run;
        if (CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                           &startup, &process)) {
            WaitForSingleObject(process.hProcess, 60000);
            GetExitCodeProcess(process.hProcess, &run.status);
            CloseHandle(process.hThread);
            CloseHandle(process.hProcess);
        }
        CloseHandle(out);
        WaitUntilClosedEverywhere(outPath);
        std::ifstream in(outPath, std::ios::binary);
        run.out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        return run;
    }

    std::wstring TcpArgument(uint16_t port) { return L"tcp:127.0.0.1:" + std::to_wstring(port); }

    fs::path dir_;
};

TEST_F(CliWinTest, SendsAFileWithAChineseNameAndPrintsUtf8StatusLines) {
    const fs::path file = dir_ / L"\u6570\u636e.bin";  // 数据.bin
    const Bytes bytes = {0x1B, 0x40, 0x00, 0xFF, 0x0A};
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    LoopbackListener listener;
    CliRun run = Run(
        {L"--language", L"zh", L"--port", TcpArgument(listener.Port()), L"send", file.wstring()});
    auto received = listener.Finish();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0], bytes);
    EXPECT_EQ(run.status, 0u) << run.out;
    EXPECT_NE(run.out.find("\xE6\xAD\xA3\xE5\x9C\xA8\xE5\x86\x99\xE5\x85\xA5        "),
              std::string::npos)
        << run.out;  // 正在写入
    EXPECT_NE(run.out.find("Complete!        "), std::string::npos) << run.out;
}

TEST_F(CliWinTest, ExitStatusSaysHowTheRunEnded) {
    LoopbackListener listener;
    CliRun ok = Run({L"--port", TcpArgument(listener.Port()), L"check"});
    auto received = listener.Finish();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0], (Bytes{0x12, 0x54}));
    EXPECT_EQ(ok.status, 0u) << ok.out;

    CliRun refused = Run({L"--port", TcpArgument(UnusedLoopbackPort()), L"check"});
    EXPECT_EQ(refused.status, 1u);
    EXPECT_NE(refused.out.find("Port Open Failed        "), std::string::npos) << refused.out;
    // What failed and why, in the system's words, beside the status text.
    EXPECT_NE(refused.out.find("velkar-cli: connect 127.0.0.1:"), std::string::npos) << refused.out;

    CliRun usage = Run({L"check"});
    EXPECT_EQ(usage.status, 2u);
    EXPECT_NE(usage.out.find("try 'velkar-cli check --help'"), std::string::npos) << usage.out;
}

// Print queues through the spooler: the ports list starts with them, and a queue the spooler
// cannot open is reported as the print-queue path reports it.
TEST_F(CliWinTest, PortsAreListedAndQueuesWrittenThroughTheSpooler) {
    CliRun ports = Run({L"ports"});
    EXPECT_EQ(ports.status, 0u) << ports.out;
    EXPECT_EQ(ports.out.rfind("KIND ", 0), 0u) << ports.out;

    CliRun missing = Run({L"--port", L"queue:No Such Queue", L"check"});
    EXPECT_EQ(missing.status, 1u);
    EXPECT_NE(missing.out.find("CheckPrinterStatus Failed        "), std::string::npos)
        << missing.out;
    EXPECT_NE(missing.out.find("velkar-cli: queue No Such Queue: no such print queue (velkar-cli "
                               "ports lists them)"),
              std::string::npos)
        << missing.out;
}

// --output -: the bytes unchanged on standard output, no CR added before a LF.
TEST_F(CliWinTest, OutputToStandardOutputIsTheBytesUnchanged) {
    const fs::path file = dir_ / L"lines.bin";
    const std::string bytes = "a\nb\r\n\x1a\n";
    std::ofstream(file, std::ios::binary).write(bytes.data(), bytes.size());
    CliRun run = Run({L"--output", L"-", L"send", file.wstring()});
    EXPECT_EQ(run.status, 0u) << run.out;
    EXPECT_EQ(run.out, bytes);
}

// What is wrong is said as this system finds it: a directory, a USB identity nothing has.
TEST_F(CliWinTest, FileAndDeviceFailuresSayWhatIsWrong) {
    CliRun directory = Run({L"--dry-run", L"send", dir_.wstring()});
    EXPECT_EQ(directory.status, 1u);
    EXPECT_NE(directory.out.find(": is a directory, not a file"), std::string::npos)
        << directory.out;
    CliRun usb = Run({L"--port", L"usb:VID:0x1234,PID:0x5678", L"check"});
    EXPECT_EQ(usb.status, 1u);
    EXPECT_NE(usb.out.find("velkar-cli: VID:0x1234,PID:0x5678: no USB printer with this identity "
                           "is attached"),
              std::string::npos)
        << usb.out;
}

}  // namespace
