// The console front end's command line: port descriptions, hex payloads and the command tree.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>

#include "velkar/cli/cli_args.h"
#include "velkar/cli/cli_receiver.h"
#include "velkar/cli/cli_suggest.h"
#include "velkar/cli/cli_texts.h"
#include "velkar/cli/cli_tree.h"
#include "velkar/cli/page_commands.h"
#include "velkar/cli/port_listing.h"
#include "velkar/shell/lang_table.h"

namespace {

// Sets CurrentLanguage for one block and restores it at the end, also when an ASSERT returns
// early. The default initializer of saved runs before the constructor body, so it reads the former
// language before the body overwrites it.
struct LanguageScope {
    explicit LanguageScope(int32_t language) { CurrentLanguage = language; }
    ~LanguageScope() { CurrentLanguage = saved; }
    int32_t saved = CurrentLanguage;
};

// The first colon ends the kind, and the kind decides what later colons mean. tcp and com split
// off a number: com:COM3:921600:even gives COM3, 921600 and parity 2. usb and queue keep the rest
// whole, so queue:shop:front names the queue shop:front. A missing number becomes 9100 for tcp and
// 19200 for com.
TEST(CliPortArgument, FillsTheRecordOfEachKind) {
    struct Case {
        const char* text;
        int32_t kind;
        std::u16string name;
        int32_t number;  // TCP port or baud rate
        int32_t parity;
    };
    const Case cases[] = {
        {"tcp:192.168.1.50", ETH, u"192.168.1.50", 9100, 0},
        {"tcp:printer.local:9101", ETH, u"printer.local", 9101, 0},
        {"com:/dev/ttyUSB0", COM, u"/dev/ttyUSB0", 19200, 0},
        {"com:COM3:115200", COM, u"COM3", 115200, 0},
        {"com:COM3:921600:even", COM, u"COM3", 921600, 2},
        {"com:COM3:9600:odd", COM, u"COM3", 9600, 1},
        {"usb:VID:0x04B8,PID:0x0202", USB, u"VID:0x04B8,PID:0x0202", 0, 0},
        {"usb:/dev/usb/lp0", USB, u"/dev/usb/lp0", 0, 0},
        {"lpt:/dev/lp0", LPT, u"/dev/lp0", 0, 0},
        {"queue:K\u00fcche", DRIVER, u"K\u00fcche", 0, 0},
        {"queue:shop:front", DRIVER, u"shop:front", 0, 0},
    };
    for (const Case& c : cases) {
        PortRecord port;
        std::string error;
        ASSERT_TRUE(ParsePortArgument(c.text, &port, &error)) << c.text << ": " << error;
        EXPECT_EQ(port.kind, c.kind) << c.text;
        const std::u16string& name = c.kind == ETH   ? port.hostAddress
                                     : c.kind == COM ? port.comName
                                     : c.kind == USB ? port.usbName
                                     : c.kind == LPT ? port.lptName
                                                     : port.queueName;
        EXPECT_TRUE(name == c.name) << c.text;
        // Kinds without a number compare 0 with the table's 0. Parity is compared for each row, so
        // a kind that has none must leave it at 0.
        EXPECT_EQ(c.kind == ETH   ? port.tcpPort
                  : c.kind == COM ? port.baudRate
                                  : 0,
                  c.number)
            << c.text;
        EXPECT_EQ(port.parity, c.parity) << c.text;
    }
}

// The rows sit just outside what is accepted: 0 and 65536 beside the TCP ports 1 to 65535, a speed
// not on offer (12345), an empty field after a colon, and an address with no kind in front. Each
// refusal must also leave a reason in error.
TEST(CliPortArgument, RefusesWhatNoPortCanUse) {
    for (const char* text : {"", "tcp:", "tcp::9100", "tcp:host:0", "tcp:host:65536",
                             "tcp:host:91x", "com:", "com:COM1:12345", "com:COM1:",
                             "com:COM1:19200:mark", "usb:", "lpt:", "queue:", "192.168.1.5"}) {
        PortRecord port;
        std::string error;
        EXPECT_FALSE(ParsePortArgument(text, &port, &error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

// Builds the expected record without the parser, so that a mistake in ParsePortArgument cannot
// show up on both sides of a comparison. number is the TCP port for ETH and the baud rate for COM;
// the other kinds ignore it.
PortRecord Record(int32_t kind, std::u16string name, int32_t number = 0, int32_t parity = 0) {
    PortRecord r;
    r.kind = kind;
    switch (kind) {
        case ETH:
            r.hostAddress = name;
            r.tcpPort = number;
            break;
        case COM:
            r.comName = name;
            r.baudRate = number;
            // Set to 8 although the com arguments have no field for it; the other kinds leave the
            // member as PortRecord sets it up.
            r.serialWord1 = 8;
            r.parity = parity;
            break;
        case USB:
            r.usbName = name;
            break;
        case LPT:
            r.lptName = name;
            break;
        default:
            r.queueName = name;
            break;
    }
    return r;
}

// The ports command prints port arguments that --port reads back as the same record.
TEST(CliPortArgument, FormattedArgumentsReadBackAsTheirRecord) {
    struct Case {
        const char* argument;
        PortRecord port;
    } cases[] = {
        {"tcp:10.0.0.41", Record(ETH, u"10.0.0.41", 9100)},
        {"tcp:printer.local:9101", Record(ETH, u"printer.local", 9101)},
        {"com:/dev/ttyUSB0", Record(COM, u"/dev/ttyUSB0", 19200)},
        {"com:COM3:115200", Record(COM, u"COM3", 115200)},
        {"com:/dev/ttyS0:19200:even", Record(COM, u"/dev/ttyS0", 19200, 2)},
        {"usb:VID:0x0FE6,PID:0x811E,MI:01", Record(USB, u"VID:0x0FE6,PID:0x811E,MI:01")},
        {"lpt:/dev/lp0", Record(LPT, u"/dev/lp0")},
        {"queue:K\u00fcche", Record(DRIVER, u"K\u00fcche")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatPortArgument(c.port), c.argument);
        PortRecord read;
        std::string error;
        ASSERT_TRUE(ParsePortArgument(FormatPortArgument(c.port), &read, &error))
            << c.argument << error;
        EXPECT_EQ(read, c.port) << c.argument;
    }
    // A colon ends a host or serial device name: such names have no port argument.
    EXPECT_EQ(FormatPortArgument(Record(ETH, u"::1", 9100)), "");
    EXPECT_EQ(FormatPortArgument(Record(COM, u"/dev/serial/by-path/pci-0:1", 19200)), "");
    // A default-made record names no port and gets the same empty answer. A caller has to treat
    // that as no argument, since ParsePortArgument refuses an empty text.
    EXPECT_EQ(FormatPortArgument(PortRecord{}), "");
}

// The first row has no USB ID. The padded form then ends the line after the device without
// trailing blanks, while the tab form keeps the last tab, so a script finds four fields in each
// line.
TEST(CliPortListing, ColumnsForPeopleAndTabsForScripts) {
    const std::vector<PortListing> ports = {
        {"queue", "queue:Kitchen", "socket://10.0.0.41:9100", ""},
        {"serial", "com:/dev/ttyUSB0", "/dev/ttyUSB0", "VID:0x0403,PID:0x6001"},
        {"usb", "usb:VID:0x0FE6,PID:0x811E", "/dev/usb/lp0", "VID:0x0FE6,PID:0x811E"},
    };
    // Prints into an unnamed temporary file and reads it back; rewind is needed because writing
    // leaves the position at the end. c is an int so that EOF stays distinct from the byte 0xFF.
    const auto printed = [&](bool porcelain) {
        std::FILE* f = std::tmpfile();
        PrintPortListing(ports, porcelain, f);
        std::rewind(f);
        std::string text;
        for (int c; (c = std::fgetc(f)) != EOF;) text.push_back(static_cast<char>(c));
        std::fclose(f);
        return text;
    };
    EXPECT_EQ(
        printed(false),
        "KIND    PORT                       DEVICE                   USB ID\n"
        "queue   queue:Kitchen              socket://10.0.0.41:9100\n"
        "serial  com:/dev/ttyUSB0           /dev/ttyUSB0             VID:0x0403,PID:0x6001\n"
        "usb     usb:VID:0x0FE6,PID:0x811E  /dev/usb/lp0             VID:0x0FE6,PID:0x811E\n");
    // In Chinese the heading and kinds are translated, and columns count a CJK character as two
    // cells.
    const int32_t language = CurrentLanguage;
    // The kind column takes its width from the USB printer entry: 4 ASCII cells and 3 characters
    // of two cells make 10, and two blanks make 12. The four characters for a print queue fill 8
    // cells and get 4 blanks, though they are 12 bytes long.
    CurrentLanguage = LANG_CHINESE;
    const auto pad = [](size_t n) { return std::string(n, ' '); };
    EXPECT_EQ(printed(false),
              "\u7c7b\u578b" + pad(8) + "\u7aef\u53e3" + pad(23) + "\u8bbe\u5907" + pad(21) +
                  "USB \u6807\u8bc6\n"  // 类型 端口 设备 USB 标识
                  "\u6253\u5370\u961f\u5217" +
                  pad(4) + "queue:Kitchen" + pad(14) +
                  "socket://10.0.0.41:9100\n"  // 打印队列
                  "\u4e32\u53e3" +
                  pad(8) + "com:/dev/ttyUSB0" + pad(11) + "/dev/ttyUSB0" + pad(13) +
                  "VID:0x0403,PID:0x6001\n"  // 串口
                  "USB \u6253\u5370\u673a" +
                  pad(2) + "usb:VID:0x0FE6,PID:0x811E" + pad(2) + "/dev/usb/lp0" + pad(13) +
                  "VID:0x0FE6,PID:0x811E\n");  // USB 打印机
    // Scripts get the same keywords in every language.
    EXPECT_EQ(printed(true),
              "queue\tqueue:Kitchen\tsocket://10.0.0.41:9100\t\n"
              "serial\tcom:/dev/ttyUSB0\t/dev/ttyUSB0\tVID:0x0403,PID:0x6001\n"
              "usb\tusb:VID:0x0FE6,PID:0x811E\t/dev/usb/lp0\tVID:0x0FE6,PID:0x811E\n");
    // Restored by hand, so the checks since the switch must not return early: EXPECT carries on
    // after a failure, while an ASSERT would leave Chinese set for later tests in this process.
    CurrentLanguage = language;
}

// A space, colon or comma may stand between two bytes, but the two digits of a byte must be
// adjacent: 1f7 has a digit left over and 1 f splits a byte. A 0x prefix or a dash is refused.
TEST(CliHex, ReadsBytePairsWithSeparatorsBetweenBytesOnly) {
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(ParseHexBytes("1f73 0A:ff,00", &bytes));
    EXPECT_EQ(bytes, (std::vector<uint8_t>{0x1F, 0x73, 0x0A, 0xFF, 0x00}));
    // bytes still holds the five from above, so the empty result also shows that the parser
    // replaces old contents instead of adding to them.
    ASSERT_TRUE(ParseHexBytes("", &bytes));
    EXPECT_TRUE(bytes.empty());
    for (const char* bad : {"1", "1f7", "1 f", "0x1f", "zz", "1f-73"})
        EXPECT_FALSE(ParseHexBytes(bad, &bytes)) << bad;
}

// True when the command is to be carried out. Help and version answers (Done) count as false just
// as usage errors do, and the message is dropped.
bool Parses(std::vector<std::string> args, CliOptions* options) {
    return ParseCliArguments(args, options).status == CliParseStatus::Run;
}

TEST(CliCommandLine, TakesOptionsInEitherFormAndPlace) {
    CliOptions o;
    ASSERT_TRUE(Parses({"config", "--port=tcp:10.0.0.2", "1f73", "--language", "zh"}, &o));
    EXPECT_EQ(o.command, CliCommand::Config);
    EXPECT_EQ(o.language, LANG_CHINESE);
    EXPECT_EQ(o.port.kind, ETH);
    EXPECT_EQ(o.payload, (std::vector<uint8_t>{0x1F, 0x73}));

    CliOptions c;
    ASSERT_TRUE(Parses({"--port", "tcp:h", "config", "1f", "73", "01"}, &c));
    EXPECT_EQ(c.payload, (std::vector<uint8_t>{0x1F, 0x73, 0x01}));

    CliOptions l;
    // After -- a word is a file name even when it begins with dashes, so --b.bmp is not looked up
    // as an option.
    ASSERT_TRUE(Parses({"--port", "lpt:/dev/lp0", "logo-download", "--", "a.bmp", "--b.bmp"}, &l));
    EXPECT_EQ(l.language, LANG_ENGLISH);
    EXPECT_EQ(l.files, (std::vector<std::string>{"a.bmp", "--b.bmp"}));

    CliOptions s;
    ASSERT_TRUE(Parses({"search"}, &s));
    EXPECT_FALSE(s.hasPort);

    CliOptions ports;
    ASSERT_TRUE(Parses({"ports", "--porcelain"}, &ports));
    EXPECT_EQ(ports.command, CliCommand::Ports);
    EXPECT_TRUE(ports.porcelain);
    EXPECT_FALSE(ports.hasPort);

    CliOptions p;
    ASSERT_TRUE(Parses({"--port", "usb:/dev/usb/lp0", "logo-print", "255"}, &p));
    EXPECT_EQ(p.logoNumber, 255);
    // The word all is stored as 0. That value is free because logo numbers run from 1 to 255 and a
    // typed 0 is refused. Parsing into the same p shows that the earlier 255 is overwritten.
    ASSERT_TRUE(Parses({"--port", "usb:/dev/usb/lp0", "logo-print", "all"}, &p));
    EXPECT_EQ(p.logoNumber, 0);
}

// The hint leads to the help of the command on the line if one was recognized, wherever the error
// lies, and to the general help otherwise: --verbose search points to velkar-cli search --help,
// while a lone --port or the unknown word print points to velkar-cli --help. The message stays on
// one line because the program prints the hint on a line of its own after it.
TEST(CliCommandLine, RefusesUsageErrorsWithOneLineAndTheHelpToTry) {
    struct Case {
        std::vector<std::string> args;
        const char* hint;
    };
    // The long config row has 131070 hex digits, which make 65535 well-formed bytes, so it is
    // refused for its length and not for its digits.
    const Case cases[] = {
        {{}, "velkar-cli --help"},
        {{"check"}, "velkar-cli check --help"},  // no port
        {{"--port", "tcp:h", "print"}, "velkar-cli --help"},
        {{"--port", "tcp:h", "check", "extra"}, "velkar-cli check --help"},
        {{"--port", "tcp:h", "send"}, "velkar-cli send --help"},
        {{"--port", "tcp:h", "send", "a", "b"}, "velkar-cli send --help"},
        {{"--port", "tcp:h", "firmware"}, "velkar-cli firmware --help"},
        {{"--port", "tcp:h", "logo-download"}, "velkar-cli logo-download --help"},
        {{"--port", "tcp:h", "config"}, "velkar-cli config --help"},
        {{"--port", "tcp:h", "config", "1f7"}, "velkar-cli config --help"},
        {{"--port", "tcp:h", "config", std::string(2 * 65535, 'a')}, "velkar-cli config --help"},
        {{"--port", "tcp:h", "logo-print", "0"}, "velkar-cli logo-print --help"},
        {{"--port", "tcp:h", "logo-print", "256"}, "velkar-cli logo-print --help"},
        {{"--port", "tcp:h", "search", "x"}, "velkar-cli search --help"},
        {{"--dry-run", "ports"}, "velkar-cli ports --help"},
        {{"--port", "queue:", "check"}, "velkar-cli check --help"},
        {{"--port", "com:COM1:12345", "check"}, "velkar-cli check --help"},
        {{"--language", "fr", "search"}, "velkar-cli search --help"},
        {{"--port"}, "velkar-cli --help"},
        {{"--verbose", "search"}, "velkar-cli search --help"},
    };
    for (const Case& c : cases) {
        CliOptions o;
        const CliParseResult r = ParseCliArguments(c.args, &o);
        EXPECT_EQ(r.status, CliParseStatus::UsageError) << ::testing::PrintToString(c.args);
        EXPECT_FALSE(r.text.empty());
        EXPECT_EQ(r.text.find('\n'), std::string::npos) << r.text;
        EXPECT_EQ(r.hint, c.hint) << ::testing::PrintToString(c.args);
    }
}

// What was mistyped, with the likely meant name, and unexpected words in the order typed.
TEST(CliCommandLine, UsageErrorsNameWhatWasMistypedInTheOrderTyped) {
    struct Case {
        std::vector<std::string> args;
        const char* text;
    };
    // A row without a suggestion, such as selftest, must end after the quoted word. Options are
    // named without their value, so --buzer=true and --buzer true give the same text. --quiet is a
    // known option and does not appear between the unexpected words 3 and extra.
    const Case cases[] = {
        {{}, "no command given (velkar-cli --help lists the commands)"},
        {{"--dry-run"}, "no command given (velkar-cli --help lists the commands)"},
        {{"--port", "tcp:h", "basicc"}, "unknown command 'basicc'; did you mean basic?"},
        {{"--timeout", "3", "chekc"}, "unknown command 'chekc'; did you mean check?"},
        {{"--port", "tcp:h", "selftest"}, "unknown command 'selftest'"},
        {{"--port", "tcp:h", "basic", "--buzer", "true"},
         "basic: unknown option --buzer; did you mean --buzzer?"},
        {{"--port", "tcp:h", "basic", "--buzer=true"},
         "basic: unknown option --buzer; did you mean --buzzer?"},
        {{"--prot", "tcp:h", "check"}, "check: unknown option --prot; did you mean --port?"},
        {{"search", "--porcelan"}, "search: unknown option --porcelan; did you mean --porcelain?"},
        {{"--port", "tcp:h", "check", "3", "--quiet", "extra"},
         "check: not expected here: 3 extra"},
        {{"--port", "tcp:h", "check", "--", "--x"}, "check: not expected here: --x"},
        {{"help", "basc"}, "unknown command 'basc'; did you mean basic?"},
    };
    for (const Case& c : cases) {
        CliOptions o;
        const CliParseResult r = ParseCliArguments(c.args, &o);
        EXPECT_EQ(r.status, CliParseStatus::UsageError) << ::testing::PrintToString(c.args);
        EXPECT_EQ(r.text, c.text) << ::testing::PrintToString(c.args);
    }
    LanguageScope zh(LANG_CHINESE);
    CliOptions o;
    // 未知命令 ... 您是否指
    EXPECT_EQ(ParseCliArguments({"basicc"}, &o).text,
              "\u672a\u77e5\u547d\u4ee4 'basicc'\uff1b\u60a8\u662f\u5426\u6307 basic\uff1f");
}

// The updating line is blanked over by screen cells: 字 is three bytes and two cells.
TEST(CliProgressLine, ALongerLineIsBlankedOverByItsWidthOnScreen) {
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    {
        CliReceiver receiver(file);
        receiver.ShowProgress("50% \u5b57\u5b57");  // 8 cells, 10 bytes
        // 60% fills 3 of the 8 cells shown before, so 5 blanks follow it; counting bytes would
        // give 7. The text is then written once more after a carriage return so that the cursor
        // rests right behind it, and ClearProgress has just 3 cells to blank.
        receiver.ShowProgress("60%");
        receiver.ClearProgress();
    }
    std::rewind(file);
    std::string written;
    for (int c; (c = std::fgetc(file)) != EOF;) written.push_back(static_cast<char>(c));
    std::fclose(file);
    EXPECT_EQ(written, "\r50% \u5b57\u5b57\r60%     \r60%\r   \r");
}

// Swapped neighbours, one letter missing, extra or wrong, and a difference in case still find the
// name. The shortest word gets no such room: nte finds net, but ne, one letter short of it, gives
// nothing. A prefix is not completed either: cut does not bring up cutter.
TEST(CliSuggest, OnlyANameCloseEnoughAndUnambiguousIsSuggested) {
    const std::vector<std::string> names = {"basic", "bluetooth", "check",  "cutter", "net",
                                            "wifi",  "--buzzer",  "--baud", "--port"};
    const std::pair<const char*, const char*> cases[] = {
        {"basicc", "basic"},
        {"bsaic", "basic"},
        {"BASIC", "basic"},
        {"blutooth", "bluetooth"},
        {"bleutoth", "bluetooth"},
        {"cehck", "check"},
        {"nte", "net"},
        {"ne", ""},
        {"wify", "wifi"},
        {"wxyz", ""},
        {"--buzer", "--buzzer"},
        {"--prot", "--port"},
        {"--bud", "--baud"},
        {"--x", ""},
        {"cut", ""},
        {"setting", ""},
    };
    for (const auto& [typed, expected] : cases)
        EXPECT_EQ(ClosestName(typed, names), expected) << typed;
    // Two names as close: neither is suggested.
    EXPECT_EQ(ClosestName("cat", {"cap", "car"}), "");
    // The first list holds the leftover words in any order, the second the command line as typed.
    // The result has the leftovers in the order of the second; basic is no leftover and stays out.
    EXPECT_EQ(InTypedOrder({"true", "--buzer"}, {"basic", "--buzer", "true"}),
              (std::vector<std::string>{"--buzer", "true"}));
}

TEST(CliCommandLine, HelpAndVersionAreAnswersNotErrors) {
    // help [COMMAND] and -V give what --help and --version give.
    const std::pair<std::vector<std::string>, std::vector<std::string>> same[] = {
        {{"help"}, {"--help"}},
        {{"help", "basic"}, {"basic", "--help"}},
        {{"--language", "zh", "help", "send"}, {"send", "--help"}},
        {{"-V"}, {"--version"}},
    };
    for (const auto& [args, other] : same) {
        CliOptions o;
        const CliParseResult a = ParseCliArguments(args, &o);
        const CliParseResult b = ParseCliArguments(other, &o);
        EXPECT_EQ(a.status, CliParseStatus::Done) << ::testing::PrintToString(args);
        EXPECT_EQ(a.text, b.text) << ::testing::PrintToString(args);
    }

    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"--help"}, {"-h"}, {"send", "--help"}, {"--version"}}) {
        CliOptions o;
        const CliParseResult r = ParseCliArguments(args, &o);
        EXPECT_EQ(r.status, CliParseStatus::Done) << ::testing::PrintToString(args);
        EXPECT_FALSE(r.text.empty());
    }
    CliOptions o;
    EXPECT_NE(ParseCliArguments({"send", "--help"}, &o).text.find("send"), std::string::npos);
    EXPECT_EQ(ParseCliArguments({"--version"}, &o).text.rfind("velkar-cli ", 0), 0u);
}

// Works in two passes. The first looks up the texts of the page tables in the translation table.
// The second reads the descriptions of the finished command tree in both languages, which also
// catches a text that has a translation but is put into the tree without it.
TEST(CliHelp, EveryHelpTextHasItsChinese) {
    std::set<std::string> translated;
    for (const TextPair& pair : CliTextPairs()) {
        EXPECT_TRUE(translated.insert(pair.english).second) << "twice: " << pair.english;
        EXPECT_STRNE(pair.english, pair.chinese);
    }
    for (const PageCommand& page : PageCommands()) {
        EXPECT_TRUE(translated.count(page.help)) << page.name << ": " << page.help;
        for (const PageAction& action : page.buttons) {
            EXPECT_TRUE(translated.count(action.help)) << page.name << ": " << action.help;
            for (const PageField& field : action.fields)
                EXPECT_TRUE(translated.count(field.help)) << page.name << ": " << field.help;
        }
    }
    // The tree's descriptions are those texts joined to others: each one changes, and no
    // English phrase of the table is left in the Chinese.
    std::vector<std::string> english, chinese;
    {
        // CliTreeDescriptions has no language parameter and goes by CurrentLanguage, so each walk
        // sits in a block with a scope of its own.
        LanguageScope en(LANG_ENGLISH);
        english = CliTreeDescriptions();
    }
    {
        LanguageScope zh(LANG_CHINESE);
        chinese = CliTreeDescriptions();
    }
    ASSERT_EQ(english.size(), chinese.size());
    for (const PageCommand& page : PageCommands()) {  // the walk reached the commands
        EXPECT_NE(std::find(english.begin(), english.end(), page.help), english.end()) << page.name;
    }
    for (size_t i = 0; i < english.size(); ++i) {
        EXPECT_NE(english[i], chinese[i]) << english[i];
        for (const TextPair& pair : CliHelpTextPairs()) {
            // Phrases without a blank are passed over: a single word may be something the user
            // types, such as a command name, and rightly stands in the Chinese as it is.
            if (std::strchr(pair.english, ' ')) {
                EXPECT_EQ(chinese[i].find(pair.english), std::string::npos)
                    << chinese[i] << "\n  holds: " << pair.english;
            }
        }
    }
}

TEST(CliHelp, TheHelpIsChineseAndTheWordsTypedStayAsTheyAre) {
    LanguageScope zh(LANG_CHINESE);
    CliOptions o;
    const CliParseResult r = ParseCliArguments({"--language", "zh", "basic", "--help"}, &o);
    ASSERT_EQ(r.status, CliParseStatus::Done);
    // Each entry begins and ends with a newline, so it must match a whole line of the help. The
    // descriptions start at the same cell: two blanks, --parity, a blank, four cells of
    // placeholder and =none make 20, and 10 blanks bring them to 30.
    const char* const lines[] = {
        "\n\u7528\u6cd5: velkar-cli basic [\u9009\u9879]\n",  // 用法 ... [选项]
        "\n\u9009\u9879:\n",                                  // 选项:
        // 显示此帮助信息并退出
        "\n  -h,--help                   \u663e\u793a\u6b64\u5e2e\u52a9\u4fe1\u606f\u5e76"
        "\u9000\u51fa\n",
        // A translated placeholder keeps the column: 文本 takes four cells.
        "\n  --parity \u6587\u672c=none          \u4e32\u53e3\u6821\u9a8c: none, odd, even\n",
        "\n  --buzzer \u6587\u672c=true          \u4f7f\u7528\u8702\u9e23\u5668\n",  // 使用蜂鸣器
    };
    for (const char* line : lines) EXPECT_NE(r.text.find(line), std::string::npos) << line;
    // The usage errors velkar-cli writes itself follow the language.
    const CliParseResult bad = ParseCliArguments({"wifi", "--airkiss", "maybe"}, &o);
    EXPECT_NE(bad.text.find("--airkiss: \u4e0d\u662f on \u6216 off: maybe"), std::string::npos)
        << bad.text;  // 不是 on 或 off
}

}  // namespace
