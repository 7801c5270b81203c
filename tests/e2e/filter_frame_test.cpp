// The filter as a process: arguments, exit status, page sequence, copies, failures and
// SIGTERM, on synthetic rasters.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "encode_reference.h"
#include "filter_runner.h"
#include "zolvern/encode/escpos_raster.h"

namespace {

const std::string kZeros(64, '\0');

// A PPD written for one test: fixed attributes steer the pipeline.
std::string WritePpd(const std::string& body) {
    // mkstemp writes the final name into this array, so it cannot be a constant. The file is then
    // reopened by name, and the caller has to unlink it.
    char name[] = "/tmp/zolvern-e2e-ppd-XXXXXX";
    int fd = mkstemp(name);
    close(fd);
    // Each framing command is a single marker byte: a1 and a2 enclose the job, b1 and b2 the
    // document, c1 and c2 a page. The expected outputs can so show which steps ran and in what
    // order.
    std::ofstream(name) << "*PPD-Adobe: \"4.3\"\n*FormatVersion: \"4.3\"\n"
                           "*LanguageVersion: English\n*LanguageEncoding: ISOLatin1\n"
                           "*ModelName: \"Test\"\n*NickName: \"Test\"\n"
                           "*StartJobCmd: \"a1\"\n*StartDocCmd: \"b1\"\n*StartPageCmd: \"c1\"\n"
                           "*EndPageCmd: \"c2\"\n*EndDocCmd: \"b2\"\n*EndJobCmd: \"a2\"\n"
                        << body;
    return name;
}

// A page whose every pixel is full ink, so the mono image is all dots.
RasterPage BlackPage(int width, int height, unsigned copies = 1) {
    RasterPage page = BlankPage(width, height, copies);
    page.ink.assign(page.ink.size(), 255);
    return page;
}

// The width has to be a multiple of 8. The bytes are filled with 0xff, so at a width of 10 the six
// padding bits would count as dots too.
std::string BlackBands(int width, int height) {
    int bytes_per_row = (width + 7) / 8;
    std::vector<unsigned char> mono(static_cast<size_t>(bytes_per_row) * height, 0xff);
    // A null output buffer makes the encoder report the length; the second call fills the string.
    std::string out(
        RasterDataToRasterCmdSpecifyBankHeight(bytes_per_row, height, mono.data(), 24, nullptr),
        '\0');
    RasterDataToRasterCmdSpecifyBankHeight(bytes_per_row, height, mono.data(), 24,
                                           reinterpret_cast<unsigned char*>(out.data()));
    return out;
}

// The ERROR lines of a run: the print system shows the last one as the job's reason.
std::string ErrorLines(const std::string& err) {
    // Keeps the matching lines in order and ends each with a newline, so a test can compare the
    // whole result and notice a second error.
    std::string lines;
    std::istringstream in(err);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("ERROR:", 0) == 0) lines += line + "\n";
    }
    return lines;
}

// Gives each test a PPD of its own with nothing but the framing. Tests that need settings unlink
// it and store a new path in ppd_; TearDown then removes whichever file is current.
class FilterFrame : public ::testing::Test {
protected:
    void SetUp() override { ppd_ = WritePpd(""); }
    void TearDown() override { unlink(ppd_.c_str()); }
    // A cut_short of 0, the default, leaves the raster stream whole.
    FilterRun RunPages(const std::vector<RasterPage>& pages, size_t cut_short = 0) {
        TempFile raster(WriteRasterFile(pages, cut_short));
        return RunFilterOnFile(ppd_, "", raster.path);
    }
    std::string ppd_;
};

TEST_F(FilterFrame, WrongArgumentCountPrintsNothingAndShowsTheUsage) {
    // One less and one more than the accepted five or six arguments; the sixth is the raster file.
    for (int count : {4, 7}) {  // 5 and 8 with the program name
        std::vector<std::string> args(count, "x");
        FilterRun run = RunFilter(ppd_, args);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "ERROR: Usage: test-queue job-id user title copies options [file]\n");
    }
}

// Failures before the first page print nothing, and say why in one ERROR line.
TEST_F(FilterFrame, EarlyFailuresPrintNothingAndSayWhy) {
    // A valid raster, so that the PPD cases fail because of the PPD.
    TempFile raster(WriteRasterFile({BlackPage(8, 8)}));
    // The process id keeps test processes running at the same time from sharing the file.
    TempFile not_ppd("/tmp/zolvern-e2e-not-a-ppd-" + std::to_string(getpid()));
    std::ofstream(not_ppd.path) << "*Hello: \"world\"\n";
    // The runs take place while this array is being filled; the loop below merely compares. In the
    // last case the bytes 2a 50 50 44 of "*PPD", read as a little-endian word, give the 4450502a
    // in the message.
    struct Case {
        FilterRun run;
        std::string error;
    } cases[] = {
        {RunFilterOnFile("", "", raster.path),
         "ERROR: No PPD file: the PPD environment variable is not set\n"},
        {RunFilterOnFile(not_ppd.path, "", raster.path),
         "ERROR: Unable to open PPD file " + not_ppd.path +
             ": Missing PPD-Adobe-4.x header on line 1\n"},
        {RunFilterOnFile(ppd_, "", "/nonexistent/raster"),
         "ERROR: Unable to open raster file /nonexistent/raster: No such file or directory\n"},
        {RunFilterOnFile(ppd_, "", ppd_),  // "*PPD" is no raster sync word
         "ERROR: Unable to read the job as CUPS raster: Unknown raster format 4450502a!\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.run.status, 1) << c.error;
        EXPECT_EQ(c.run.out, "") << c.error;
        EXPECT_EQ(c.run.err, c.error);
    }
}

TEST_F(FilterFrame, StreamWithoutPagesSendsOnlyTheFramingAndFails) {
    FilterRun run = RunPages({});
    EXPECT_EQ(run.status, 1);
    // No c1 or c2 appears, as no page was begun, yet document and job are closed in order.
    EXPECT_EQ(run.out, kZeros + "\xa1\xb1\xb2\xa2");
    EXPECT_EQ(run.err, "ERROR: The raster stream holds no page\n");
}

TEST_F(FilterFrame, CopiesAreWrittenWithProgress) {
    FilterRun run = RunPages({BlackPage(16, 30, 3)});
    EXPECT_EQ(run.status, 0);
    std::string image = BlackBands(16, 30);
    // The page commands enclose the three copies once; they are not repeated for each copy.
    EXPECT_EQ(run.out, kZeros + "\xa1\xb1\xc1" + image + image + image + "\xc2\xb2\xa2");
    std::string lines;
    std::istringstream err(run.err);
    for (std::string line; std::getline(err, line);) {
        // DEBUG lines are left out of the comparison. Other lines have to match in full and in
        // order, so an unexpected message fails the test.
        if (line.rfind("DEBUG:", 0) != 0) lines += line + "\n";
    }
    std::string bytes = std::to_string(image.size());
    std::string sent = "INFO: BytesToWrite:" + bytes + " BytesWritted:" + bytes + "\n";
    // The progress is rounded down: one of three copies is 33, two are 66, three are 100.
    EXPECT_EQ(lines,
              "PAGE: 1 3\n"
              "INFO: Sending Page 1 Copies 1 of 3\n" +
                  sent +
                  "ATTR: job-media-progress=33\n"
                  "INFO: Sending Page 1 Copies 2 of 3\n" +
                  sent +
                  "ATTR: job-media-progress=66\n"
                  "INFO: Sending Page 1 Copies 3 of 3\n" +
                  sent +
                  "ATTR: job-media-progress=100\n"
                  "INFO: Finished page 1\n");
}

TEST_F(FilterFrame, ZeroCopiesPrintNothingButSucceed) {
    FilterRun run = RunPages({BlackPage(16, 30, 0)});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, kZeros + "\xa1\xb1\xc1\xc2\xb2\xa2");
    // The two lines have to be adjacent, so no copy may be announced between them. The page still
    // gets its start and end commands.
    EXPECT_NE(run.err.find("PAGE: 1 0\nINFO: Finished page 1\n"), std::string::npos);
}

// CUPS' own default limit: a header asking for 2^32 - 1 copies must not print for ever.
TEST_F(FilterFrame, CopiesAreBoundedWithANote) {
    // A page of 8 by 1 dots keeps the output small even with 9999 copies.
    FilterRun run = RunPages({BlackPage(8, 1, 4294967295u)});
    EXPECT_EQ(run.status, 0);
    std::string images;
    for (int i = 0; i < 9999; ++i) images += BlackBands(8, 1);
    // Comparing inside EXPECT_TRUE keeps a mismatch from printing both long binary strings.
    EXPECT_TRUE(run.out == kZeros + "\xa1\xb1\xc1" + images + "\xc2\xb2\xa2");
    EXPECT_NE(run.err.find("INFO: Page 1 asks for 4294967295 copies; printing 9999, the most "
                           "allowed\n"),
              std::string::npos);
    EXPECT_NE(run.err.find("PAGE: 1 9999\n"), std::string::npos);
    EXPECT_NE(run.err.find("INFO: Finished page 1\n"), std::string::npos);
}

TEST_F(FilterFrame, FailedPageEndsTheJobButNotItsClosingCommands) {
    RasterPage one_bit = BlankPage(16, 30);
    // Header and data agree with each other: 16 dots at one bit are 2 bytes a line, and 30 lines
    // make 60 bytes. The stream can be read without trouble, and the bit depth alone makes page 2
    // fail.
    one_bit.header.cupsBitsPerColor = one_bit.header.cupsBitsPerPixel = 1;
    one_bit.header.cupsBytesPerLine = 2;
    one_bit.ink.assign(60, 0);
    FilterRun run = RunPages({BlackPage(16, 30), one_bit, BlackPage(16, 30)});
    EXPECT_EQ(run.status, 1);
    // Page 2 has its start and end commands with nothing between them. Page 3 leaves no trace,
    // although it is a good page, and the document and job still end properly.
    EXPECT_EQ(run.out, kZeros + "\xa1\xb1\xc1" + BlackBands(16, 30) + "\xc2\xc1\xc2\xb2\xa2");
    EXPECT_EQ(ErrorLines(run.err), "ERROR: Page 2 needs 8 bits per pixel, got 1\n");
}

// Dithered pages are read row by row, thresholded ones whole: both notice the missing rows.
TEST_F(FilterFrame, RasterCutShortFailsThePageWithoutPrinting) {
    for (const char* settings : {"", "*ImageBinarizationAlgorithm: \"1\"\n"}) {
        // TearDown knows just the current path, so the old file has to go before ppd_ is
        // overwritten.
        unlink(ppd_.c_str());
        ppd_ = WritePpd(settings);
        FilterRun run = RunPages({BlackPage(64, 100)}, 640);
        EXPECT_EQ(run.status, 1) << settings;
        // The rows that did arrive are not printed either: nothing stands between the page
        // commands.
        EXPECT_EQ(run.out, kZeros + "\xa1\xb1\xc1\xc2\xb2\xa2") << settings;
        EXPECT_EQ(ErrorLines(run.err), "ERROR: Page 1 raster cut short\n") << settings;
    }
}

TEST_F(FilterFrame, HugePageSizeFailsCleanly) {
    // 65536 x 65537 bytes does not fit 32 bits; the page must fail, not wrap to a small size.
    RasterPage huge = BlankPage(1, 1);
    // 65536 * 65537 is 2^32 + 65536, which cut to 32 bits would leave 65536, a believable page
    // size.
    huge.header.cupsWidth = huge.header.cupsBytesPerLine = 65536;
    huge.header.cupsHeight = 65537;
    // Far less ink than the header promises. The expected message is about the size and not about
    // a raster cut short, so the size has to be checked before the pixels are read.
    huge.ink.assign(4096, 0);
    FilterRun run = RunPages({huge});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, kZeros + "\xa1\xb1\xc1\xc2\xb2\xa2");
    EXPECT_EQ(ErrorLines(run.err),
              "ERROR: Page 1 too large: 65536 x 65537 pixels, 65536 bytes per line\n");
}

TEST_F(FilterFrame, ConversionWithoutEncoderFailsAfterFirstPage) {
    unlink(ppd_.c_str());
    ppd_ = WritePpd("*ImageCmdConversionAlgorithm: \"5\"\n");
    // The second page shows that the job stops: the output holds one pair of page commands, not
    // two.
    FilterRun run = RunPages({BlackPage(16, 30), BlackPage(16, 30)});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, kZeros + "\xa1\xb1\xc1\xc2\xb2\xa2");
    EXPECT_EQ(ErrorLines(run.err),
              "ERROR: Page 1: ImageCmdConversionAlgorithm 5 has no printer commands\n");
}

TEST_F(FilterFrame, ImageIsPlacedOnThePrintableWidth) {
    // x is the column where the image begins on the 576 dots. Centred, 400 dots start at (576 -
    // 400) / 2 = 88; on the right, 500 dots start at 76, and the offset of -8 moves them to 68; on
    // the left, the offset alone gives -10.
    struct Case {
        const char* settings;
        int width, x;
    } cases[] = {
        {"*HorizontalPrintAlignment: \"1\"\n", 400, 88},
        {"*HorizontalPrintAlignment: \"2\"\n*HorizontalPrintOffset: \"-8\"\n", 500, 68},
        {"*HorizontalPrintAlignment: \"0\"\n*HorizontalPrintOffset: \"-10\"\n", 576, -10},
    };
    for (const Case& c : cases) {
        unlink(ppd_.c_str());
        ppd_ = WritePpd(std::string("*MaxPrintableWidth: \"576\"\n"
                                    "*HorizontalPrintPositionAdjustment: \"1\"\n") +
                        c.settings);
        FilterRun run = RunPages({BlackPage(c.width, 24)});
        std::vector<unsigned char> mono(72 * 24, 0);
        for (int y = 0; y < 24; ++y) {
            // Clips the image to the canvas. In the last case columns 0 to 565 are inked: ten
            // columns are lost on the left and ten stay blank on the right.
            for (int x = std::max(c.x, 0); x < std::min(c.x + c.width, 576); ++x) {
                mono[y * 72 + x / 8] |= 0x80 >> (x % 8);
            }
        }
        // The command is 8 bytes ahead of the bitmap. 24 rows fill just one band, so a single
        // command is the whole image.
        std::string image(8 + mono.size(), '\0');
        RasterDataToRasterCmd(72, 24, mono.data(), reinterpret_cast<unsigned char*>(image.data()));
        EXPECT_EQ(run.out, kZeros + "\xa1\xb1\xc1" + image + "\xc2\xb2\xa2") << c.settings;
    }
}

// Blank edge columns go before placement; without a printable width the canvas is the
// stripped image itself, whatever the position settings say.
TEST_F(FilterFrame, StrippedImageIsPlaced) {
    // Stripping both sides leaves 400 dots, centred at 88 on the 576. Stripping the left side
    // alone leaves 576 - 100 = 476 dots, which become the canvas, and the offset of 30 has no
    // effect.
    struct Case {
        const char* settings;
        int canvas_width, x;
    } cases[] = {
        {"*StripLeftPadding: \"1\"\n*StripRightPadding: \"1\"\n*MaxPrintableWidth: \"576\"\n"
         "*HorizontalPrintAlignment: \"1\"\n*ImageBinarizationAlgorithm: \"1\"\n",
         576, 88},
        {"*StripLeftPadding: \"1\"\n*HorizontalPrintOffset: \"30\"\n", 476, 0},
    };
    RasterPage page = BlankPage(576, 24);
    for (int y = 0; y < 24; ++y) {
        // Ink in columns 100 to 499 leaves 100 blank columns on the left and 76 on the right.
        for (int x = 100; x < 500; ++x) page.ink[static_cast<size_t>(y) * 576 + x] = 255;
    }
    for (const Case& c : cases) {
        unlink(ppd_.c_str());
        ppd_ = WritePpd(std::string("*HorizontalPrintPositionAdjustment: \"1\"\n") + c.settings);
        FilterRun run = RunPages({page});
        const int bytes_per_row = (c.canvas_width + 7) / 8;
        std::vector<unsigned char> mono(static_cast<size_t>(bytes_per_row) * 24, 0);
        for (int y = 0; y < 24; ++y) {
            // The 400 inked columns are the same in both cases. In the second one the 76 blank
            // columns on the right stay part of the canvas.
            for (int x = c.x; x < c.x + 400; ++x)
                mono[y * bytes_per_row + x / 8] |= 0x80 >> (x % 8);
        }
        std::string image(8 + mono.size(), '\0');
        RasterDataToRasterCmd(bytes_per_row, 24, mono.data(),
                              reinterpret_cast<unsigned char*>(image.data()));
        EXPECT_EQ(run.out, kZeros + "\xa1\xb1\xc1" + image + "\xc2\xb2\xa2") << c.settings;
    }
}

// The log as the filter writes it: the argument dump, then one line per step reached.
TEST_F(FilterFrame, LogFollowsTheJob) {
    if (!LogDirectoryCanBeReplaced()) GTEST_SKIP() << "needs root and /var/log/cups";
    TempFile raster(WriteRasterFile({BlackPage(16, 30)}));
    // The density and speed are expected in the log just as the PPD gives them, the negative speed
    // included.
    std::string jpl_ppd =
        WritePpd("*ImageCmdConversionAlgorithm: \"6\"\n*JPL.DENSITY: \"20\"\n*JPL.SPEED: \"-3\"\n");
    const std::string opened = "open raster\r\nreg signal\r\ninit with ppd\r\n";
    // The stride is in bytes: 16 dots make 2.
    const std::string job =
        "StartJob\r\nStartDoc\r\nStartPage\r\n"
        "PrintPage: monoimg_width_stride:2 monoimg_height:30\r\n";
    const std::string end = "EndPage\r\nEndDoc\r\nEndJob\r\n";
    // The cases stop at different steps: the argument count, opening the raster, reading it, then
    // the missing PPD. The last two run to the end. The raster is opened before the PPD is looked
    // at, so a missing PPD still leaves the opening steps in the log.
    struct Case {
        std::string ppd;
        std::vector<std::string> args;
        std::string after_arguments;
    } cases[] = {
        {ppd_, {"7", "u", "t", "1"}, "test-queue job-id user title copies options [file]\r\n"},
        {ppd_,
         {"7", "u", "t", "1", "", "/nonexistent/raster"},
         "open raster\r\nUnable to open raster file /nonexistent/raster\r\n"},
        {ppd_, {"7", "u", "t", "1", "", ppd_}, "open raster\r\ncupsRasterOpen Failed\r\n"},
        {"", {"7", "u", "t", "1", "", raster.path}, opened + "NULL PPD file pointer on line 0\r\n"},
        {ppd_, {"7", "u", "t", "1", "a=b", raster.path}, opened + job + end},
        {jpl_ppd,
         {"7", "u", "t", "1", "", raster.path},
         opened + job +
             "PrintPage: JPLPrintParam: hres:203 vres:203 paper_type:0 image_compression:0 "
             "density:20 speed:-3 finish_print_feed:0 finish_print_cut:0\r\n" +
             end},
    };
    for (const Case& c : cases) {
        char dir[] = "/tmp/zolvern-e2e-log-XXXXXX";
        ASSERT_NE(mkdtemp(dir), nullptr);
        // The new directory stands in for the log directory during this run, so a log holds the
        // lines of one run.
        FilterRun run = RunFilter(c.ppd, c.args, dir);
        std::string log_path = std::string(dir) + "/zolvern_log";
        std::stringstream log;
        // If no log was written, the stream stays empty and the comparison below fails.
        log << std::ifstream(log_path).rdbuf();
        // rmdir takes empty directories only, so the log goes first. Both are removed before the
        // checks, so a failed check leaves nothing behind.
        unlink(log_path.c_str());
        rmdir(dir);
        // argc counts the program name, hence the + 1, and the arguments are numbered from 1 after
        // it.
        std::string expected =
            "zolvern 1.0.0-20200520\r\nargc:" + std::to_string(c.args.size() + 1) +
            "\r\n0: test-queue\r\n";
        for (size_t i = 0; i < c.args.size(); ++i) {
            expected += std::to_string(i + 1) + ": " + c.args[i] + "\r\n";
        }
        expected += "check arguments\r\n" + c.after_arguments;
        EXPECT_NE(run.status, 126) << "log directory not replaced";
        EXPECT_EQ(log.str(), expected);
    }
    // The fixture removes ppd_ alone, so this second PPD is removed here.
    unlink(jpl_ppd.c_str());
}

// SIGTERM while the first of five copies is blocked on a full pipe: that copy completes, the
// other copies are skipped, the closing commands still follow and the job fails.
TEST_F(FilterFrame, SigtermFinishesTheCurrentCopyOnly) {
    // One copy is 72 * 2000 = 144000 bytes of image, more than the usual 65536 of a Linux pipe, so
    // the filter blocks before the first copy is out.
    TempFile raster(WriteRasterFile({BlackPage(576, 2000, 5)}));
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], 1);
        // Messages go to /dev/null, so that standard error cannot hold the filter up.
        int null = open("/dev/null", O_WRONLY);
        dup2(null, 2);
        close(out[0]);
        // Set after the fork, so the environment of the test process stays as it was.
        setenv("PPD", ppd_.c_str(), 1);
        UseScratchLogDirectory();
        execl(ZOLVERN_BINARY, "q", "1", "u", "t", "5", "", raster.path.c_str(), nullptr);
        // Reached if execl fails. _exit leaves the child without running the exit handlers it
        // inherited from the test program, and 127 then fails the status check.
        _exit(127);
    }
    // While this process held a write end, the read loop below would not see the end of the
    // output.
    close(out[1]);
    int capacity = fcntl(out[0], F_GETPIPE_SZ);
    // Waits until the pipe is full, which means that the filter is stuck in a write. After about
    // 20 seconds it goes on regardless, so a filter that hangs cannot keep the loop running.
    for (int waited = 0, queued = 0; queued < capacity && waited < 20000; waited += 10) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ioctl(out[0], FIONREAD, &queued);
    }
    kill(pid, SIGTERM);
    std::string bytes;
    char buffer[65536];
    // Emptying the pipe lets the blocked write finish. This has to come before waitpid, as the
    // filter cannot exit while its output is stuck.
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) bytes.append(buffer, n);
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    // The filter has to exit by itself; being killed by the signal would not count.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    // One image out of five, complete, with the closing commands after it.
    EXPECT_EQ(bytes, kZeros + "\xa1\xb1\xc1" + BlackBands(576, 2000) + "\xc2\xb2\xa2");
}

// SIGTERM after page 1 of a raster arriving on standard input: page 2 is not printed, the
// closing commands follow, and the job counts as done because its last page was.
TEST_F(FilterFrame, SigtermBetweenPagesStopsBeforeTheNextPage) {
    std::string one_page, two_pages;
    {
        TempFile first(WriteRasterFile({BlackPage(16, 30)}));
        TempFile both(WriteRasterFile({BlackPage(16, 30), BlackPage(16, 30)}));
        std::stringstream a, b;
        a << std::ifstream(first.path).rdbuf();
        b << std::ifstream(both.path).rdbuf();
        one_page = a.str();
        two_pages = b.str();
    }
    // The shorter stream has to be an exact prefix of the longer one. What remains after it is
    // then page 2 and nothing else, and the two parts can be sent at different times.
    ASSERT_EQ(two_pages.compare(0, one_page.size(), one_page), 0);
    int in[2];
    ASSERT_EQ(pipe(in), 0);
    std::string out_path = "/tmp/zolvern-e2e-out-XXXXXX", err_path = "/tmp/zolvern-e2e-err-XXXXXX";
    // Output and messages go to files: these cannot fill up like a pipe, and the messages can be
    // read while the filter is still running.
    int out_fd = mkstemp(out_path.data()), err_fd = mkstemp(err_path.data());
    pid_t pid = fork();
    if (pid == 0) {
        dup2(in[0], 0);
        dup2(out_fd, 1);
        dup2(err_fd, 2);
        // If the child kept this write end, its standard input would not end when the test closes
        // its own.
        close(in[1]);
        setenv("PPD", ppd_.c_str(), 1);
        UseScratchLogDirectory();
        // Five arguments and no file name, so the raster is read from standard input.
        execl(ZOLVERN_BINARY, "q", "1", "u", "t", "1", "", nullptr);
        _exit(127);
    }
    close(in[0]);
    // The write end stays open after this, so the filter waits for more data and does not take
    // page 1 for the last page.
    ASSERT_EQ(write(in[1], one_page.data(), one_page.size()),
              static_cast<ssize_t>(one_page.size()));
    // Once page 1 is finished its copies can no longer be cut short.
    for (int waited = 0; waited < 20000; waited += 10) {
        // The file is read afresh in each round, since the filter is still adding to it.
        std::stringstream err;
        err << std::ifstream(err_path).rdbuf();
        if (err.str().find("INFO: Finished page 1\n") != std::string::npos) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(pid, SIGTERM);
    std::string rest = two_pages.substr(one_page.size());
    // Page 2 is really sent, so its absence from the output shows that the filter skipped it and
    // did not just run out of input.
    ASSERT_EQ(write(in[1], rest.data(), rest.size()), static_cast<ssize_t>(rest.size()));
    close(in[1]);
    int status = 0;
    // The output file is read after the exit, when it is complete.
    waitpid(pid, &status, 0);
    std::stringstream out;
    out << std::ifstream(out_path).rdbuf();
    close(out_fd);
    close(err_fd);
    unlink(out_path.c_str());
    unlink(err_path.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    // 0 here, where a signal in the middle of the copies gives 1.
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(out.str(), kZeros + "\xa1\xb1\xc1" + BlackBands(16, 30) + "\xc2\xb2\xa2");
}

}  // namespace
