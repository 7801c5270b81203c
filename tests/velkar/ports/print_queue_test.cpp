// The print-queue path's decisions, away from any spooler: which status lines a queue's
// status gives, and how the port monitor's answer becomes the port to write to.
#include <gtest/gtest.h>

#include "recording_receiver.h"
#include "velkar/ports/print_queue.h"
#include "velkar/shell/text_utf.h"

namespace {

using Texts = std::vector<std::string>;

// This and the next are status bits other than offline and paused. Either one alone must give
// "Printer Error".
constexpr uint32_t kStatusError = 0x2;
constexpr uint32_t kStatusPaperOut = 0x10;
constexpr uint32_t kInvalidPrinterName = 1801;

// An unreadable status ends the check with one text, even when the error code is 0. Otherwise
// offline or paused outranks other status bits, so offline with paper out says only "Printer
// Offline". Waiting jobs add a second text after the status text and are enough on their own to
// make the queue not ready.
TEST(PrintQueue, QueueStatusDecidesWhetherToSend) {
    struct Case {
        bool read;
        uint32_t status, jobs;
        QueueReadiness readiness;
        Texts texts;
    } cases[] = {
        {true, 0, 0, QueueReadiness::Ready, {}},
        {false,
         kInvalidPrinterName,
         0,
         QueueReadiness::StatusUnreadable,
         {"CheckPrinterStatus Failed"}},
        {false, 0, 0, QueueReadiness::StatusUnreadable, {"CheckPrinterStatus Failed"}},
        {true, kQueueStatusOffline, 0, QueueReadiness::NotReady, {"Printer Offline"}},
        {true, kQueueStatusPaused, 0, QueueReadiness::NotReady, {"Printer Offline"}},
        {true,
         kQueueStatusOffline | kStatusPaperOut,
         0,
         QueueReadiness::NotReady,
         {"Printer Offline"}},
        {true, kStatusError, 0, QueueReadiness::NotReady, {"Printer Error"}},
        {true, kStatusPaperOut, 0, QueueReadiness::NotReady, {"Printer Error"}},
        {true, 0, 1, QueueReadiness::NotReady, {"Print Queue Exist Unfinished Jobs"}},
        {true,
         kQueueStatusOffline,
         3,
         QueueReadiness::NotReady,
         {"Printer Offline", "Print Queue Exist Unfinished Jobs"}},
        {true,
         kStatusError,
         2,
         QueueReadiness::NotReady,
         {"Printer Error", "Print Queue Exist Unfinished Jobs"}},
    };
    for (const auto& c : cases) {
        RecordingReceiver receiver;
        EXPECT_EQ(CheckQueueReady(c.read, c.status, c.jobs), c.readiness)
            << c.read << " " << c.status << " " << c.jobs;
        // The whole list is compared, so the order of the two texts counts, and a ready queue must
        // send none.
        EXPECT_EQ(receiver.Texts(), c.texts) << c.read << " " << c.status << " " << c.jobs;
    }
}

PortRecord Network(const char16_t* host, int32_t tcpPort) {
    PortRecord r;
    r.kind = ETH;
    r.hostAddress = host;
    r.tcpPort = tcpPort;
    return r;
}

// tcpPort is not set here; the test below still expects 9100 in the result.
PortRecord Serial(const char16_t* name, int32_t baudRate) {
    PortRecord r;
    r.kind = COM;
    r.comName = name;
    r.baudRate = baudRate;
    r.parity = 2;
    return r;
}

// Port 0 becomes 9100, while a given port such as 9101 is kept. The serial case shows that the
// default is filled in for other kinds too, not just for network ports.
TEST(PrintQueue, MonitorAnswerIsThePortToWriteToWithTcpPortZeroMeaning9100) {
    struct Case {
        PortRecord answer;
        int32_t tcpPort;
    } cases[] = {
        {Network(u"192.168.1.87", 0), 9100},
        {Network(u"printer.local", 9101), 9101},
        {Serial(u"COM3", 115200), 9100},
    };
    for (const auto& c : cases) {
        uint8_t wire[kPortRecordSize];
        // The monitor answers in bytes, so each case first goes through the wire layout.
        SerializePortRecord(c.answer, wire);
        PortRecord record;
        ASSERT_TRUE(PortRecordFromMonitorAnswer(wire, sizeof wire, &record));
        // Everything but tcpPort must come back as the monitor gave it.
        PortRecord expected = c.answer;
        expected.tcpPort = c.tcpPort;
        EXPECT_EQ(record, expected);
    }
    // One byte less than a full record has to be refused.
    uint8_t shortAnswer[kPortRecordSize - 1] = {};
    PortRecord record;
    EXPECT_FALSE(PortRecordFromMonitorAnswer(shortAnswer, sizeof shortAnswer, &record));
}

// Success needs error code 0 and a count equal to the length, so an empty document with 0 of 0
// bytes is completed too. With an error, the last flag tells a failed write (true) from a queue
// that could not be opened (false).
TEST(PrintQueue, RawDocumentOutcomes) {
    constexpr uint32_t kAccessDenied = 5;
    struct Case {
        RawDocumentResult result;
        uint32_t length;
        WriteOutcome outcome;
    } cases[] = {
        {{100, 0, true}, 100, WriteOutcome::Completed},
        {{0, 0, true}, 0, WriteOutcome::Completed},
        {{0, kAccessDenied, true}, 100, WriteOutcome::WriteFailed},
        {{0, kInvalidPrinterName, false}, 100, WriteOutcome::OpenFailed},
    };
    for (const auto& c : cases) {
        RecordingReceiver receiver;
        EXPECT_EQ(ReportRawDocument(c.result, c.length), c.outcome) << c.result.error;
        Texts texts = receiver.Texts();
        // Each outcome gives exactly one text. The size is asserted first because texts[0] is read
        // below.
        ASSERT_EQ(texts.size(), 1u);
        if (c.outcome == WriteOutcome::Completed) {
            EXPECT_EQ(texts[0], "Complete!");
        } else {
            // The system's own text where it has one (Windows); here its code at least.
            std::string message = Utf16ToUtf8(SystemMessageText(c.result.error));
            // Where the system has no text for code 5, the line must read "System Error 5".
            EXPECT_EQ(texts[0],
                      message.empty() ? "System Error " + std::to_string(c.result.error) : message);
        }
    }
}

}  // namespace
