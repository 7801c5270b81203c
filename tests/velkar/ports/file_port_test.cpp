// Parallel and USB writers on device files; a plain file stands in for the device.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "recording_receiver.h"
#include "velkar/ports/send_to_port.h"

namespace {

namespace fs = std::filesystem;

// Each test gets its own file in the temporary directory. The test's name is part of the path, so
// tests of this fixture do not share a file.
class FilePortTest : public ::testing::Test {
protected:
    void SetUp() override {
        path_ =
            fs::temp_directory_path() /
            ("velkar-port-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Opening and closing the stream leaves an empty file. It has to exist before a send,
        // because the writers are expected to fail on a missing device.
        std::ofstream(path_).close();
    }
    void TearDown() override { fs::remove(path_); }
    std::vector<uint8_t> Contents() {
        std::ifstream in(path_, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // Only the name field that belongs to the kind is filled: lptName for LPT, usbName for any
    // other kind.
    PortRecord Port(int32_t kind, const std::u16string& name) {
        PortRecord r;
        r.kind = kind;
        (kind == LPT ? r.lptName : r.usbName) = name;
        return r;
    }
    fs::path path_;
};

// 2049 bytes are two chunks of 1024 and one of a single byte, so the short last chunk is covered.
// Progress is reported after each chunk: 1024 / 2049 gives 49.98%, 2048 / 2049 gives 99.95%, then
// 100.00%.
TEST_F(FilePortTest, ParallelAndUsbWriteAllBytesInKilobyteChunks) {
    for (int32_t kind : {int32_t{LPT}, int32_t{USB}}) {
        RecordingReceiver receiver;
        // Empties the file for each kind. Otherwise the identical bytes of the LPT pass would
        // still be there and hide a USB writer that wrote nothing.
        std::ofstream(path_, std::ios::trunc).close();
        std::vector<uint8_t> bytes(2049);
        for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i);
        EXPECT_EQ(SendToPort(Port(kind, path_.u16string()), bytes.data(),
                             static_cast<uint32_t>(bytes.size())),
                  WriteOutcome::Completed);
        EXPECT_EQ(Contents(), bytes) << kind;
        EXPECT_EQ(receiver.Texts(),
                  (std::vector<std::string>{"Writting", "49.98%  total:2049    idx:1024  ",
                                            "99.95%  total:2049    idx:2048  ",
                                            "100.00%  total:2049    idx:2049  ", "Complete!"}))
            << kind;
    }
}

TEST_F(FilePortTest, MissingDeviceIsPortOpenFailedAndCreatesNothing) {
    fs::path missing = path_;
    missing += "-missing";
    for (int32_t kind : {int32_t{LPT}, int32_t{USB}}) {
        RecordingReceiver receiver;
        const uint8_t bytes[] = {0x12, 0x54};
        EXPECT_EQ(SendToPort(Port(kind, missing.u16string()), bytes, sizeof bytes),
                  WriteOutcome::OpenFailed);
        EXPECT_EQ(receiver.Texts(), std::vector<std::string>{"Port Open Failed"}) << kind;
        // A writer that opened the path with a creating mode would leave a plain file here and
        // report success instead of a missing device.
        EXPECT_FALSE(fs::exists(missing));
    }
}

// The text has the vendor/product form rather than a path. With no such device present it must end
// in the same outcome and message as a missing file.
TEST_F(FilePortTest, VendorProductTextWithoutSuchDeviceIsPortOpenFailed) {
    RecordingReceiver receiver;
    const uint8_t bytes[] = {0x12, 0x54};
    EXPECT_EQ(SendToPort(Port(USB, u"VID:0xFFFE,PID:0xFFFE"), bytes, sizeof bytes),
              WriteOutcome::OpenFailed);
    EXPECT_EQ(receiver.Texts(), std::vector<std::string>{"Port Open Failed"});
}

// These kinds match no direct writer. The outcome is the same OpenFailed as for a missing device,
// but no status text is sent, so callers cannot count on a message with every failure.
TEST(SendToPort, OtherKindsOpenNothingAndSayNothing) {
    RecordingReceiver receiver;
    const uint8_t bytes[] = {0x12, 0x54};
    for (int32_t kind : {0, int32_t{DRIVER}, 3, 32}) {
        PortRecord r;
        r.kind = kind;
        EXPECT_EQ(SendToPort(r, bytes, sizeof bytes), WriteOutcome::OpenFailed) << kind;
    }
    EXPECT_TRUE(receiver.Texts().empty());
}

}  // namespace
