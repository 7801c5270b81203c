// The print-queue path against real spooler queues: Wine's winspool over a private cupsd.
// print_queue_wine.py makes two raw queues, "Idle" and "Küche", both ending at the loopback
// TCP port it names in VELKAR_TEST_PRINTER_PORT, where this test listens.
#include "velkar/shell/windows_headers_win.h"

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

// Port "VLKTEST:" belongs to a port monitor of the tests' own (test_port_monitor_win.cpp),
// which describes it as a network printer at 127.0.0.1 with TCP port 0. A queue on that port
// exists only while these tests run.
constexpr wchar_t kMonitorKey[] =
    L"System\\CurrentControlSet\\Control\\Print\\Monitors\\Velkar Test Monitor";
constexpr wchar_t kMonitorDll[] = L"velkar_test_port_monitor.dll";
constexpr char16_t kMonitorPort[] = u"VLKTEST:";
constexpr char16_t kMonitorQueue[] = u"Velkar Monitor Test";
constexpr uint16_t kDefaultPrinterPort = 9100;

std::wstring BesideThisProgram(const wchar_t* file) {
    wchar_t path[MAX_PATH] = {};
    DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring dir(path, length);
    return dir.substr(0, dir.find_last_of(L"\\/") + 1) + file;
}

// The driver the spooler gave a queue, for another queue to use.
std::wstring DriverOfQueue(const std::u16string& queue) {
    HANDLE handle = nullptr;
    if (!OpenPrinterW(const_cast<wchar_t*>(AsWide(queue.c_str())), &handle, nullptr)) return {};
    DWORD needed = 0;
    GetPrinterW(handle, 2, nullptr, 0, &needed);
    std::vector<uint8_t> info(needed + sizeof(PRINTER_INFO_2W));
    std::wstring driver;
    if (GetPrinterW(handle, 2, info.data(), static_cast<DWORD>(info.size()), &needed))
        driver = reinterpret_cast<PRINTER_INFO_2W*>(info.data())->pDriverName;
    ClosePrinter(handle);
    return driver;
}

void RemoveMonitorQueue() {
    HANDLE queue = nullptr;
    PRINTER_DEFAULTSW all = {nullptr, nullptr, PRINTER_ALL_ACCESS};
    if (OpenPrinterW(const_cast<wchar_t*>(AsWide(kMonitorQueue)), &queue, &all)) {
        DeletePrinter(queue);
        ClosePrinter(queue);
    }
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, kMonitorKey);
}

bool InstallMonitorQueue(const std::u16string& driverFrom) {
    RemoveMonitorQueue();  // what an interrupted run may have left
    HKEY key = nullptr;
    std::wstring ports = std::wstring(kMonitorKey) + L"\\Ports\\" + AsWide(kMonitorPort);
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, ports.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                        &key, nullptr) != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    std::wstring dll = BesideThisProgram(kMonitorDll);
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, kMonitorKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                        &key, nullptr) != ERROR_SUCCESS)
        return false;
    RegSetValueExW(key, L"Driver", 0, REG_SZ, reinterpret_cast<const BYTE*>(dll.c_str()),
                   static_cast<DWORD>((dll.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(key);
    std::wstring driver = DriverOfQueue(driverFrom);
    PRINTER_INFO_2W info = {};
    info.pPrinterName = const_cast<wchar_t*>(AsWide(kMonitorQueue));
    info.pPortName = const_cast<wchar_t*>(AsWide(kMonitorPort));
    info.pDriverName = driver.data();
    info.pPrintProcessor = const_cast<wchar_t*>(L"WinPrint");
    info.pDatatype = const_cast<wchar_t*>(L"RAW");
    HANDLE queue = AddPrinterW(nullptr, 2, reinterpret_cast<BYTE*>(&info));
    if (queue == nullptr) return false;
    ClosePrinter(queue);
    return true;
}

class MonitorQueue : public CupsQueues {
protected:
    static void SetUpTestSuite() { installed_ = InstallMonitorQueue(u"Idle"); }
    static void TearDownTestSuite() { RemoveMonitorQueue(); }
    void SetUp() override {
        CupsQueues::SetUp();
        ASSERT_TRUE(installed_) << "the test monitor or its queue could not be installed";
    }
    static bool installed_;
};
bool MonitorQueue::installed_ = false;

TEST_F(MonitorQueue, MonitorDescriptionIsReadWithTcpPortZeroAs9100) {
    PortRecord record;
    ASSERT_TRUE(GetMonitorPortRecord(kMonitorPort, &record));
    EXPECT_EQ(record.kind, ETH);
    EXPECT_EQ(record.hostAddress, u"127.0.0.1");
    EXPECT_EQ(record.tcpPort, kDefaultPrinterPort);
}

TEST_F(MonitorQueue, QueueOnTheMonitorsPortIsWrittenToThePortItDescribes) {
    LoopbackListener printer(1, 0, kDefaultPrinterPort);
    ASSERT_EQ(printer.Port(), kDefaultPrinterPort);
    UseQueue(kMonitorQueue);
    std::vector<uint8_t> bytes = AllByteValues(3000);
    EXPECT_EQ(SendToDriverQueuePort(bytes.data(), static_cast<uint32_t>(bytes.size())),
              WriteOutcome::Completed);
    // Straight to the printer: the TCP writer's lines, not the spooler's.
    Texts texts = receiver_.Texts();
    ASSERT_EQ(texts.size(), 5u);
    EXPECT_EQ(texts.front(), "Writting");
    EXPECT_EQ(texts.back(), "Complete!");
    auto received = printer.Finish();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0], bytes);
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
