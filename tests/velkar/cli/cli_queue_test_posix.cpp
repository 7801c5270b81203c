// velkar-cli with the print queues of a private cupsd, which
// tests/velkar/ports/print_queue_cupsd.py starts (its description lists the queues): the ports
// command, writes to queue:NAME, and the warning before writing to a queue's serial port.
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "loopback_listener.h"
#include "program_run_posix.h"
#include "pty_pair_posix.h"
#include "velkar/cli/port_listing.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// What check writes to a port. The listener test compares a whole job with it, and the serial test
// takes a byte count from it.
const Bytes kSelfTest = {0x12, 0x54};

// An unset variable reads as an empty string, so no std::string is built from a null pointer;
// unset and empty look the same to the caller.
std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

using CliRun = ProgramRun;

// Each test gets a fresh directory named by the process id, which TearDown removes; RunProgram
// keeps its output there. The queues are set up outside, by the script that passes their details
// in VELKAR_TEST_ variables, so the tests share them.
class CliQueues : public ::testing::Test {
protected:
    void SetUp() override {
        printerPort_ =
            static_cast<uint16_t>(std::atoi(Environment("VELKAR_TEST_PRINTER_PORT").c_str()));
        // atoi gives 0 for an unset variable, and 0 is no port a printer can listen on, so it
        // tells a run without the script. A fatal failure in SetUp keeps gtest from running the
        // test body.
        ASSERT_NE(printerPort_, 0) << "run through print_queue_cupsd.py, which starts the queues";
        dir_ = fs::temp_directory_path() / ("velkar-cli-queues-" + std::to_string(getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    CliRun Run(std::vector<std::string> args) {
        args.insert(args.begin(), VELKAR_CLI);
        return RunProgram(std::move(args), dir_);
    }

    std::string Printer() const {
        return "socket://127.0.0.1:" + std::to_string(printerPort_) + "/?snmp=false";
    }

    uint16_t printerPort_ = 0;
    fs::path dir_;
};

bool HasLine(const std::string& text, const std::string& start) {
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind(start, 0) == 0) return true;
    return false;
}

// What the ports command prints for the queues, in the print system's (name) order.
std::string QueueLines(const std::string& printer) {
    // The last field, the USB ID, is empty for a queue, hence the tab at the end of each line. A
    // queue added to the setup has to be added here in name order, since the listing is compared
    // as one text.
    const std::pair<const char*, std::string> queues[] = {
        {"Holding", printer},
        {"K\u00fcche", printer},
        {"OnParallel", "parallel:/dev/lp7"},
        {"OnSerial",
         "serial:" + Environment("VELKAR_TEST_SERIAL_LINK") + "?baud=115200+parity=even"},
        {"Rejecting", printer},
        {"Relay", Environment("VELKAR_TEST_RELAY_URI")},
        {"Stopped", printer},
        {"Target", printer},
    };
    std::string lines;
    for (const auto& [name, uri] : queues)
        lines += std::string("queue\tqueue:") + name + "\t" + uri + "\t\n";
    return lines;
}

TEST_F(CliQueues, PortsListsTheQueuesThenTheDevicesEachWithItsPortArgument) {
    // A device tree with one of each: an adapter on USB, a USB printer, a parallel port.
    const fs::path sys = dir_ / "sys";
    // Imitates sysfs: the vendor and product files lie in the directory of the USB device, one
    // level above the interface 1-1:1.0, and the device link of the tty leads back to that
    // interface. This gives a way from ttyUSB0 to its USB ID.
    const fs::path usb = sys / "devices/usb1/1-1";
    fs::create_directories(usb / "1-1:1.0/tty/ttyUSB0");
    std::ofstream(usb / "idVendor") << "0403\n";
    std::ofstream(usb / "idProduct") << "6001\n";
    std::ofstream(usb / "bNumInterfaces") << " 1\n";
    fs::create_directory_symlink(usb / "1-1:1.0", usb / "1-1:1.0/tty/ttyUSB0/device");
    const fs::path printer = sys / "devices/usb1/1-2";
    fs::create_directories(printer / "1-2:1.0/usbmisc/lp0");
    std::ofstream(printer / "idVendor") << "0fe6\n";
    std::ofstream(printer / "idProduct") << "811e\n";
    fs::create_directory_symlink(printer / "1-2:1.0", printer / "1-2:1.0/usbmisc/lp0/device");
    // No USB files lie above this one, so its line ends with an empty USB ID.
    fs::create_directories(sys / "devices/parport0/lp0");
    for (const auto& [cls, name, target] :
         {std::tuple{"tty", "ttyUSB0", usb / "1-1:1.0/tty/ttyUSB0"},
          std::tuple{"usbmisc", "lp0", printer / "1-2:1.0/usbmisc/lp0"},
          std::tuple{"printer", "lp0", sys / "devices/parport0/lp0"}}) {
        fs::create_directories(sys / "class" / cls);
        fs::create_directory_symlink(target, sys / "class" / cls / name);
    }
    std::FILE* f = std::tmpfile();
    // The made-up tree takes the place of the system's device tree, while the queues still come
    // from the running cupsd. The files hold 0fe6 with a newline, and the listing has to print
    // 0x0FE6.
    PrintPortListing(CollectPortListing({sys.string(), "/dev"}), true, f);
    std::rewind(f);
    std::string printed;
    for (int c; (c = std::fgetc(f)) != EOF;) printed.push_back(static_cast<char>(c));
    std::fclose(f);
    EXPECT_EQ(printed, QueueLines(Printer()) +
                           "serial\tcom:/dev/ttyUSB0\t/dev/ttyUSB0\tVID:0x0403,PID:0x6001\n"
                           "usb\tusb:VID:0x0FE6,PID:0x811E\t/dev/usb/lp0\tVID:0x0FE6,PID:0x811E\n"
                           "parallel\tlpt:/dev/lp0\t/dev/lp0\t\n");

    // The program lists the same queues first; the devices are this machine's own.
    CliRun run = Run({"ports", "--porcelain"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out.rfind(QueueLines(Printer()), 0), 0u) << run.out;
    run = Run({"ports"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(HasLine(run.out, "KIND ")) << run.out;
    EXPECT_TRUE(HasLine(run.out, "queue   queue:OnParallel")) << run.out;
}

// The bash completion offers the port arguments the ports command lists; after "queue:" bash
// puts in only what follows the ':'.
TEST_F(CliQueues, TheCompletionOffersThePortsOfThisComputer) {
    // Calls the completion function as bash would after a Tab: COMP_LINE is the line so far, and
    // COMP_POINT, set to its length, puts the cursor at the end. The offers in COMPREPLY are
    // joined with blanks. The line sits in single quotes in the script, so it must hold none
    // itself.
    const auto complete = [&](const std::string& line) {
        const std::string script = std::string("source ") + VELKAR_SOURCE_DIR +
                                   "/velkar/cli/velkar-cli.bash && COMP_LINE='" + VELKAR_CLI + " " +
                                   line +
                                   "' && COMP_POINT=${#COMP_LINE} && _velkar_cli && "
                                   "echo \"${COMPREPLY[*]}\"";
        return RunProgram({"/bin/bash", "-c", script}, dir_).out;
    };
    EXPECT_EQ(complete("--port queue:K"), "K\u00fcche\n");
    EXPECT_EQ(complete("check --port queue:R"), "Rejecting Relay\n");
    EXPECT_EQ(complete("--port queue:"),
              "Holding K\u00fcche OnParallel OnSerial Rejecting Relay Stopped Target\n");
    // Before a colon is typed the whole words are offered, the bare prefix queue: first.
    EXPECT_EQ(complete("--port q"),
              "queue: queue:Holding queue:K\u00fcche queue:OnParallel "
              "queue:OnSerial queue:Rejecting queue:Relay queue:Stopped "
              "queue:Target\n");
}

TEST_F(CliQueues, AQueueArgumentWritesThroughTheQueue) {
    for (const char* queue : {"K\u00fcche", "Relay"}) {
        // Listens on the port that the queues' URIs name, and has to be up before the command
        // runs, as the print system connects to it from its own process. A new listener for each
        // queue keeps their jobs apart.
        LoopbackListener listener(1, 0, printerPort_);
        CliRun run = Run({"--port", std::string("queue:") + queue, "check"});
        EXPECT_EQ(run.status, 0) << queue << run.out << run.err;
        EXPECT_TRUE(HasLine(run.out, "Complete!")) << run.out;
        auto received = listener.Finish();
        ASSERT_EQ(received.size(), 1u) << queue;
        EXPECT_EQ(received[0], kSelfTest) << queue;
    }
}

// The status line in the print-queue path's fixed texts; what happened on standard error.
TEST_F(CliQueues, AQueueThatMayNotBeWrittenToSaysWhyAndFails) {
    struct Case {
        std::vector<std::string> args;
        const char* text;
        std::string err;
    };
    const std::vector<std::string> noCupsd = {
        "/usr/bin/env", "CUPS_SERVER=" + (dir_ / "none").string(), VELKAR_CLI};
    const Case cases[] = {
        {{"--port", "queue:Stopped", "check"},
         "Printer Offline",
         "queue Stopped is stopped: it holds its jobs until it is started again"},
        {{"--port", "queue:Rejecting", "check"},
         "Printer Offline",
         "queue Rejecting is rejecting jobs"},
        {{"--port", "queue:Holding", "check"},
         "Print Queue Exist Unfinished Jobs",
         "queue Holding still holds earlier jobs (1); nothing is sent beside them"},
        {{"--port", "queue:Missing", "check"},
         "CheckPrinterStatus Failed",
         "queue Missing: no such print queue (velkar-cli ports lists them)"},
        {{"--language", "zh", "--port", "queue:Rejecting", "check"},
         "Printer Offline",
         "打印队列 Rejecting 正在拒绝任务"},  // 打印队列 ... 正在拒绝任务
        // cupsd gone: the queue's state is unknown.
        {{"--port", "queue:Target", "check"},
         "CheckPrinterStatus Failed",
         "queue Target: the print system (cupsd) cannot be reached"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.args;
        // The last row is known by its address, so the case without cupsd has to stay last in the
        // table. env points CUPS_SERVER at a path where nothing exists, for that one run.
        if (&c == &cases[std::size(cases) - 1])
            args.insert(args.begin(), noCupsd.begin(), noCupsd.end());
        else
            args.insert(args.begin(), VELKAR_CLI);
        CliRun run = RunProgram(args, dir_);
        EXPECT_EQ(run.status, 1) << c.err;
        EXPECT_TRUE(HasLine(run.out, std::string(c.text) + "        ")) << run.out;
        EXPECT_FALSE(HasLine(run.out, "Complete!")) << run.out;
        EXPECT_EQ(run.err, "velkar-cli: " + c.err + "\n");
    }
    // The ports command lists the devices still, and says the queues are missing.
    CliRun ports = RunProgram({"/usr/bin/env", "CUPS_SERVER=" + (dir_ / "none").string(),
                               VELKAR_CLI, "ports", "--porcelain"},
                              dir_);
    // Status 1 even though the devices were listed: a script can tell an incomplete list from a
    // whole one.
    EXPECT_EQ(ports.status, 1);
    EXPECT_EQ(ports.out.find("queue\t"), std::string::npos) << ports.out;
    EXPECT_EQ(ports.err,
              "velkar-cli: the print system (cupsd) cannot be reached: the print queues are not "
              "listed\n");
}

// The pages start from the speed of the serial port a queue prints to, as they start from a
// serial port's own.
TEST_F(CliQueues, AQueueOnASerialPortGivesThePagesItsSpeed) {
    // The com run names the 115200 of the queue's URI, so both give the same output; the URI's
    // even parity makes no difference to it. The tcp run has to differ, or the equality would
    // prove nothing, and the Relay queue has to match tcp.
    const CliRun onSerial = Run({"--port", "queue:OnSerial", "--dry-run", "basic", "--defaults"});
    const CliRun serial =
        Run({"--port", "com:/dev/ttyS9:115200", "--dry-run", "basic", "--defaults"});
    const CliRun network = Run({"--port", "tcp:10.0.0.41", "--dry-run", "basic", "--defaults"});
    EXPECT_EQ(onSerial.status, 0) << onSerial.err;
    EXPECT_EQ(onSerial.out, serial.out);
    EXPECT_NE(onSerial.out, network.out);
    EXPECT_EQ(Run({"--port", "queue:Relay", "--dry-run", "basic", "--defaults"}).out, network.out);
}

TEST_F(CliQueues, WritingToAQueuesSerialPortWarnsFirst) {
    PtyPair pty;
    ASSERT_TRUE(pty.Start(dir_)) << "socat is needed for the serial test";
    // The OnSerial queue's device URI names this link: point it at the pty.
    const fs::path link = Environment("VELKAR_TEST_SERIAL_LINK");
    fs::remove(link);
    fs::create_symlink(pty.A(), link);
    // O_NOCTTY keeps the pty from becoming the controlling terminal of the test, and O_NONBLOCK
    // makes a read with no data return, so the reader can notice done.
    int fd = open(pty.B().c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(fd, 0);
    Bytes received;
    std::atomic<bool> done{false};
    std::thread reader([&] { ReadUntilDone(fd, kSelfTest.size(), done, &received); });
    // By the queue's own name for the port, and by the device it links to.
    CliRun byLink = Run({"--port", "com:" + link.string(), "check"});
    // canonical follows the link to the device itself, a path the queue's URI does not contain.
    // The warning must still come, so comparing the two names as text would not be enough.
    CliRun byDevice = Run({"--port", "com:" + fs::canonical(pty.A()).string(), "check"});
    // done is set after both commands, so the reader collects the bytes of each. join has to come
    // before received is read and fd is closed, as the thread uses both.
    done = true;
    reader.join();
    close(fd);
    EXPECT_EQ(byLink.err,
              "velkar-cli: warning: " + link.string() + " Is Using By Listed Printer: OnSerial\n");
    EXPECT_NE(byDevice.err.find("Is Using By Listed Printer: OnSerial"), std::string::npos)
        << byDevice.err;
    EXPECT_EQ(byLink.status, 0) << byLink.out;
    EXPECT_EQ(byDevice.status, 0) << byDevice.out;
    EXPECT_EQ(received, (Bytes{0x12, 0x54, 0x12, 0x54}));
    // A port no queue uses gets no warning.
    const CliRun unused = Run({"--port", "com:/dev/nonexistent-tty", "check"});
    // The device does not exist, so the command cannot succeed here; the one thing checked is that
    // no warning names a queue.
    EXPECT_EQ(unused.err.find("Is Using By Listed Printer"), std::string::npos) << unused.err;
}

}  // namespace
