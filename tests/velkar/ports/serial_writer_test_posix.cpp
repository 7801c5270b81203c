// The serial writer against a socat pty pair: our side opens one end, a reader the other.
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "pty_test_posix.h"
#include "recording_receiver.h"
#include "velkar/ports/send_to_port.h"

namespace {

class SerialOverPty : public PtyTest {
protected:
    // Reads `count` bytes from the far end (or what arrived within 20 s).
    std::vector<uint8_t> ReadFarEnd(size_t count) {
        std::vector<uint8_t> bytes;
        int fd = open(pty_.B().c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
        // The empty result then fails the caller's comparison of bytes.
        if (fd < 0) return bytes;
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (bytes.size() < count && std::chrono::steady_clock::now() < until) {
            struct pollfd p = {fd, POLLIN, 0};
            // Waiting in slices of 100 ms lets the loop recheck the 20 s deadline even when
            // nothing arrives.
            if (poll(&p, 1, 100) <= 0) continue;
            uint8_t buffer[4096];
            ssize_t n = read(fd, buffer, sizeof buffer);
            // A read that gives nothing or fails is ignored, and the loop tries again until the
            // deadline.
            if (n > 0) bytes.insert(bytes.end(), buffer, buffer + n);
        }
        close(fd);
        return bytes;
    }

    PortRecord SerialPort(int32_t baud) {
        PortRecord r;
        r.kind = COM;
        // The writer opens link A while ReadFarEnd opens B, so the bytes pass through socat in
        // between.
        r.comName = pty_.A().u16string();
        r.baudRate = baud;
        return r;
    }
};

TEST_F(SerialOverPty, WritesEveryByteInThirtyTwoKilobyteChunksAtStandardAndOddSpeeds) {
    for (int32_t baud : {115200, 256000}) {
        RecordingReceiver receiver;
        // One byte more than 32768, so the job needs a full chunk and then a chunk of a single
        // byte.
        std::vector<uint8_t> bytes(32769);
        // The odd factor makes every run of 256 bytes hold each byte value once, including control
        // characters that a line not in raw mode would change or swallow.
        for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 13 + baud);
        std::vector<uint8_t> arrived;
        // Reading must go on during the write, since a pty buffers only a limited amount and the
        // writer could otherwise stall on a job of this size.
        std::thread reader([&] { arrived = ReadFarEnd(bytes.size()); });
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_EQ(SendToPort(SerialPort(baud), bytes.data(), static_cast<uint32_t>(bytes.size())),
                  WriteOutcome::Completed);
        // `arrived` has no lock; joining the reader is what makes it ready to compare.
        reader.join();
        EXPECT_EQ(arrived, bytes) << baud;
        // The first progress line already says 100.00% because 32768 of 32769 is 99.997%, which
        // rounds up at two decimals.
        EXPECT_EQ(receiver.Texts(),
                  (std::vector<std::string>{"Writting", "100.00%    total:32769    idx:32768",
                                            "100.00%    total:32769    idx:32769", "Complete!"}))
            << baud;
    }
}

TEST_F(SerialOverPty, EmptyJobOpensAndCompletes) {
    RecordingReceiver receiver;
    EXPECT_EQ(SendToPort(SerialPort(19200), nullptr, 0), WriteOutcome::Completed);
    // With no bytes there is no chunk, and so no progress line between the two texts.
    EXPECT_EQ(receiver.Texts(), (std::vector<std::string>{"Writting", "Complete!"}));
}

TEST_F(SerialOverPty, MissingPortFailsAfterTwoAttempts) {
    RecordingReceiver receiver;
    PortRecord port = SerialPort(9600);
    // Nothing creates this name in the test's own directory, so the open must fail.
    port.comName = (dir_ / "missing").u16string();
    auto start = std::chrono::steady_clock::now();
    const uint8_t bytes[] = {0x12, 0x54};
    EXPECT_EQ(SendToPort(port, bytes, sizeof bytes), WriteOutcome::OpenFailed);
    auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(receiver.Texts(), std::vector<std::string>{"Port Open Failed"});
    // The single status line does not show the retry; the time does, since giving up at the first
    // failed open would return far sooner.
    EXPECT_GE(elapsed, std::chrono::milliseconds(1900));
}

}  // namespace
