// The print-queue path against real spooler queues: Wine's winspool over a private cupsd.
// print_queue_wine.py makes two raw queues, "Idle" and "Küche", both ending at the loopback
// TCP port it names in VELKAR_TEST_PRINTER_PORT, where this test listens.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "loopback_listener.h"
#include "recording_receiver.h"
#include "velkar/jobs/worker_queue.h"
#include "velkar/ports/port_lists.h"
#include "velkar/ports/print_queue.h"
#include "velkar/shell/text_utf.h"

namespace {

using Names = std::vector<std::u16string>;
using Texts = std::vector<std::string>;

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

std::u16string Lower(std::u16string text) {
    for (auto& c : text)
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    return text;
}

// Every byte value, so that nothing on the way may treat the data as text.
std::vector<uint8_t> AllByteValues(size_t length) {
    std::vector<uint8_t> bytes(length);
    for (size_t i = 0; i < length; ++i) bytes[i] = static_cast<uint8_t>(i * 151 + 7);
    return bytes;
}

class CupsQueues : public ::testing::Test {
protected:
    void SetUp() override {
        printerPort_ =
            static_cast<uint16_t>(std::atoi(Environment("VELKAR_TEST_PRINTER_PORT").c_str()));
        ASSERT_NE(printerPort_, 0) << "run through print_queue_wine.py, which starts the queues";
    }
    void UseQueue(const std::u16string& name) {
        PortRecord r;
        r.kind = DRIVER;
        r.queueName = name;
        StoreCurrentPort(r);
    }
    const std::u16string idle_ = u"Idle";
    const std::u16string kitchen_ = u"K\u00fcche";
    uint16_t printerPort_ = 0;
    RecordingReceiver receiver_;
};

TEST_F(CupsQueues, ListsShowTheQueuesWithTheirPorts) {
    Names listed = ListQueues();
    for (const auto& name : {idle_, kitchen_})
        EXPECT_EQ(std::count(listed.begin(), listed.end(), name), 1);
    // Other tests may leave queues of their own in the prefix; on CUPS ports are only ours.
    Names onCups;
    for (const auto& queue : ListLocalQueuePorts())
        if (queue.portName.starts_with(u"CUPS:")) onCups.push_back(queue.queueName);
    std::sort(onCups.begin(), onCups.end());
    Names expected = {idle_, kitchen_};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(onCups, expected);

    const std::u16string idlePort = u"CUPS:" + idle_;
    EXPECT_EQ(QueuesUsingPort(idlePort), Names{idle_});
    EXPECT_EQ(QueuesUsingPort(Lower(idlePort)), Names{});
    EXPECT_EQ(QueuesUsingPort(idle_), Names{});

    std::u16string port;
    ASSERT_TRUE(FindQueuePort(idle_, &port));
    EXPECT_EQ(port, idlePort);
    ASSERT_TRUE(FindQueuePort(kitchen_, &port));
    EXPECT_EQ(port, u"CUPS:" + kitchen_);
    EXPECT_FALSE(FindQueuePort(Lower(idle_), &port));
}

TEST_F(CupsQueues, PortsWithoutAMonitorDescriptionLeaveTheRecordAlone) {
    PortRecord record;
    record.kind = USB;
    PortRecord before = record;
    EXPECT_FALSE(GetMonitorPortRecord(u"CUPS:" + idle_, &record));
    EXPECT_FALSE(GetMonitorPortRecord(u"NOPORT:", &record));
    EXPECT_EQ(record, before);
}

TEST_F(CupsQueues, IdleQueueGetsTheBytesExactlyAsOneRawDocument) {
    LoopbackListener printer(1, 0, printerPort_);
    ASSERT_EQ(printer.Port(), printerPort_);
    UseQueue(idle_);
    std::vector<uint8_t> bytes = AllByteValues(5000);
    EXPECT_EQ(SendToDriverQueuePort(bytes.data(), static_cast<uint32_t>(bytes.size())),
              WriteOutcome::Completed);
    EXPECT_EQ(receiver_.Texts(), Texts{"Complete!"});
    auto received = printer.Finish();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0], bytes);
}

TEST_F(CupsQueues, WorkerSendsPrintQueueJobsThroughTheInstalledWriter) {
    LoopbackListener printer(1, 0, printerPort_);
    UseQueue(kitchen_);
    InstallDriverQueueWriter();
    GlobalWorkerQueue().SetHandler(HandleWorkerMessage);
    std::thread worker = StartWorkerThread(GlobalWorkerQueue());
    const std::vector<uint8_t> selfTest = {0x12, 0x54};
    EnqueueWriteJob(selfTest.data(), static_cast<uint32_t>(selfTest.size()));
    PostWorkerMessage(1, 0, 0, nullptr);
    worker.join();
    SetDriverQueueWriter(nullptr);
    EXPECT_EQ(receiver_.Texts(), Texts{"Complete!"});
    auto received = printer.Finish();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0], selfTest);
}

TEST_F(CupsQueues, QueuesThatCannotBeWrittenSayWhy) {
    struct Case {
        std::u16string queue;
        WriteOutcome outcome;
        std::string text;
    } cases[] = {
        // The spooler cannot open a queue of that name at all.
        {u"No Such Queue", WriteOutcome::OpenFailed, "CheckPrinterStatus Failed"},
        // The spooler opens queue names regardless of case; the list of local queues
        // is compared exactly.
        {Lower(idle_), WriteOutcome::OpenFailed, "Print Queue Not Found"},
    };
    for (const auto& c : cases) {
        RecordingReceiver receiver;
        UseQueue(c.queue);
        const uint8_t bytes[] = {0x12, 0x54};
        EXPECT_EQ(SendToDriverQueuePort(bytes, sizeof bytes), c.outcome) << c.text;
        EXPECT_EQ(receiver.Texts(), Texts{c.text});
    }
}

// Wine's spooler does not reliably pass on a document that cupsd refused (EndDocPrinter
// succeeds for some and fails for others), so the failure report is checked on its own, with
// the system's real message text.
TEST(RawDocuments, FailureShowsTheSystemMessageWithoutItsLineEnd) {
    constexpr uint32_t kAccessDenied = 5;
    RecordingReceiver receiver;
    EXPECT_EQ(ReportRawDocument({0, kAccessDenied, true}, 2), WriteOutcome::WriteFailed);
    std::string text = Utf16ToUtf8(SystemMessageText(kAccessDenied));
    EXPECT_FALSE(text.empty());
    EXPECT_EQ(text.find_first_of("\r\n"), std::string::npos);
    EXPECT_EQ(receiver.Texts(), Texts{text});
}

// Wine's SetupAPI has no devices of the Ports class or the USB printer interface class: the
// calls run, and find nothing. (Should that change, these lists become testable here.)
TEST(DeviceLists, SetupApiFindsNoDevicesUnderWine) {
    EXPECT_EQ(ListSerialPorts(), Names{});
    EXPECT_EQ(ListParallelPorts(), Names{});
    EXPECT_EQ(ListUsbPrinters(), Names{});
}

}  // namespace
