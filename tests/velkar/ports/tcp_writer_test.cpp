// The TCP writer against a real listener on the loopback interface; the writers' failure paths
// with stand-in ports.
#include <gtest/gtest.h>

#include <chrono>

#include "loopback_listener.h"
#include "recording_receiver.h"
#include "velkar/ports/send_to_port.h"

namespace {

// Byte i is i * 7 + 3 cut to eight bits: 3, 10, 17 and so on, with 262 at i = 37 wrapping to 6. As
// 7 is odd, all 256 values come up before the run repeats, so a lost or shifted byte shows in the
// comparison.
std::vector<uint8_t> Pattern(size_t n) {
    std::vector<uint8_t> bytes(n);
    for (size_t i = 0; i < n; ++i) bytes[i] = static_cast<uint8_t>(i * 7 + 3);
    return bytes;
}

PortRecord TcpPort(const char16_t* host, uint16_t port) {
    PortRecord r;
    r.kind = ETH;
    r.hostAddress = host;
    r.tcpPort = port;
    return r;
}

struct TcpCase {
    size_t length;
    const char16_t* host;
    std::vector<std::string> texts;
};

TEST(TcpWriter, WritesInKilobyteChunksWithOneProgressLineEach) {
    // The texts follow from the chunk size: 2500 bytes go out as 1024, 1024 and 452, so the lines
    // read 1024 / 2500 = 40.96%, 2048 / 2500 = 81.92% and 100%. An empty job has no chunk and so
    // no progress line, yet it still connects and completes. The hosts cover a numeric address and
    // a name that needs resolving.
    const TcpCase cases[] = {
        {1024, u"127.0.0.1", {"Writting", "100.00%  total:1024    idx:1024  ", "Complete!"}},
        {2500,
         u"localhost",
         {"Writting", "40.96%  total:2500    idx:1024  ", "81.92%  total:2500    idx:2048  ",
          "100.00%  total:2500    idx:2500  ", "Complete!"}},
        {0, u"127.0.0.1", {"Writting", "Complete!"}},
    };
    for (const auto& c : cases) {
        RecordingReceiver receiver;
        LoopbackListener listener;
        std::vector<uint8_t> bytes = Pattern(c.length);
        EXPECT_EQ(SendToPort(TcpPort(c.host, listener.Port()), bytes.data(),
                             static_cast<uint32_t>(bytes.size())),
                  WriteOutcome::Completed);
        auto received = listener.Finish();
        // One entry stands for one connection, and a job makes exactly one, even for zero bytes.
        // The assertion also guards the index below.
        ASSERT_EQ(received.size(), 1u) << c.length;
        EXPECT_EQ(received[0], bytes);
        EXPECT_EQ(receiver.Texts(), c.texts);
    }
}

TEST(TcpWriter, RefusedConnectionIsPortOpenFailedWithinAboutASecond) {
    RecordingReceiver receiver;
    const uint8_t bytes[] = {0x12, 0x54};
    // The steady clock does not jump when the system time is set, so the limit below measures real
    // waiting.
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(SendToPort(TcpPort(u"127.0.0.1", UnusedLoopbackPort()), bytes, sizeof bytes),
              WriteOutcome::OpenFailed);
    auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(receiver.Texts(), std::vector<std::string>{"Port Open Failed"});
    EXPECT_LT(elapsed, std::chrono::milliseconds(2500));
}

// The .invalid top-level domain is reserved and never resolves, so no connection is tried; the
// outcome and text are those of a refused connection.
TEST(TcpWriter, UnresolvableHostIsPortOpenFailed) {
    RecordingReceiver receiver;
    const uint8_t bytes[] = {0x12, 0x54};
    EXPECT_EQ(SendToPort(TcpPort(u"no-such-host.invalid", 9100), bytes, sizeof bytes),
              WriteOutcome::OpenFailed);
    EXPECT_EQ(receiver.Texts(), std::vector<std::string>{"Port Open Failed"});
}

TEST(TcpWriter, PeerClosingMidWriteIsWriteToTcpFailed) {
    RecordingReceiver receiver;
    LoopbackListener listener(1, 4096);
    // 1 MiB makes 1024 chunks, which leaves many sends after the peer has closed in which the
    // failure can surface.
    std::vector<uint8_t> bytes = Pattern(1 << 20);
    EXPECT_EQ(SendToPort(TcpPort(u"127.0.0.1", listener.Port()), bytes.data(),
                         static_cast<uint32_t>(bytes.size())),
              WriteOutcome::WriteFailed);
    listener.Finish();
    auto texts = receiver.Texts();
    ASSERT_GE(texts.size(), 2u);
    EXPECT_EQ(texts.front(), "Writting");
    EXPECT_EQ(texts.back(), "WriteToTcp Failed!");
    // A full run would give 1 + 1024 + 1 = 1026 texts.
    EXPECT_LT(texts.size(), 1026u);  // stopped before all 1024 chunks
}

// A socket whose send takes nothing, then one that fails outright.
class TakesNothingPort final : public PortIo {
public:
    // The -1 from the second call on makes a writer that retries after 0 end instead of looping,
    // and calls then shows the retry.
    int32_t Write(const uint8_t*, uint32_t, uint32_t) override { return calls++ == 0 ? 0 : -1; }
    int LastError() const override { return 0; }
    int calls = 0;
};

// Calls WriteTcp directly, without the opening step, so the failure text stands alone with no
// "Writting" before it.
TEST(TcpWriter, SendTakingNothingEndsTheWriteAsFailed) {
    RecordingReceiver receiver;
    TakesNothingPort port;
    const uint8_t bytes[] = {0x12, 0x54};
    EXPECT_EQ(WriteTcp(port, bytes, sizeof bytes), -1);
    EXPECT_EQ(port.calls, 1);
    EXPECT_EQ(receiver.Texts(), std::vector<std::string>{"WriteToTcp Failed!"});
}

// A serial port whose flow control cannot be switched on.
class NoFlowControlPort final : public SerialIo {
public:
    // Claims every byte as written, so a failed job cannot be blamed on the write.
    int32_t Write(const uint8_t*, uint32_t length, uint32_t) override {
        ++writes;
        return static_cast<int32_t>(length);
    }
    int LastError() const override { return 0; }
    bool SetOutputXonXoff(bool) override { return false; }
    int32_t CurrentBaudRate() override { return 9600; }
    bool WaitSerialDrain() override { return true; }
    void DiscardOutput() override {}
    int writes = 0;
};

// Nothing is written, and even an empty job has failed: its end text says so and the count
// is the one of an error before any byte, which SendToPort turns into WriteFailed.
TEST(SerialWriter, FlowControlThatCannotBeSetFailsTheJob) {
    // With length 0 there is nothing to write, so -1 can only come from the flow control step.
    for (uint32_t length : {0u, 2u}) {
        RecordingReceiver receiver;
        NoFlowControlPort port;
        const uint8_t bytes[] = {0x12, 0x54};
        EXPECT_EQ(WriteSerial(port, bytes, length), -1) << length;
        EXPECT_EQ(port.writes, 0);
        EXPECT_EQ(receiver.Texts(), std::vector<std::string>{"WriteToComPort Failed!"});
    }
}

}  // namespace
