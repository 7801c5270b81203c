// The queue and the worker with real writes to a loopback listener.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <iterator>

#include "loopback_listener.h"
#include "recording_receiver.h"
#include "velkar/jobs/job_limits.h"
#include "velkar/jobs/worker_queue.h"
#include "velkar/jobs/write_result.h"
#include "velkar/ports/port_record.h"

namespace {

// Nonzero, so that jobs queued for the dialog can be told from the record posted with receiver 0
// further down, which brings back no delivery.
constexpr Receiver kDialog = 7;

// Starts the worker on the program's queue and, at the end, stops it the way the port
// dialog's Cancel does.
class WorkerTest : public ::testing::Test {
protected:
    // The queue is global and outlives each fixture, so the handler goes in before the thread
    // starts taking messages from it.
    void SetUp() override {
        GlobalWorkerQueue().SetHandler(HandleWorkerMessage);
        worker_ = StartWorkerThread(GlobalWorkerQueue());
    }
    // A test that called StopAndWait itself has already joined the thread. Stopping again would
    // leave a stray stop message in the global queue for the next worker and make join throw on a
    // thread that is no longer joinable.
    void TearDown() override {
        if (worker_.joinable()) StopAndWait();
    }
    // The stop is an ordinary message (0, 0, no record) queued behind the jobs. When join returns,
    // the jobs posted before it have been handled and their texts and ends delivered, so tests
    // read the receiver and the listener after this call. To go on afterwards a test must start a
    // new worker_.
    void StopAndWait() {
        PostWorkerMessage(kDialog, 0, 0, nullptr);
        worker_.join();
    }
    // Stores the port globally, so it has to run before the job meant for that port is enqueued.
    void SelectTcp(uint16_t port) {
        PortRecord r;
        r.kind = ETH;
        r.hostAddress = u"127.0.0.1";
        r.tcpPort = port;
        StoreCurrentPort(r);
    }
    // Declared before worker_ and therefore destroyed after it: the object collecting deliveries
    // outlives the thread member.
    RecordingReceiver receiver_;
    std::thread worker_;
};

// Each job opens its own connection, hence a listener for two and one received entry per job.
TEST_F(WorkerTest, JobsAreWrittenInPressOrderAndTheStopComesAfterThem) {
    LoopbackListener listener(2);
    SelectTcp(listener.Port());
    const std::vector<uint8_t> first = {0x1F, 0x28, 0x0F, 0x02, 0x00, 0x73, 0x01};
    std::vector<uint8_t> second(1500, 0x5A);
    EnqueueWriteJob(first.data(), static_cast<uint32_t>(first.size()));
    EnqueueWriteJob(second.data(), static_cast<uint32_t>(second.size()));
    StopAndWait();
    auto received = listener.Finish();
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0], first);
    EXPECT_EQ(received[1], second);
    // Progress is reported per block of at most 1024 bytes: the 1500-byte job shows 1024/1500 =
    // 68.27% and then 100%, while the 7-byte job needs one line.
    EXPECT_EQ(receiver_.Texts(),
              (std::vector<std::string>{"Writting", "100.00%  total:7       idx:7     ",
                                        "Complete!", "Writting", "68.27%  total:1500    idx:1024  ",
                                        "100.00%  total:1500    idx:1500  ", "Complete!"}));
    // Neither job named a receiver, so the stop is the sole delivery.
    ASSERT_EQ(receiver_.JobCount(), 1u);
    EXPECT_EQ(receiver_.Job(0).receiver, kDialog);
    EXPECT_EQ(receiver_.Job(0).kind, JOB_STOPPED);
    EXPECT_EQ(receiver_.Job(0).record, nullptr);
    EXPECT_EQ(GlobalWorkerQueue().Count(), 0u);
}

// A null pointer is accepted with length 0. The one empty entry proves that a connection was made,
// and with no bytes to write there is no progress line between the two texts.
TEST_F(WorkerTest, EmptyJobOpensThePortAndCompletes) {
    LoopbackListener listener;
    SelectTcp(listener.Port());
    EnqueueWriteJob(nullptr, 0);
    StopAndWait();
    auto received = listener.Finish();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_TRUE(received[0].empty());
    EXPECT_EQ(receiver_.Texts(), (std::vector<std::string>{"Writting", "Complete!"}));
}

TEST_F(WorkerTest, LargestFirmwareJobGoesOutWholeAndALongerOneIsRefused) {
    LoopbackListener listener;
    SelectTcp(listener.Port());
    std::vector<uint8_t> job(kJobDataCapacity + 1);
    // Mixing in the higher bits keeps neighbouring 256-byte stretches different, so a lost or
    // swapped block shows up in the comparison; a plain i would repeat every 256 bytes.
    for (size_t i = 0; i < job.size(); ++i) job[i] = static_cast<uint8_t>(i ^ (i >> 8));
    EXPECT_FALSE(EnqueueWriteJob(job.data(), kJobDataCapacity + 1));
    // Read without waiting for the worker: the refusal text is delivered during the
    // EnqueueWriteJob call.
    ASSERT_EQ(receiver_.Texts().size(), 1u);
    EXPECT_EQ(receiver_.Texts()[0], "Job Refused: 1048583 bytes exceed the limit of 1048582 bytes");
    EXPECT_TRUE(EnqueueWriteJob(job.data(), kJobDataCapacity));
    // Drops the one byte beyond the capacity, so that job equals what was queued and can be
    // compared with what arrived.
    job.pop_back();
    StopAndWait();
    auto received = listener.Finish();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0], job);
    EXPECT_EQ(receiver_.Texts().back(), "Complete!");
}

TEST_F(WorkerTest, CallerKeepsItsBufferAndUnknownMessagesAreDropped) {
    LoopbackListener listener(2);
    SelectTcp(listener.Port());
    std::vector<uint8_t> bytes = {0x12, 0x54};
    EnqueueWriteJob(bytes.data(), 2);
    bytes.assign({0xEE, 0xEE});  // the queued job is a copy
    // Three messages to drop: an unknown job kind, an unknown message number with a known kind,
    // and a write without a record. They name kDialog, yet the delivery count below stays at the
    // single stop.
    PostWorkerMessage(kDialog, WM_JOB, 999, nullptr);
    PostWorkerMessage(kDialog, 5, JOB_SEARCH, nullptr);
    PostWorkerMessage(kDialog, WM_JOB, JOB_WRITE, nullptr);
    // A write posted as a record: its first dataLength bytes.
    auto record = std::make_unique<JobRecord>();
    record->data = {0xAA, 0xBB, 0xCC};
    // Shorter than the three data bytes on purpose: the length decides, so 0xCC must not reach the
    // listener.
    record->dataLength = 2;
    PostWorkerMessage(0, WM_JOB, JOB_WRITE, std::move(record));
    StopAndWait();
    auto received = listener.Finish();
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0], (std::vector<uint8_t>{0x12, 0x54}));
    EXPECT_EQ(received[1], (std::vector<uint8_t>{0xAA, 0xBB}));
    ASSERT_EQ(receiver_.JobCount(), 1u);
    EXPECT_EQ(receiver_.Job(0).kind, JOB_STOPPED);
}

TEST_F(WorkerTest, PrintQueueKindGoesToTheInstalledWriter) {
    // Static so that the lambda can use it without a capture; cleared because it would keep its
    // bytes if the test ran again in the same process. The worker thread fills it, and the join in
    // StopAndWait makes reading it afterwards sound.
    static std::vector<uint8_t> seen;
    seen.clear();
    SetDriverQueueWriter([](const uint8_t* bytes, uint32_t length, const PortLimits&) {
        seen.assign(bytes, bytes + length);
        return WriteOutcome::WriteFailed;
    });
    PortRecord r;
    r.kind = DRIVER;
    r.queueName = u"Receipt";
    StoreCurrentPort(r);
    const uint8_t bytes[] = {0x1B, 0x40};
    EnqueueWriteJob(bytes, sizeof bytes, kDialog);
    StopAndWait();
    // The installed writer is global too and would otherwise stay in place for later tests.
    SetDriverQueueWriter(nullptr);
    EXPECT_EQ(seen, (std::vector<uint8_t>{0x1B, 0x40}));
    EXPECT_TRUE(receiver_.Texts().empty());
    // The writer's outcome is the job's.
    ASSERT_EQ(receiver_.JobCount(), 2u);
    EXPECT_EQ(receiver_.Job(0).kind, JOB_WRITE);
    ASSERT_NE(receiver_.Job(0).record, nullptr);
    EXPECT_EQ(receiver_.Job(0).record->resultKind, WRITE_WRITE_FAILED);
}

TEST_F(WorkerTest, AJobsEndReachesTheReceiverItWasQueuedForAsAnOutcome) {
    LoopbackListener taking;
    // The job for this port is 1 MiB, far above 4096 bytes and still under the job limit. A small
    // job could vanish into the socket buffers and count as written before the cut is noticed.
    LoopbackListener cutting(1, 4096);
    const uint16_t refusing = UnusedLoopbackPort();
    const std::vector<uint8_t> bytes(1 << 20, 0x41);
    struct Case {
        uint16_t port;
        uint32_t length;
        int32_t resultKind;
        const char* lastText;
    } cases[] = {
        {taking.Port(), 3, WRITE_COMPLETED, "Complete!"},
        {refusing, 3, WRITE_OPEN_FAILED, "Port Open Failed"},
        {cutting.Port(), 1 << 20, WRITE_WRITE_FAILED, "WriteToTcp Failed!"},
    };
    for (const Case& c : cases) {
        SelectTcp(c.port);
        EXPECT_TRUE(EnqueueWriteJob(bytes.data(), c.length, kDialog));
        StopAndWait();  // the job's end is delivered before the stop is confirmed
        // Gives the next case a running worker; after the last case TearDown stops it.
        worker_ = StartWorkerThread(GlobalWorkerQueue());
    }
    taking.Finish();
    cutting.Finish();
    ASSERT_EQ(receiver_.JobCount(), 2 * std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        // Deliveries come in pairs, the job's end at 2 * i and the stop at 2 * i + 1, which makes
        // six for three cases.
        const DeliveredJob& end = receiver_.Job(2 * i);
        EXPECT_EQ(end.receiver, kDialog);
        EXPECT_EQ(end.kind, JOB_WRITE);
        ASSERT_NE(end.record, nullptr);
        EXPECT_EQ(end.record->resultKind, cases[i].resultKind) << cases[i].lastText;
        EXPECT_EQ(receiver_.Job(2 * i + 1).kind, JOB_STOPPED);
    }
    // The status texts stay as they were; the outcome is not read from them.
    const auto texts = receiver_.Texts();
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "Complete!"), 1);
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "Port Open Failed"), 1);
    EXPECT_EQ(texts.back(), "WriteToTcp Failed!");
}

TEST_F(WorkerTest, ARefusedJobsEndIsDeliveredBeforeTheCallReturns) {
    const std::vector<uint8_t> job(kJobDataCapacity + 1);
    EXPECT_FALSE(EnqueueWriteJob(job.data(), kJobDataCapacity + 1, kDialog));
    // No StopAndWait comes first, so the end must have been delivered by the enqueue call itself,
    // with nothing left in the queue.
    ASSERT_EQ(receiver_.JobCount(), 1u);
    EXPECT_EQ(receiver_.Job(0).receiver, kDialog);
    EXPECT_EQ(receiver_.Job(0).kind, JOB_WRITE);
    ASSERT_NE(receiver_.Job(0).record, nullptr);
    EXPECT_EQ(receiver_.Job(0).record->resultKind, WRITE_REFUSED);
    EXPECT_EQ(GlobalWorkerQueue().Count(), 0u);
}

// Every outcome survives the trip through a record, and none reads as a search result.
static_assert([] {
    for (WriteOutcome o : {WriteOutcome::Completed, WriteOutcome::OpenFailed,
                           WriteOutcome::WriteFailed, WriteOutcome::Refused}) {
        // Starts as Refused, so for the other three outcomes a conversion that reports success
        // without storing a value fails the comparison.
        WriteOutcome back = WriteOutcome::Refused;
        const int32_t kind = WriteResultKind(o);
        if (!WriteOutcomeOf(kind, &back) || back != o) return false;
        if (kind == SEARCH_STARTUP_FAILED || kind == SEARCH_REPLY || kind == SEARCH_FINISHED)
            return false;
    }
    WriteOutcome unused = WriteOutcome::Completed;
    return !WriteOutcomeOf(0, &unused) && !WriteOutcomeOf(SEARCH_FINISHED, &unused);
}());

}  // namespace
