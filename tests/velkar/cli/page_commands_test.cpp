// The settings pages as commands: each command line gives exactly the jobs the page's
// builders give for the same values, and the choice names stay unambiguous.
#include <gtest/gtest.h>

#include <functional>

#include "velkar/cli/cli_run.h"
#include "velkar/cli/cli_tree.h"
#include "velkar/cli/page_commands.h"
#include "velkar/cli/profile.h"
#include "velkar/pages/flash.h"
#include "velkar/system/mac_address.h"

namespace {

using Args = std::vector<std::string>;

// Prepends --dry-run, parses the line as ParseCliArguments would get it from a user, and builds
// the jobs from the resulting options. Takes args by value so the insertion does not touch the
// caller's case.
CliJobs JobsOf(Args args) {
    // Goes to the front, ahead of the page name, because what follows the name is read as that
    // page's own options. A case may itself begin with general options such as --port or
    // --language.
    args.insert(args.begin(), "--dry-run");
    CliOptions options;
    const CliParseResult parsed = ParseCliArguments(args, &options);
    // EXPECT rather than ASSERT, since a fatal assertion can't be used in a function that returns
    // a value. After a failed parse the jobs are still built from whatever options holds, so read
    // this failure first.
    EXPECT_EQ(parsed.status, CliParseStatus::Run) << parsed.text;
    return BuildCliJobs(options);
}

// Concatenates the builders' jobs in argument order, so the order of the calls inside the braces
// is the order in which the command is expected to send them.
PageResult Joined(std::vector<PageResult> results) {
    PageResult all;
    for (PageResult& r : results) {
        // The first refusal is handed back as it stands and the jobs gathered before it are
        // dropped: a refused part refuses the whole.
        if (r.Refused()) return r;
        for (ByteVec& job : r.jobs) all.jobs.push_back(std::move(job));
    }
    return all;
}

struct Case {
    Args args;
    // Held as a function so the expected bytes are built when the loop reaches the case, not while
    // the table is set up.
    std::function<PageResult()> expected;
};

// Each case pairs a command line with direct calls of the page's builders. Many lines give their
// options in a scrambled order while the expected builders stay in page order, so the cases also
// pin that the typing order does not decide the sending order.
TEST(CliPageCommands, EachCommandSendsWhatItsPageBuildsForTheSameValues) {
    const Case cases[] = {
        {{"basic", "--defaults"}, [] { return BuildBasicSettings({}); }},
        {{"basic", "--baud",         "115200", "--parity",  "even",  "--code-page",
          "cp862", "--font",         "B",      "--density", "dark",  "--chars-per-line",
          "40",    "--auto-reprint", "on",     "--buzzer",  "false", "--drawer",
          "no",    "--cutter",       "0"},
         [] {
             BasicValues v;
             // Choices are stored as numbers, not as the text typed: 115200 becomes 5, even
             // becomes 2, cp862 becomes 16. A reordered choice list must be matched here.
             v.baudRate = 5, v.parity = 2, v.codePage = 16, v.font = 1, v.density = 2;
             v.charsPerLine = 1, v.autoReprint = true;
             // The command line spells these three as false, no and 0, and on above stands for
             // true, so the case covers several spellings of a switch.
             v.buzzer = v.drawer = v.cutter = false;
             return BuildBasicSettings(v);
         }},
        {{"--port", "com:/dev/null:921600", "basic", "--defaults"},
         [] {
             // --defaults means the defaults after the general options have been applied. The
             // 921600 in the port text turns into choice 13, so the result differs from the plain
             // BuildBasicSettings({}) of the first case.
             BasicValues v;
             v.baudRate = 13;  // the page preselects a serial port's speed
             return BuildBasicSettings(v);
         }},
        {{"ethernet", "--speed", "10m-half", "--mac", "0a:0B:c:d:e:ff", "--address", "10.1.2.3"},
         [] {
             EthernetValues v;
             v.address = u"10.1.2.3";
             // The parts are the typed text cut at the colons: single digits such as c stay
             // unpadded and mixed case is kept, leaving their reading to the builder.
             v.mac = {u"0a", u"0B", u"c", u"d", u"e", u"ff"};
             v.speed = 4;
             // Typed as speed, MAC, address but expected as address, MAC, speed.
             return Joined({BuildEthernetAddress(v), BuildEthernetMac(v), BuildEthernetSpeed(v)});
         }},
        {{"wifi", "--ssid", "Café", "--security", "wpa", "--wpa-key", "sekret99", "--airkiss",
          "off", "--wireless-address", "172.16.0.9"},
         [] {
             WifiValues v;
             // The accented letter takes two bytes in UTF-8 but one char16_t, so copying the
             // argument byte by byte into the field would fail this case.
             v.ssid = u"Café", v.security = WifiSecurity::Wpa, v.wpaKey = u"sekret99";
             v.wirelessAddress = u"172.16.0.9";
             return Joined({BuildWifiSettings(v), BuildAirKiss(false), BuildWirelessAddress(v)});
         }},
        {{"net", "--interface", "wifi", "--fixed-address", "true", "--gateway", "10.0.0.1",
          "--name", "Till 4"},
         [] {
             NetValues v;
             v.interfaceType = 1, v.fixedAddress = true, v.gateway = u"10.0.0.1";
             v.name = u"Till 4";
             // Interface, fixed address and gateway share one builder, so giving all three must
             // send its jobs once, not once per option.
             return Joined({BuildNetInterface(v), BuildNetName(v)});
         }},
        {{"bluetooth", "--pin", "4321", "--pairing", "fixed", "--ble-code", "123456", "--mac",
          "1:2:3:4:5:6", "--class", "00:1f:00"},
         [] {
             BluetoothValues v;
             v.pin = u"4321", v.pairing = BlePairing::Fixed, v.bleCode = u"123456";
             v.mac = {u"1", u"2", u"3", u"4", u"5", u"6"};
             v.deviceClass = {u"00", u"1f", u"00"};
             // Five options but four builders: the pairing mode and its code travel together in
             // BuildBlePairing.
             return Joined({BuildBluetoothNamePin(v), BuildBlePairing(v), BuildBluetoothMac(v),
                            BuildBluetoothClass(v)});
         }},
        {{"blackmark", "--test-cut", "--cut-distance", "-5", "--mode", "on", "--width", "40",
          "--test-print"},
         [] {
             BlackMarkValues v;
             // The -5 has to be taken as the value of --cut-distance although it begins with a
             // dash like an option.
             v.cutDistance = u"-5", v.width = u"40";
             // --test-cut and --test-print are presses that take no value. They stand first and
             // last on the command line, yet both come after the settings here, with the cut last.
             return Joined({BuildBlackMarkMode(true), BuildBlackMarkWidth(v),
                            BuildBlackMarkCutPosition(v), BuildBlackMarkTestPrint(),
                            BuildBlackMarkTestCut()});
         }},
        {{"hardware", "--defaults"},
         [] {
             HardwareValues v;
             v.checked.fill(true);  // every option at its default
             return BuildHardwareBlock(v);
         }},
        {{"hardware", "--cutter", "disable", "--print-speed", "200", "--beep-on-ms", "700",
          "--motor-step", "on"},
         [] {
             HardwareValues v;
             // Naming a hardware option is what ticks its box, and options not named stay
             // unticked. Note that --beep-on-ms ticks kHwCutBeep, a box whose name differs from
             // the field's.
             v.checked[kHwCutter] = v.checked[kHwPrintSpeed] = v.checked[kHwCutBeep] = true;
             v.checked[kHwMotorStep] = true;
             v.cutter = 1, v.printSpeed = u"200", v.beepOnMs = u"700", v.motorStep = 1;
             return BuildHardwareBlock(v);
         }},
        {{"airserial", "--address", "513", "--channel", "12", "--tx-power", "21dbm", "--fec", "off",
          "--air-speed", "19.2K"},
         [] {
             AirSerialValues v;
             // Number fields differ in kind: address stays text, while 21dbm and 19.2K become
             // choices 2 and 4.
             v.address = u"513", v.channel = 12, v.txPower = 2, v.fec = 0, v.airSpeed = 4;
             return BuildAirSerialSettings(v);
         }},
        {{"vtb", "--font", "c9x17", "--baud", "9600", "--device-no", "", "--bt-name", "Kiosk"},
         [] {
             VtbValues v;
             // The default code page depends on the language, so it has to be set by hand; without
             // --language the command is expected to use the English one.
             v.codePage = VtbDefaultCodePageEntry(LANG_ENGLISH);
             // The empty --device-no still counts as given, which is why the factory builder is
             // among the expected ones.
             v.font = 2, v.baudRate = 1, v.deviceNo = u"", v.btName = u"Kiosk";
             return Joined({BuildVtbBasic(v), BuildVtbBluetooth(v), BuildVtbFactory(v)});
         }},
        {{"--language", "zh", "vtb", "--line-feed", "cr(0x0d)"},
         [] {
             VtbValues v;
             // --language zh comes before the page name and must reach the page's defaults, though
             // the line names no code page itself.
             v.codePage = VtbDefaultCodePageEntry(LANG_CHINESE);
             v.lineFeed = 1;
             return BuildVtbBasic(v);
         }},
        {{"mqtt", "--keep-alive-interval", "60", "--server", "10.9.8.7", "--port", "8883",
          "--client-id", "", "--qos", "2", "--sub-topic", "frommac", "--pub-receipt", "on",
          "--zone", "-3"},
         [] {
             MqttValues v;
             v.keepAliveInterval = u"60", v.server = u"10.9.8.7", v.port = u"8883";
             // qos 1 is the choice for the typed 2, not the level itself.
             v.qos = 1, v.subTopic = 1, v.pubReceipt = 1, v.zone = u"-3";
             // Eight options give seven builders, because server and port share BuildMqttServer.
             // The zone goes out through BuildMqttNtp. The client id is given as empty and not set
             // in v, so the case also relies on the field's default producing the same job.
             return Joined({BuildMqttServer(v), BuildMqttClientId(v), BuildMqttNtp(v),
                            BuildMqttSubTopic(v), BuildMqttQos(v), BuildMqttPubReceipt(v),
                            BuildMqttKeepAliveInterval(v)});
         }},
        {{"gprs", "--apn-password", "p", "--server", "10.0.0.3", "--apn-name", "internet"},
         [] {
             GprsValues v;
             v.apnPassword = u"p", v.server = u"10.0.0.3", v.apnName = u"internet";
             return Joined({BuildGprsServer(v), BuildGprsApnName(v), BuildGprsApnPassword(v)});
         }},
        {{"label", "--optical", "black-mark", "--save-variable", "on", "--calibrate", "--mode",
          "off", "--cmd-set", "esc/pos", "--tear-position", "3"},
         [] {
             LabelValues v;
             v.optical = 1, v.cmdSet = 3, v.tearPosition = u"3";
             // Turning the mode off has a builder of its own that takes no values. The tear
             // position goes through the builder that also carries the print position, which stays
             // at its default.
             return Joined({BuildLabelModeOff(), BuildLabelCalibrate(), BuildLabelCmdSet(v),
                            BuildLabelSaveVariable(true), BuildLabelPositions(v),
                            BuildLabelOptical(v)});
         }},
        {{"cutter", "--return-step", "70000", "--half-cut-step", "12"},
         [] {
             CutterValues v;
             // 70000 is 0x011170 and needs three bytes, so a step cut down to 16 bits would show
             // up here as 4464. The full cut step is not given and keeps its default.
             v.returnStep = u"70000", v.halfCutStep = u"12";
             return BuildCutterSteps(v);
         }},
        {{"usb", "--pid", "0x0202", "--vid", "04b8", "--vendor-name", "Shop"},
         [] {
             UsbIdValues v;
             // Both ids are hexadecimal with or without the 0x prefix.
             v.pid = u"0x0202", v.vid = u"04b8", v.vendorName = u"Shop";
             return Joined({BuildUsbNames(v), BuildUsbIds(v)});
         }},
        {{"r917", "--dip2", "10000001"},
         [] {
             R917Values v;
             // Each digit becomes one switch, 1 being on. dip1 is not named and goes out at its
             // default.
             v.dip2 = {true, false, false, false, false, false, false, true};
             return BuildR917Switches(v);
         }},
    };
    for (const Case& c : cases) {
        const CliJobs jobs = JobsOf(c.args);
        const PageResult expected = c.expected();
        // A problem and a refusal are separate outcomes: the first is text from the command line
        // layer, the second comes from a page's builder. Both are checked, because either could
        // leave the job list empty.
        EXPECT_EQ(jobs.problem, "") << ::testing::PrintToString(c.args);
        EXPECT_EQ(jobs.result.jobs, expected.jobs) << ::testing::PrintToString(c.args);
        EXPECT_TRUE(jobs.result.refusal == expected.refusal) << ::testing::PrintToString(c.args);
    }
}

// The outcome depends on the machine running the test, so both branches are valid: a refusal where
// no adapter has a MAC address, one job where there is one.
TEST(CliPageCommands, FlashWritesThisComputersIdentifierOrRefusesWithoutAnAdapter) {
    const CliJobs jobs = JobsOf({"flash"});
    const std::optional<MacAddress> mac = FirstAdapterMacAddress();
    if (!mac) {
        EXPECT_TRUE(jobs.result.refusal == kNoMacAddressText);
        return;
    }
    // Fatal, because the next line takes the first job by index.
    ASSERT_EQ(jobs.result.jobs.size(), 1u);
    const ByteVec& job = jobs.result.jobs[0];
    // Built from the same MAC but a fixed time, so only the time part may differ from the
    // command's job.
    const PageResult sample = BuildFlashUuid(mac, UuidTime{2024, 1, 2, 3, 4, 5, 6});
    // The lengths must agree before the prefixes are compared; at(0) throws if the builder gave no
    // job instead of reading past the end.
    ASSERT_EQ(job.size(), sample.jobs.at(0).size());
    // Head and MAC are the builder's; the rest is the time of the run.
    EXPECT_EQ(ByteVec(job.begin(), job.begin() + 12),
              ByteVec(sample.jobs[0].begin(), sample.jobs[0].begin() + 12));
}

TEST(CliPageCommands, UsageErrorsNameTheOptionAndTheValuesItTakes) {
    struct Bad {
        Args args;
        const char* text;
    };
    // The texts are fragments, some cut off inside a list of values, so a list may grow at its end
    // without breaking the case.
    const Bad cases[] = {
        {{"basic", "--baud", "12345"}, "basic --baud: '12345' is none of 4800, 9600,"},
        {{"ethernet"}, "ethernet: nothing to send; give one of --address --mac --speed ("},
        {{"ethernet", "--mac", "1:2:3"}, "ethernet --mac: needs 6 hex bytes"},
        {{"r917", "--dip1", "0101"}, "r917 --dip1: needs eight 0 or 1"},
        {{"basic", "--buzzer", "maybe"}, "basic --buzzer: 'maybe' is not true or false"},
        {{"wifi", "--airkiss", "later"}, "--airkiss: not on or off: later"},
    };
    // Parses here rather than through JobsOf, which expects a line that runs.
    for (const Bad& c : cases) {
        Args args = c.args;
        args.insert(args.begin(), "--dry-run");
        CliOptions options;
        const CliParseResult parsed = ParseCliArguments(args, &options);
        EXPECT_EQ(parsed.status, CliParseStatus::UsageError) << c.text;
        EXPECT_NE(parsed.text.find(c.text), std::string::npos) << parsed.text;
    }
}

// Every value a field cannot hold, or that means nothing where the page gives the field a
// meaning, is refused on the command line and in a profile alike, with the field's range.
TEST(CliPageCommands, ValuesAFieldCannotHoldAreRefusedOnTheCommandLineAndInProfiles) {
    struct Refused {
        const char* page;
        const char* field;
        const char* text;
        // The whole message after the page and field, since both checks below compare for
        // equality. Rewording a message or changing a range means editing this table.
        const char* message;
    };
    // Many rows sit one step outside a limit, such as 8192 where 8191 is the last value taken. The
    // very long numbers exceed 32 and 64 bits and must still be called out of range, not malformed
    // or wrapped round. Blanks, units, fractions and a double sign are malformed instead. The vid
    // 10000 is hexadecimal, 0x10000, one past 0xFFFF. A print speed of 301 fails although 300 is
    // taken, because only listed speeds are allowed above 255.
    const Refused cases[] = {
        {"blackmark", "search-distance", "8192", "8192 is out of range (0 to 8191 mm)"},
        {"blackmark", "search-distance", "99999", "99999 is out of range (0 to 8191 mm)"},
        {"blackmark", "search-distance", "-5", "-5 is out of range (0 to 8191 mm)"},
        {"blackmark", "search-distance", "abc", "'abc' is not a whole number (0 to 8191 mm)"},
        {"blackmark", "search-distance", "", "'' is not a whole number (0 to 8191 mm)"},
        {"blackmark", "width", "99999999999", "99999999999 is out of range (0 to 8191 mm)"},
        {"blackmark", "width", "99999999999999999999999",
         "99999999999999999999999 is out of range (0 to 8191 mm)"},
        {"blackmark", "cut-distance", "-8192", "-8192 is out of range (-8191 to 8191 mm)"},
        {"blackmark", "print-distance", "1.5", "'1.5' is not a whole number (0 to 8191 mm)"},
        {"blackmark", "print-distance", " 5", "' 5' is not a whole number (0 to 8191 mm)"},
        {"blackmark", "print-distance", "5mm", "'5mm' is not a whole number (0 to 8191 mm)"},
        {"cutter", "full-cut-step", "-1", "-1 is out of range (0 to 16777215)"},
        {"cutter", "return-step", "16777216", "16777216 is out of range (0 to 16777215)"},
        {"airserial", "address", "70000", "70000 is out of range (0 to 65535)"},
        {"hardware", "max-heat-dot", "2048", "2048 is out of range (0 to 2047)"},
        {"hardware", "heat-on-time", "65536", "65536 is out of range (0 to 65535)"},
        {"hardware", "heat-off-time", "+-1", "'+-1' is not a whole number (0 to 65535)"},
        {"hardware", "beep-count", "128", "128 is out of range (0 to 127)"},
        {"hardware", "beep-on-ms", "4096", "4096 is out of range (0 to 4095 ms)"},
        {"hardware", "beep-off-ms", "-1", "-1 is out of range (0 to 4095 ms)"},
        {"hardware", "print-speed", "301",
         "301 is out of range (0 to 255, or 300, 250, 220, 200, 180, 150, 120)"},
        {"bluetooth", "ble-code", "1000000", "1000000 is out of range (0 to 999999)"},
        {"bluetooth", "class", "00:1g:00", "needs 3 hex bytes separated by ':'"},
        {"bluetooth", "mac", "1:2:3:4:5:100", "needs 6 hex bytes separated by ':'"},
        {"vtb", "idle-time", "65536", "65536 is out of range (0 to 65535 s)"},
        {"vtb", "page-length", "-1", "-1 is out of range (0 to 65535 mm)"},
        {"mqtt", "port", "0", "0 is out of range (1 to 65535)"},
        {"mqtt", "zone", "15", "15 is out of range (-12 to 14)"},
        {"mqtt", "heartbeat-interval", "4294967296",
         "4294967296 is out of range (0 to 4294967295)"},
        {"mqtt", "keep-alive-interval", "-1", "-1 is out of range (0 to 4294967295)"},
        {"gprs", "port", "65536", "65536 is out of range (1 to 65535)"},
        {"label", "print-position", "16", "16 is out of range (-16 to 15 mm)"},
        {"label", "tear-position", "-17", "-17 is out of range (-16 to 15 mm)"},
        {"usb", "vid", "10000", "10000 is out of range (0x0000 to 0xFFFF)"},
        {"usb", "pid", "0xg1", "'0xg1' is not a whole number (0x0000 to 0xFFFF)"},
        {"ethernet", "address", "256.1.1.1",
         "'256.1.1.1' is not an IPv4 address (four numbers 0 to 255 joined by dots)"},
        {"ethernet", "address", "1a.2.3.4",
         "'1a.2.3.4' is not an IPv4 address (four numbers 0 to 255 joined by dots)"},
        {"wifi", "wireless-address", "1.2.3",
         "'1.2.3' is not an IPv4 address (four numbers 0 to 255 joined by dots)"},
        {"net", "main-dns", "8.8.8.8.8",
         "'8.8.8.8.8' is not an IPv4 address (four numbers 0 to 255 joined by dots)"},
    };
    for (const Refused& c : cases) {
        CliOptions options;
        const CliParseResult parsed =
            ParseCliArguments({"--dry-run", c.page, std::string("--") + c.field, c.text}, &options);
        EXPECT_EQ(parsed.status, CliParseStatus::UsageError) << c.page << " " << c.text;
        // No prefix or trailing text is allowed for here, unlike the fragment search in the usage
        // error test.
        EXPECT_EQ(parsed.text, std::string(c.page) + " --" + c.field + ": " + c.message);

        const std::string profile =
            std::string("[") + c.page + "]\n\n" + c.field + " = \"" + c.text + "\"\n";
        std::vector<ProfileSection> sections;
        std::string errors;
        EXPECT_FALSE(ReadProfile(profile, "p.toml", DefaultPageValues(PortRecord{}, LANG_ENGLISH),
                                 &sections, &errors));
        // Exactly one fault, with the same wording as on the command line; only the place in front
        // differs.
        EXPECT_EQ(errors, std::string("p.toml:3: [") + c.page + "] " + c.field + ": " + c.message);
    }
}

// The ends of each range are taken and give the builders' bytes for the same text.
TEST(CliPageCommands, TheEndsOfEachRangeAreSentAsThePageSendsThem) {
    const Case cases[] = {
        {{"blackmark", "--search-distance", "8191", "--cut-distance", "-8191"},
         [] {
             BlackMarkValues v;
             v.searchDistance = u"8191", v.cutDistance = u"-8191";
             return Joined({BuildBlackMarkSearchDistance(v), BuildBlackMarkCutPosition(v)});
         }},
        {{"cutter", "--full-cut-step", "16777215", "--half-cut-step", "+0"},
         [] {
             CutterValues v;
             // The command line gives +0 and the builder gets 0: a leading plus is allowed and
             // must not change the bytes.
             v.fullCutStep = u"16777215", v.halfCutStep = u"0";
             return BuildCutterSteps(v);
         }},
        {{"usb", "--vid", "0xffff", "--pid", "0"},
         [] {
             UsbIdValues v;
             // 0xffff typed against ffff here, and a bare 0 for the pid: prefix and missing
             // leading zeros make no difference to the bytes.
             v.vid = u"ffff", v.pid = u"0";
             return BuildUsbIds(v);
         }},
        {{"label", "--print-position", "-16", "--tear-position", "15"},
         [] {
             LabelValues v;
             v.printPosition = u"-16", v.tearPosition = u"15";
             return BuildLabelPositions(v);
         }},
        {{"mqtt", "--zone", "-12", "--keep-alive-interval", "4294967295"},
         [] {
             MqttValues v;
             // 4294967295 is the largest unsigned 32-bit value, so reading it through a signed int
             // would fail.
             v.zone = u"-12", v.keepAliveInterval = u"4294967295";
             return Joined({BuildMqttNtp(v), BuildMqttKeepAliveInterval(v)});
         }},
        {{"hardware", "--max-heat-dot", "2047", "--print-speed", "120"},
         [] {
             HardwareValues v;
             // As on the page, a hardware value is sent only with its box ticked, so the expected
             // values need both boxes set by hand.
             v.checked[kHwMaxHeatDot] = v.checked[kHwPrintSpeed] = true;
             v.maxHeatDot = u"2047", v.printSpeed = u"120";
             return BuildHardwareBlock(v);
         }},
    };
    for (const Case& c : cases) {
        const CliJobs jobs = JobsOf(c.args);
        EXPECT_EQ(jobs.result.jobs, c.expected().jobs) << ::testing::PrintToString(c.args);
    }
}

// Every code page by a name a script can type, on both pages that choose one; the list's own
// names, typos and all, stay accepted.
TEST(CliPageCommands, CodePagesTakePlainAsciiNamesAndTheirListNames) {
    // Pairs a typed name with the code byte of the entry it must select. Using the byte rather
    // than the position keeps the table valid if kCodePages is reordered. Several names share a
    // byte on purpose: cp866, CP866 and the list's longer name with and without its blank all mean
    // 0x07.
    const std::pair<const char*, uint8_t> cases[] = {
        {"cp437", 0x00},
        {"cp850", 0x02},
        {"cp858", 0x13},
        {"cp866", 0x07},
        {"CP866", 0x07},
        {"cp1250", 0x1E},
        {"cp1251", 0x06},
        {"cp1252", 0x10},
        {"cp1253", 0x11},
        {"cp1254", 0x20},
        {"cp1255", 0x21},
        {"cp1256", 0x22},
        {"cp1257", 0x19},
        {"cp1258", 0x23},
        {"iso-8859-1", 0x17},
        {"iso-8859-9", 0x2B},
        {"iso-8859-15", 0x2C},
        {"gbk", 0xFF},
        {"big5", 0xFE},
        {"utf-8", 0xFD},
        {"shift-jis", 0xFC},
        {"euc-kr", 0xFB},
        {"other-vietnam", 0x30},
        {"CP866Cyrilliec#2", 0x07},
        {"CP866 Cyrilliec #2", 0x07},
        {"WCP1252LatinI", 0x10},
        {"\u7b80\u4f53\u4e2d\u6587", 0xFF},  // 简体中文
    };
    for (const auto& [name, code] : cases) {
        // The values structs hold a position in kCodePages, so the byte is looked up first; -1
        // means no entry has it.
        int entry = -1;
        for (int i = 0; i < kCodePageCount; ++i)
            if (kCodePages[i].code == code) entry = i;
        // Fatal, as -1 would otherwise be handed to the builders as a position.
        ASSERT_GE(entry, 0) << name;
        BasicValues basic;
        basic.codePage = entry;
        EXPECT_EQ(JobsOf({"basic", "--code-page", name}).result.jobs,
                  BuildBasicSettings(basic).jobs)
            << name;
        VtbValues vtb;
        // The same position serves both pages, since they choose from one list.
        vtb.codePage = entry;
        EXPECT_EQ(JobsOf({"vtb", "--code-page", name}).result.jobs, BuildVtbBasic(vtb).jobs)
            << name;
    }
    // A refusal offers the plain names.
    CliOptions options;
    const CliParseResult refused =
        ParseCliArguments({"--dry-run", "basic", "--code-page", "cp999"}, &options);
    // rfind with position 0 can match only at the start, so this tests the beginning of the text
    // and leaves the rest of the list open.
    EXPECT_EQ(refused.text.rfind("basic --code-page: 'cp999' is none of gbk, big5, utf-8, ", 0), 0u)
        << refused.text;
    // The help lists them all.
    const CliParseResult help = ParseCliArguments({"basic", "--help"}, &options);
    EXPECT_NE(help.text.find("cp437, katakana, cp850,"), std::string::npos) << help.text;
    EXPECT_NE(help.text.find("iso-8859-15, thai2, cp856, cp874, other-vietnam"), std::string::npos);
}

// A page is not sent at its defaults unless asked.
TEST(CliPageCommands, APageCommandWithoutFieldsIsRefusedUnlessDefaultsAreAsked) {
    for (const char* page : {"cutter", "basic", "hardware", "airserial", "r917", "ethernet"}) {
        CliOptions options;
        const CliParseResult parsed = ParseCliArguments({"--dry-run", page}, &options);
        EXPECT_EQ(parsed.status, CliParseStatus::UsageError) << page;
        // Stops at the dashes so the fields named may change; the offer of --defaults further on
        // is checked on its own.
        EXPECT_EQ(parsed.text.rfind(std::string(page) + ": nothing to send; give one of --", 0), 0u)
            << parsed.text;
        EXPECT_NE(parsed.text.find("--defaults"), std::string::npos) << parsed.text;
    }
    // The counterpart: the same bare command runs once --defaults is added, and sends what default
    // values build.
    EXPECT_EQ(JobsOf({"cutter", "--defaults"}).result.jobs, BuildCutterSteps({}).jobs);
}

// Guards the choice lists themselves: a new entry whose name can be taken for another's fails here
// before a user meets it.
TEST(CliPageCommands, ChoiceNamesAreUnambiguousAndForgiveCaseAndBlanks) {
    for (const PageCommand& page : PageCommands()) {
        for (const PageAction& action : page.buttons) {
            for (const PageField& field : action.fields) {
                for (size_t i = 0; i < field.choices.size(); ++i) {
                    for (size_t j = 0; j < field.choices.size(); ++j) {
                        // Checks the full square, not half of it, because the typed text and the
                        // listed name play different parts: cp437 matches the longer listed name
                        // below. The diagonal demands that each name finds itself, the rest that
                        // it finds nothing else.
                        EXPECT_EQ(ChoiceMatches(field.choices[i], field.choices[j]), i == j)
                            << page.name << " --" << field.name << " " << field.choices[i];
                    }
                }
            }
        }
    }
    // A plain name names its own entry only, and no other entry's name reads as it.
    const std::vector<std::string> names = CodePageNames(), plain = CodePagePlainNames();
    // The two lists are parallel, entry i of one naming entry i of the other, and the loops below
    // index both by the same number.
    ASSERT_EQ(plain.size(), names.size());
    for (size_t i = 0; i < plain.size(); ++i) {
        EXPECT_EQ(FindChoice(plain[i], names, plain), int(i)) << plain[i];
        for (size_t j = 0; j < names.size(); ++j) {
            // An entry's plain name may well match its own list name, so that pair is left out.
            if (j == i) continue;
            EXPECT_FALSE(ChoiceMatches(plain[i], names[j])) << plain[i];
            EXPECT_NE(plain[i], plain[j]);
        }
        // Lower-case letters, digits and hyphens can be typed in a shell without quotes.
        EXPECT_EQ(plain[i].find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789-"),
                  std::string::npos)
            << plain[i];
    }
    EXPECT_TRUE(ChoiceMatches("utf-8", "UTF-8"));
    // Blanks inside the typed text are ignored too.
    EXPECT_TRUE(ChoiceMatches("UTF - 8", "UTF-8"));
    // The part before the bracket is enough to name the entry.
    EXPECT_TRUE(ChoiceMatches("cp437", "CP437[U.S.A.,StandardEurope]"));
    // A shorter beginning is not: cp43 stops inside the number, and taking it would make names
    // depend on what else is listed.
    EXPECT_FALSE(ChoiceMatches("cp43", "CP437[U.S.A.,StandardEurope]"));
}

}  // namespace
