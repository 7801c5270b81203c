// The print-queue path against a real print system: a private cupsd that
// print_queue_cupsd.py starts with the queues its description lists, all ending at the
// loopback TCP port named in VELKAR_TEST_PRINTER_PORT, where this test listens.
#include <cups/cups.h>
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

// An unset variable reads as empty, since building a std::string from a null pointer is undefined.
std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// Every byte value, so that nothing on the way may treat the data as text.
std::vector<uint8_t> AllByteValues(size_t length) {
    // 151 is odd, so any 256 bytes in a row are all different: 7, 158, 53 and so on. The pattern
    // repeats only after 256 bytes.
    std::vector<uint8_t> bytes(length);
    for (size_t i = 0; i < length; ++i) bytes[i] = static_cast<uint8_t>(i * 151 + 7);
    return bytes;
}

// The narrow spelling for the CUPS calls; kitchen_ holds the same name in UTF-16 for port records.
constexpr char kKitchen[] = "K\u00fcche";

struct QueueJob {
    std::string title;
    ipp_jstate_t state;
};

// Every job the queue ever had, completed ones included.
std::vector<QueueJob> JobsOf(const char* queue) {
    cups_job_t* jobs = nullptr;
    // The 0 asks for the jobs of all users, not just the current one.
    const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, queue, 0, CUPS_WHICHJOBS_ALL);
    std::vector<QueueJob> found;
    for (int i = 0; i < count; ++i) found.push_back({jobs[i].title, jobs[i].state});
    // The titles have been copied into strings by now, so nothing in the result points into the
    // freed array.
    cupsFreeJobs(count, jobs);
    return found;
}

// The tests share one running print system, and its job history carries over between them. Checks
// that a queue has no jobs therefore rely on no other test sending one through it.
class CupsQueues : public ::testing::Test {
protected:
    void SetUp() override {
        printerPort_ =
            static_cast<uint16_t>(std::atoi(Environment("VELKAR_TEST_PRINTER_PORT").c_str()));
        // atoi gives 0 for a missing or non-numeric variable, so a run without the script stops
        // here with a hint.
        ASSERT_NE(printerPort_, 0) << "run through print_queue_cupsd.py, which starts the queues";
    }
    // SendToDriverQueuePort takes only bytes and a length. The queue is chosen through the stored
    // current port, so this must run before each send.
    static void UseQueue(const std::u16string& name) {
        PortRecord r;
        r.kind = DRIVER;
        r.queueName = name;
        StoreCurrentPort(r);
    }
    // Any kind other than COM puts the device into lptName, so this helper suits only serial and
    // parallel ports.
    static PortRecord Port(int32_t kind, const std::string& device) {
        PortRecord r;
        r.kind = kind;
        (kind == COM ? r.comName : r.lptName) = Utf8ToUtf16(device);
        return r;
    }
    uint16_t printerPort_ = 0;
    // The queue whose socket:// URI is written to directly.
    const std::u16string kitchen_ = u"K\u00fcche";
};

TEST_F(CupsQueues, QueuesAreListedWithTheirDeviceUrisAsPorts) {
    const std::u16string printer =
        Utf8ToUtf16("socket://127.0.0.1:" + std::to_string(printerPort_) + "/?snmp=false");
    std::vector<QueuePort> queues = ListLocalQueuePorts();
    // Gives "(none)" for a queue that is not listed, so a missing queue shows as a plain mismatch
    // and end() is never dereferenced.
    const auto portOf = [&](const std::u16string& name) {
        auto q = std::find_if(queues.begin(), queues.end(),
                              [&](const QueuePort& queue) { return queue.queueName == name; });
        return q != queues.end() ? q->portName : u"(none)";
    };
    for (const std::u16string& name :
         std::vector<std::u16string>{kitchen_, u"Stopped", u"Rejecting", u"Holding", u"Target"})
        EXPECT_EQ(portOf(name), printer) << Utf16ToUtf8(name);
    EXPECT_EQ(portOf(u"Relay"), Utf8ToUtf16(Environment("VELKAR_TEST_RELAY_URI")));
    EXPECT_EQ(portOf(u"OnParallel"), u"parallel:/dev/lp7");
    // The total catches queues that were left out or listed twice, which the lookups by name would
    // not notice.
    EXPECT_EQ(queues.size(), 8u);

    std::u16string port;
    ASSERT_TRUE(FindQueuePort(u"Relay", &port));
    EXPECT_EQ(port, Utf8ToUtf16(Environment("VELKAR_TEST_RELAY_URI")));
    // Names are compared exactly, so a different case finds nothing.
    EXPECT_FALSE(FindQueuePort(u"relay", &port));
    EXPECT_EQ(ListQueues().size(), 8u);
}

// Bytes written straight to a serial or parallel port would mix with a queue's jobs there.
TEST_F(CupsQueues, QueuesOnASerialOrParallelPortAreFoundFromThePort) {
    // The queue's URI names a link, and this is the file behind it. Both spellings must find the
    // queue, so comparing the path texts alone would not be enough. The later cases cross kinds
    // and devices, to show that a path counts only for its own kind.
    const std::string device = Environment("VELKAR_TEST_SERIAL_DEVICE");
    struct Case {
        PortRecord port;
        Names queues;
    } cases[] = {
        {Port(COM, Environment("VELKAR_TEST_SERIAL_LINK")), {u"OnSerial"}},
        {Port(COM, device), {u"OnSerial"}},  // the file the queue's link points to
        {Port(LPT, "/dev/lp7"), {u"OnParallel"}},
        {Port(COM, "/dev/lp7"), {}},
        {Port(LPT, device), {}},
        {Port(LPT, "/dev/lp0"), {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(QueuesUsingPortOf(c.port), c.queues)
            << c.port.kind << " " << Utf16ToUtf8(c.port.comName + c.port.lptName);
    }
    // Several queues do print to this host, yet a network port must report none: only serial and
    // parallel ports are checked.
    PortRecord network;
    network.kind = ETH;
    network.hostAddress = u"127.0.0.1";
    EXPECT_EQ(QueuesUsingPortOf(network), Names{});
}

// No listener is started here, as none of these sends may reach the printer port. Refused means
// that the queue was found but is not ready; OpenFailed means that its status or its port could
// not be found.
TEST_F(CupsQueues, QueuesThatMayNotBeWrittenToSayWhyAndGetNothing) {
    struct Case {
        std::u16string queue;
        WriteOutcome outcome;
        Texts texts;
    } cases[] = {
        {u"Stopped", WriteOutcome::Refused, {"Printer Offline"}},
        {u"Rejecting", WriteOutcome::Refused, {"Printer Offline"}},
        {u"Holding", WriteOutcome::Refused, {"Print Queue Exist Unfinished Jobs"}},
        {u"No Such Queue", WriteOutcome::OpenFailed, {"CheckPrinterStatus Failed"}},
        // The print system finds queue names regardless of case; the list of queues is
        // compared exactly, as on Windows.
        {u"k\u00fcche", WriteOutcome::OpenFailed, {"Print Queue Not Found"}},
    };
    for (const auto& c : cases) {
        RecordingReceiver receiver;
        UseQueue(c.queue);
        const uint8_t bytes[] = {0x12, 0x54};
        EXPECT_EQ(SendToDriverQueuePort(bytes, sizeof bytes), c.outcome) << Utf16ToUtf8(c.queue);
        EXPECT_EQ(receiver.Texts(), c.texts) << Utf16ToUtf8(c.queue);
    }
    // A refused send must not leave a job behind, or the data would print once the queue is
    // resumed.
    EXPECT_TRUE(JobsOf("Stopped").empty());
    EXPECT_TRUE(JobsOf("Rejecting").empty());
    // The one job is the unfinished one that made the queue not ready; the refused send must not
    // add a second.
    EXPECT_EQ(JobsOf("Holding").size(), 1u);
    EXPECT_TRUE(JobsOf(kKitchen).empty());
}

TEST_F(CupsQueues, AnUnreachablePrintSystemCannotTellTheQueueStatus) {
    // Points the CUPS client at a socket that does not exist, so requests fail as they would with
    // no print system running.
    cupsSetServer("/nonexistent/cups.sock");
    RecordingReceiver receiver;
    UseQueue(kitchen_);
    const uint8_t bytes[] = {0x12, 0x54};
    EXPECT_EQ(SendToDriverQueuePort(bytes, sizeof bytes), WriteOutcome::OpenFailed);
    EXPECT_EQ(receiver.Texts(), Texts{"CheckPrinterStatus Failed"});
    EXPECT_TRUE(ListLocalQueuePorts().empty());
    // A null name goes back to the default server. Without it, later tests on this thread would
    // still use the dead socket.
    cupsSetServer(nullptr);
}

TEST_F(CupsQueues, SocketQueueIsWrittenToDirectly) {
    // The queue's URI names a fixed port, so the listener has to take that one and not a free one.
    // It must be listening before the send, since the writer connects directly.
    LoopbackListener printer(1, 0, printerPort_);
    ASSERT_EQ(printer.Port(), printerPort_);
    RecordingReceiver receiver;
    UseQueue(kitchen_);
    const std::vector<uint8_t> bytes = AllByteValues(5000);
    EXPECT_EQ(SendToDriverQueuePort(bytes.data(), static_cast<uint32_t>(bytes.size())),
              WriteOutcome::Completed);
    const Texts texts = receiver.Texts();
    ASSERT_FALSE(texts.empty());
    // Progress lines come before it and are not compared, so only the last text is checked.
    EXPECT_EQ(texts.back(), "Complete!");
    auto received = printer.Finish();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0], bytes);
    // The port writer wrote it: the print system never had a job.
    EXPECT_TRUE(JobsOf(kKitchen).empty());
}

// An IPP URI has no port record, so the bytes go through the print system as a job. That path
// reports a single "Complete!" and no progress. The 70000 bytes must arrive unchanged on one
// connection, which shows that nothing filtered or split them.
TEST_F(CupsQueues, IppQueueGetsTheBytesAsOneRawJobThroughThePrintSystem) {
    LoopbackListener printer(1, 0, printerPort_);
    RecordingReceiver receiver;
    UseQueue(u"Relay");
    const std::vector<uint8_t> bytes = AllByteValues(70000);
    EXPECT_EQ(SendToDriverQueuePort(bytes.data(), static_cast<uint32_t>(bytes.size())),
              WriteOutcome::Completed);
    EXPECT_EQ(receiver.Texts(), Texts{"Complete!"});
    // Waits for the connection to end. The print system forwards the job on its own, so the bytes
    // may arrive after the send has returned.
    auto received = printer.Finish();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0], bytes);
    const std::vector<QueueJob> jobs = JobsOf("Relay");
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0].title, "My Document");
}

// Covers the whole path from a queued job to the printer: the worker takes the job, sees a
// print-queue port and calls the installed writer.
TEST_F(CupsQueues, WorkerSendsPrintQueueJobsThroughTheInstalledWriter) {
    LoopbackListener printer(1, 0, printerPort_);
    RecordingReceiver receiver;
    UseQueue(kitchen_);
    // Installed before the worker starts, so that the writer is in place when the job is handled.
    InstallDriverQueueWriter();
    GlobalWorkerQueue().SetHandler(HandleWorkerMessage);
    std::thread worker = StartWorkerThread(GlobalWorkerQueue());
    const std::vector<uint8_t> selfTest = {0x12, 0x54};
    EnqueueWriteJob(selfTest.data(), static_cast<uint32_t>(selfTest.size()));
    // Posted behind the write job, so the job is handled first; the join below then waits for the
    // thread to end.
    PostWorkerMessage(1, 0, 0, nullptr);
    worker.join();
    // The writer is global state, so it is removed again for whatever runs next.
    SetDriverQueueWriter(nullptr);
    const Texts texts = receiver.Texts();
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.back(), "Complete!");
    auto received = printer.Finish();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0], selfTest);
}

}  // namespace
