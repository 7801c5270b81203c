/*
 * Checks how printer settings and command bytes are taken from a PPD: hex text to bytes, the
 * lookup of a value among marked choices and attributes, and the sending of option codes sorted by
 * their order number. PpdOption writes the option blocks, PpdFixture marks them, and ByteBuffer
 * stands in for the output so the exact bytes can be compared. Codes are picked by an order range,
 * which is how the start and end of a job each send their own options.
 */
#include "zolvern/filter/ppd_settings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "ppd_fixture.h"
#include "zolvern/filter/job_steps.h"

namespace {

// The capacity passed is the text's length, enough because each byte uses up at least one
// character. The filler 0xEE would show in the comparison if the count were larger than the bytes
// really written.
std::string Hex(const char* text) {
    size_t length = std::strlen(text);
    std::string out(length + 1, '\xEE');
    size_t count =
        hexstr_to_bytes(text, length, reinterpret_cast<unsigned char*>(out.data()), length);
    EXPECT_LE(count, length);
    out.resize(count);
    return out;
}

TEST(HexText, ConvertsPairsAndSkipsSeparators) {
    // A hex digit takes the next character with it, whatever that is: in "1 2 3" each space goes
    // with the digit before it, giving 01 02 03. A character that is not a hex digit is skipped
    // when it comes first, as the % in "%1d5642" is.
    struct Case {
        const char* text;
        std::string bytes;
    } cases[] = {
        {"1B 40", std::string("\x1B\x40")},
        {"1b40", std::string("\x1B\x40")},
        {"1B,40\n1D", std::string("\x1B\x40\x1D")},
        {"A", std::string("\x0A")},
        {"1 2 3", std::string("\x01\x02\x03")},
        {"0x1B", std::string("\x00\x1B", 2)},  // x is eaten with the 0 before it
        {"Fg", std::string("\x0F")},           // lone digit, next character consumed with it
        {"", std::string()},
        {"zz", std::string()},
        {"%1d5642", std::string("\x1D\x56\x42")},
    };
    for (const auto& c : cases) EXPECT_EQ(Hex(c.text), c.bytes) << c.text;
}

const char* kPaperSave = "*PaperSaveTop: \"5\"\n";

TEST(PrinterData, MarkedChoiceWinsOverAttributeWhichWinsOverDefault) {
    // The three sources hold different values, so the result tells which was used: the attribute
    // says 5, the option's default 2, the job's choice 8 and the caller's fallback -1.
    std::string option = PpdOption("PaperSaveTop", "15", "2", {{"2", ""}, {"8", ""}});
    PpdFixture both(kPaperSave + option);
    ASSERT_NE(both.ppd(), nullptr);
    // The PPD's own default counts as a marked choice, so it hides the attribute even when the job
    // asks for nothing.
    EXPECT_EQ(retrivePPDPrinterDataToInt(both.ppd(), "PaperSaveTop", -1), 2);

    PpdFixture job_choice(kPaperSave + option, "PaperSaveTop=8");
    EXPECT_EQ(retrivePPDPrinterDataToInt(job_choice.ppd(), "PaperSaveTop", -1), 8);

    // A default naming no existing choice leaves the option unmarked.
    PpdFixture unmarked(kPaperSave + PpdOption("PaperSaveTop", "15", "9", {{"2", ""}}));
    EXPECT_EQ(retrivePPDOptionChoice(unmarked.ppd(), "PaperSaveTop"), nullptr);
    EXPECT_EQ(retrivePPDPrinterDataToInt(unmarked.ppd(), "PaperSaveTop", -1), 5);

    PpdFixture neither("");
    EXPECT_EQ(retrivePPDPrinterDataToInt(neither.ppd(), "PaperSaveTop", -1), -1);
}

TEST(PrinterData, TextThatIsNotANumberReadsAsZero) {
    // The fallbacks 7 and 3 apply only when nothing is found; a value that is present but not
    // numeric gives 0.
    PpdFixture ppd("*MaxPrintableWidth: \"wide\"\n" +
                   PpdOption("ImageBinarizationAlgorithm", "15", "None", {{"None", ""}}));
    EXPECT_EQ(retrivePPDAttributeValueToInt(ppd.ppd(), "MaxPrintableWidth", 7), 0);
    EXPECT_EQ(retrivePPDPrinterDataToInt(ppd.ppd(), "ImageBinarizationAlgorithm", 3), 0);
}

TEST(PrinterData, AttributeWithSpecifierIsNotTheMainValue) {
    // The line with the specifier comes first, so a lookup that took the first entry for the
    // keyword would return "99".
    PpdFixture ppd("*StartJobCmd Extra: \"99\"\n*StartJobCmd: \"1b40\"\n");
    ASSERT_NE(retrivePPDAttributeValue(ppd.ppd(), "StartJobCmd"), nullptr);
    EXPECT_STREQ(retrivePPDAttributeValue(ppd.ppd(), "StartJobCmd"), "1b40");
}

std::string Bytes(const ByteBuffer& buffer) {
    return std::string(reinterpret_cast<const char*>(buffer.data()), buffer.size());
}

// Both ends of the range count as inside.
std::string OptionsIn(ppd_file_t* ppd, float lo, float hi) {
    ByteBuffer out;
    EXPECT_TRUE(translatePPDOptions(ppd, lo, hi, out));
    return Bytes(out);
}

// The trace lines a step writes, in order.
class TraceLog : public JobLog {
public:
    void Trace(const char* line) override { lines += line; }
    void Say(LogLevel, const char*) override {}
    std::string lines;
};

// The blocks are deliberately out of order. 20.995 lies between the range that ends at 20.99 and
// the one that starts at 21, 26 lies beyond the last range, and nan compares false with any bound,
// so those three codes are never sent. Empty is in range, but its default choice has no code.
std::string OrderedOptions() {
    return PpdOption("Late", "20.5", "On", {{"On", "02"}}) +
           PpdOption("Early", "20.1", "On", {{"On", "01"}}) +
           PpdOption("Between", "20.995", "On", {{"On", "ff"}}) +
           PpdOption("Never", "26", "On", {{"On", "fe"}}) +
           PpdOption("NotANumber", "nan", "On", {{"On", "fc"}}) +
           PpdOption("Empty", "20.3", "Off", {{"Off", ""}, {"On", "fd"}}) +
           PpdOption("Doc", "21", "On", {{"On", "03"}}) +
           PpdOption("PageEnd", "23.99", "On", {{"On", "04"}});
}

TEST(OptionCommands, SentInOrderWithinInclusiveRanges) {
    PpdFixture ppd(OrderedOptions());
    // Early and Late are counted; Empty is left out because the marked choice has no code.
    EXPECT_EQ(countOfPPDOptionWithCode(ppd.ppd(), 20.0f, 20.99f), 2);
    EXPECT_EQ(OptionsIn(ppd.ppd(), 20.0f, 20.99f), "\x01\x02");
    EXPECT_EQ(OptionsIn(ppd.ppd(), 21.0f, 21.99f), "\x03");
    EXPECT_EQ(OptionsIn(ppd.ppd(), 23.0f, 23.99f), "\x04");
    EXPECT_EQ(OptionsIn(ppd.ppd(), 25.0f, 25.99f), "");
}

TEST(OptionCommands, JobChoiceWithCodeIsCounted) {
    PpdFixture ppd(OrderedOptions(), "Empty=On");
    // With a code chosen, Empty at 20.3 goes out between Early at 20.1 and Late at 20.5.
    EXPECT_EQ(OptionsIn(ppd.ppd(), 20.0f, 20.99f), "\x01\xfd\x02");
}

// cupstestppd refuses such a file, but an administrator can still install it. libcups
// resolves the keyword to its first option, so only that one is ever marked and sent.
TEST(OptionCommands, KeywordInTwoGroupsEndsTheWalkAndSendsOnce) {
    const std::string twice = PpdOption("Twice", "20.5", "On", {{"On", "07"}});
    PpdFixture ppd("*OpenGroup: One\n" + twice + "*CloseGroup: One\n*OpenGroup: Two\n" + twice +
                   "*CloseGroup: Two\n" + PpdOption("Other", "20.2", "On", {{"On", "01"}}));
    ASSERT_NE(ppd.ppd(), nullptr);
    // Twice counts once and Other once, although the PPD holds three blocks.
    EXPECT_EQ(countOfPPDOptionWithCode(ppd.ppd(), 20.0f, 20.99f), 2);
    EXPECT_EQ(OptionsIn(ppd.ppd(), 20.0f, 20.99f), "\x01\x07");
    PpdFixture chosen(
        "*OpenGroup: One\n" + PpdOption("Twice", "22", "Off", {{"Off", ""}, {"On", "08"}}) +
            "*CloseGroup: One\n*OpenGroup: Two\n" +
            PpdOption("Twice", "22", "Off", {{"Off", ""}, {"On", "09"}}) + "*CloseGroup: Two\n",
        "Twice=On");
    // The code is 08 from the first group, not 09 from the second.
    EXPECT_EQ(OptionsIn(chosen.ppd(), 22.0f, 22.99f), "\x08");
}

TEST(OptionCommands, EqualOrdersFollowTheExchangeRule) {
    // The first entry is compared with each later one and swapped when larger: 5.0 and 5.0 stay,
    // then 5.0 and 3.0 change places, which carries "first" behind "second". A stable sort would
    // keep those two as they were and so change the bytes a printer receives for equal orders.
    OrderedCommand cmds[] = {{5.0f, "first"}, {5.0f, "second"}, {3.0f, "third"}};
    bubble_sort_cmds(cmds, 3);
    EXPECT_STREQ(cmds[0].code, "third");
    EXPECT_STREQ(cmds[1].code, "second");
    EXPECT_STREQ(cmds[2].code, "first");
}

TEST(OptionCommands, StopAtFirstRefusedWrite) {
    // Room for a single byte: 01 fits, 02 is refused, and 03 must not be tried.
    ByteBuffer one_byte(1);
    OrderedCommand cmds[] = {{20.0f, "01"}, {20.5f, "02"}, {20.6f, "03"}};
    EXPECT_FALSE(sendOrderCmds(cmds, 3, one_byte));
    EXPECT_EQ(Bytes(one_byte), "\x01");
    EXPECT_FALSE(sendHexCmd("1b", one_byte));
    // An empty command writes nothing, so it succeeds even when the buffer is full.
    EXPECT_TRUE(sendHexCmd("", one_byte));
    // The filter's standard output: a stream that takes nothing refuses.
    FILE* full = std::fopen("/dev/full", "w");
    ASSERT_NE(full, nullptr);
    // Without buffering the write reaches the device at once; otherwise the error would show only
    // at a later flush.
    setvbuf(full, nullptr, _IONBF, 0);
    FileSink sink(full);
    EXPECT_FALSE(sendHexCmd("1b", sink));
    std::fclose(full);
}

TEST(JobSteps, StartJobSendsZerosThenAttributeThenOptions) {
    // The start sends 64 zero bytes, the attribute's 1B 40, then the options from 20.0 to 20.99 in
    // order. At the end the attribute is empty and no option falls into the end's range, so
    // nothing is sent, yet the trace line is still written.
    PpdFixture ppd("*StartJobCmd: \"1b 40\"\n*EndJobCmd: \"\"\n" + OrderedOptions());
    ByteBuffer start, end;
    TraceLog log;
    StartJob(ppd.ppd(), start, log);
    EXPECT_EQ(Bytes(start), std::string(64, '\0') + "\x1B\x40\x01\x02");
    EndJob(ppd.ppd(), end, log);
    EXPECT_EQ(Bytes(end), "");
    EXPECT_EQ(log.lines, "StartJob\r\nEndJob\r\n");
}

TEST(PpdSettings, ResolutionChoicesInDotsPerInch) {
    // One number serves both axes and "203x406dpi" sets them apart. Choices in dots per centimetre
    // are refused, not converted, and so is a unit with no number before it.
    struct Case {
        const char* choice;
        bool taken;
        unsigned x, y;
    } cases[] = {{"203dpi", true, 203, 203}, {"203x406dpi", true, 203, 406},
                 {"80dpcm", false, 0, 0},    {"203x203dpcm", false, 0, 0},
                 {"dpi", false, 0, 0},       {"", false, 0, 0}};
    for (const Case& c : cases) {
        unsigned x = 0, y = 0;
        EXPECT_EQ(ResolutionChoiceDpi(c.choice, &x, &y), c.taken) << c.choice;
        // The outputs are looked at only after a true answer.
        if (c.taken) {
            EXPECT_EQ(x, c.x) << c.choice;
            EXPECT_EQ(y, c.y) << c.choice;
        }
    }
}

}  // namespace
