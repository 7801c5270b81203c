// The serial line settings against a socat pty. Built twice: with the system's own
// implementation, and with the portable termios one that other systems (macOS) use.
#include <errno.h>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "pty_test_posix.h"
#include "velkar/ports/serial_line_posix.h"

namespace {

class SerialLine : public PtyTest {
protected:
    void SetUp() override {
        PtyTest::SetUp();
        // A failed ASSERT in the base SetUp returns only from that function, so without this check
        // the test would go on to open a pty that is not there.
        if (HasFatalFailure()) return;
        // O_NOCTTY keeps the pty from becoming the test process's controlling terminal, and
        // O_NONBLOCK keeps open from waiting for a carrier.
        fd_ = open(pty_.A().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        ASSERT_GE(fd_, 0);
    }
    void TearDown() override {
        // Still -1 when the open failed or the test closed the descriptor itself.
        if (fd_ >= 0) close(fd_);
        PtyTest::TearDown();
    }
    struct termios Attributes() {
        struct termios t {};
        EXPECT_EQ(tcgetattr(fd_, &t), 0);
        return t;
    }

    int fd_ = -1;
};

TEST_F(SerialLine, RawEightBitsAtTheSpeedAndParityAsked) {
    struct Case {
        int32_t baud;
        int32_t parity;
        tcflag_t parityBits;
    };
    // The cases run on one descriptor in this order, so even parity after odd also shows that
    // PARODD is cleared again.
    for (const Case& c : {Case{9600, kParityNone, 0}, Case{115200, kParityOdd, PARENB | PARODD},
                          Case{19200, kParityEven, PARENB}}) {
        SCOPED_TRACE(c.baud);
        ASSERT_TRUE(SetRawLine(fd_, c.baud, c.parity)) << errno;
        // Read back from the terminal, so the checks rest on the settings it holds and not on
        // SetRawLine's result alone.
        const struct termios t = Attributes();
        // Linux's pty clears PARENB whatever is asked, and keeps PARODD.
        EXPECT_EQ(t.c_cflag & PARODD, c.parityBits & PARODD);
        EXPECT_EQ(t.c_cflag & CSIZE, tcflag_t{CS8});
        EXPECT_EQ(t.c_cflag & (CSTOPB | CRTSCTS), tcflag_t{0});
        EXPECT_EQ(t.c_lflag & (ICANON | ECHO | ISIG), tcflag_t{0});
        EXPECT_EQ(t.c_oflag & OPOST, tcflag_t{0});
        EXPECT_EQ(t.c_iflag & (IXON | IXOFF | ICRNL), tcflag_t{0});
        EXPECT_EQ(LineSpeed(fd_), c.baud);
    }
}

TEST_F(SerialLine, XonXoffOutputControlSwitchesOnlyThat) {
    ASSERT_TRUE(SetRawLine(fd_, 115200, kParityNone));
    ASSERT_TRUE(SetLineXonXoff(fd_, true));
    EXPECT_NE(Attributes().c_iflag & IXON, tcflag_t{0});
    // Character size and speed are checked again because flow control is switched on a line
    // already set up, and must leave both as they were.
    EXPECT_EQ(Attributes().c_cflag & CSIZE, tcflag_t{CS8});
    EXPECT_EQ(LineSpeed(fd_), 115200);
    ASSERT_TRUE(SetLineXonXoff(fd_, false));
    EXPECT_EQ(Attributes().c_iflag & IXON, tcflag_t{0});
}

// 256000 is one of the offered speeds that has no speed code on Linux.
TEST_F(SerialLine, SpeedWithoutACode) {
#if defined(VELKAR_PORTABLE_SERIAL_LINE)
    // Cleared first, so that the EINVAL below cannot be left over from an earlier call.
    errno = 0;
    EXPECT_FALSE(SetRawLine(fd_, 256000, kParityNone));
    EXPECT_EQ(errno, EINVAL);
#else
    ASSERT_TRUE(SetRawLine(fd_, 256000, kParityNone)) << errno;
    EXPECT_EQ(LineSpeed(fd_), 256000);
#endif
}

TEST_F(SerialLine, ClosedDescriptorIsRefused) {
    close(fd_);
    // Keeps TearDown from closing the same number twice, which could by then belong to another
    // file.
    fd_ = -1;
    EXPECT_FALSE(SetRawLine(-1, 9600, kParityNone));
    EXPECT_EQ(errno, EBADF);
    EXPECT_FALSE(SetLineXonXoff(-1, true));
    // A speed of 0 is how LineSpeed reports failure.
    EXPECT_EQ(LineSpeed(-1), 0);
}

}  // namespace
