// The Win32 serial writer on COM1, which the Wine runner maps to a pty whose far side is
// captured into the file named by VELKAR_COM1_CAPTURE.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "recording_receiver.h"
#include "velkar/ports/send_to_port.h"

namespace {

// The capture file as Windows sees it: the Unix path on drive Z:. The \\?\ form keeps a
// name such as "com1.capture" from being taken as the COM1 device itself.
std::string CapturePath() {
    const char* unixPath = std::getenv("VELKAR_COM1_CAPTURE");
    if (unixPath == nullptr || *unixPath == '\0') return {};
    std::string path = std::string("\\\\?\\Z:") + unixPath;
    for (char& c : path)
        if (c == '/') c = '\\';
    return path;
}

std::vector<uint8_t> ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Waits up to about 3 s for `count` more bytes than `before` to be captured.
std::vector<uint8_t> AwaitCaptured(const std::string& path, size_t before, size_t count) {
    std::vector<uint8_t> all;
    for (int i = 0; i < 60; ++i) {
        all = ReadAll(path);
        if (all.size() >= before + count) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return all.size() > before ? std::vector<uint8_t>(all.begin() + before, all.end())
                               : std::vector<uint8_t>();
}

PortRecord Com1(int32_t baud) {
    PortRecord r;
    r.kind = COM;
    r.comName = u"COM1";
    r.baudRate = baud;
    return r;
}

TEST(SerialWriterWin, BytesReachTheFarSideInThirtyTwoKilobyteChunks) {
    std::string capture = CapturePath();
    if (capture.empty())
        GTEST_SKIP() << "VELKAR_COM1_CAPTURE is not set: COM1 is not a captured pty";
    for (int32_t baud : {115200, 256000}) {
        RecordingReceiver receiver;
        size_t before = ReadAll(capture).size();
        std::vector<uint8_t> bytes(32769);
        for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 5 + baud);
        EXPECT_EQ(SendToPort(Com1(baud), bytes.data(), static_cast<uint32_t>(bytes.size())),
                  WriteOutcome::Completed);
        EXPECT_EQ(AwaitCaptured(capture, before, bytes.size()), bytes) << baud;
        EXPECT_EQ(receiver.Texts(),
                  (std::vector<std::string>{"Writting", "100.00%    total:32769    idx:32768",
                                            "100.00%    total:32769    idx:32769", "Complete!"}))
            << baud;
    }
}

TEST(SerialWriterWin, MissingPortFailsAfterTwoAttempts) {
    RecordingReceiver receiver;
    PortRecord port = Com1(9600);
    port.comName = u"COM97";  // opened as \\.\COM97, which does not exist
    const uint8_t bytes[] = {0x12, 0x54};
    EXPECT_EQ(SendToPort(port, bytes, sizeof bytes), WriteOutcome::OpenFailed);
    EXPECT_EQ(receiver.Texts(), std::vector<std::string>{"Port Open Failed"});
}

}  // namespace
