#include "velkar/cli/page_commands.h"

#include <algorithm>
#include <array>
#include <optional>
#include <type_traits>

#include "velkar/cli/cli_texts.h"
#include "velkar/pages/flash.h"
#include "velkar/pages/mac_address.h"
#include "velkar/shell/text_utf.h"
#include "velkar/status/status_line.h"

namespace {

std::string Folded(std::string_view text) {
    std::string folded;
    for (char c : text) {
        if (c == ' ') continue;
        folded.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
    }
    return folded;
}

std::string JoinNames(const std::vector<std::string>& names) {
    std::string joined;
    for (const std::string& n : names) joined += (joined.empty() ? "" : ", ") + n;
    return joined;
}

std::string WithoutBlanks(const char16_t* entry) {
    std::string name;
    for (char c : Utf16ToUtf8(entry))
        if (c != ' ') name.push_back(c);
    return name;
}

// A list's entries as choice names: the entry text without blanks.
template <size_t N>
std::vector<std::string> EntryNames(const char16_t* const (&entries)[N]) {
    std::vector<std::string> names;
    for (const char16_t* e : entries) names.push_back(WithoutBlanks(e));
    return names;
}

std::vector<std::string> CodePageNames() {
    std::vector<std::string> names;
    for (const CodePageEntry& entry : kCodePages) names.push_back(WithoutBlanks(entry.name));
    return names;
}

std::vector<std::string> NumberNames(int count) {
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) names.push_back(std::to_string(i));
    return names;
}

// Field makers. `ref` is a generic lambda giving the field's member of PageValues, so one
// lambda serves both the setter and the getter.
template <typename Ref>
PageField Text(std::string name, std::string help, Ref ref, FieldKind kind = FieldKind::Text) {
    return {std::move(name),
            kind,
            std::move(help),
            {},
            [ref](PageValues& v, std::string_view text, std::string*) {
                ref(v) = Utf8ToUtf16(text);
                return true;
            },
            [ref](const PageValues& v) { return Utf16ToUtf8(ref(v)); }};
}

template <typename Ref>
PageField Number(std::string name, std::string help, Ref ref) {
    return Text(std::move(name), std::move(help), ref, FieldKind::Number);
}

template <typename Get, typename Set>
PageField ChoiceOf(std::string name, std::string help, std::vector<std::string> choices, Get get,
                   Set set) {
    PageField field{std::move(name), FieldKind::Choice, std::move(help), choices, {}, {}};
    field.set = [choices, set](PageValues& v, std::string_view text, std::string* error) {
        for (size_t i = 0; i < choices.size(); ++i) {
            if (ChoiceMatches(text, choices[i])) {
                set(v, static_cast<int>(i));
                return true;
            }
        }
        *error =
            Format(Tr("'%s' is none of %s"), std::string(text).c_str(), JoinNames(choices).c_str());
        return false;
    };
    field.get = [choices, get](const PageValues& v) {
        const int i = get(v);
        return i >= 0 && size_t(i) < choices.size() ? choices[size_t(i)] : std::to_string(i);
    };
    return field;
}

template <typename Ref>
PageField Choice(std::string name, std::string help, std::vector<std::string> choices, Ref ref) {
    return ChoiceOf(
        std::move(name), std::move(help), std::move(choices),
        [ref](const PageValues& v) { return static_cast<int>(ref(v)); },
        [ref](PageValues& v, int i) {
            ref(v) = static_cast<std::remove_reference_t<decltype(ref(v))>>(i);
        });
}

template <typename Ref>
PageField Flag(std::string name, std::string help, Ref ref) {
    return {std::move(name),
            FieldKind::Flag,
            std::move(help),
            {},
            [ref](PageValues& v, std::string_view text, std::string* error) {
                bool on = false;
                if (!ParseSwitch(text, &on)) {
                    *error = Format(Tr("'%s' is not true or false"), std::string(text).c_str());
                    return false;
                }
                ref(v) = on;
                return true;
            },
            [ref](const PageValues& v) { return std::string(ref(v) ? "true" : "false"); }};
}

// Hexadecimal byte fields shown as one text: "00:64:65:66:67:68". Each part is read by the
// page's hexadecimal rule when the command is built.
template <size_t N, typename Ref>
PageField HexBytes(std::string name, std::string help, Ref ref) {
    return {std::move(name),
            FieldKind::Text,
            std::move(help),
            {},
            [ref](PageValues& v, std::string_view text, std::string* error) {
                std::array<std::u16string, N> parts;
                size_t count = 0;
                size_t start = 0;
                for (size_t i = 0; i <= text.size(); ++i) {
                    if (i < text.size() && text[i] != ':' && text[i] != '-') continue;
                    if (count == N) break;
                    parts[count++] = Utf8ToUtf16(text.substr(start, i - start));
                    start = i + 1;
                    if (i == text.size()) start = i;
                }
                if (count != N || start < text.size()) {
                    *error = Format(Tr("needs %zu hex bytes separated by ':'"), N);
                    return false;
                }
                ref(v) = parts;
                return true;
            },
            [ref](const PageValues& v) {
                std::string text;
                for (const auto& part : ref(v)) {
                    if (!text.empty()) text += ':';
                    text += Utf16ToUtf8(part);
                }
                return text;
            }};
}

// Eight DIP boxes as "0"/"1", box 1 first.
template <typename Ref>
PageField Switches(std::string name, std::string help, Ref ref) {
    return {std::move(name),
            FieldKind::Text,
            std::move(help),
            {},
            [ref](PageValues& v, std::string_view text, std::string* error) {
                std::array<bool, 8> boxes{};
                if (text.size() != boxes.size() ||
                    text.find_first_not_of("01") != std::string_view::npos) {
                    *error = Tr("needs eight 0 or 1, box 1 first");
                    return false;
                }
                for (size_t i = 0; i < boxes.size(); ++i) boxes[i] = text[i] == '1';
                ref(v) = boxes;
                return true;
            },
            [ref](const PageValues& v) {
                std::string text;
                for (bool on : ref(v)) text.push_back(on ? '1' : '0');
                return text;
            }};
}

// A hardware option: giving the field checks the option's box, as the page sends only the
// options whose boxes are checked.
PageField Checks(HardwareOption option, PageField field) {
    auto set = field.set;
    field.set = [option, set](PageValues& v, std::string_view text, std::string* error) {
        if (!set(v, text, error)) return false;
        v.hardware.checked[option] = true;
        return true;
    };
    field.checksBox = true;
    return field;
}

// Calls a page's builder with the page's part of the values, told by the builder's parameter.
template <typename Build>
PageResult CallBuilder(const Build& build, const PageValues& v) {
    if constexpr (std::is_invocable_v<Build, const PageValues&>)
        return build(v);
    else if constexpr (std::is_invocable_v<Build, const BasicValues&>)
        return build(v.basic);
    else if constexpr (std::is_invocable_v<Build, const EthernetValues&>)
        return build(v.ethernet);
    else if constexpr (std::is_invocable_v<Build, const NetValues&>)
        return build(v.net);
    else if constexpr (std::is_invocable_v<Build, const WifiValues&>)
        return build(v.wifi);
    else if constexpr (std::is_invocable_v<Build, const BluetoothValues&>)
        return build(v.bluetooth);
    else if constexpr (std::is_invocable_v<Build, const BlackMarkValues&>)
        return build(v.blackmark);
    else if constexpr (std::is_invocable_v<Build, const HardwareValues&>)
        return build(v.hardware);
    else if constexpr (std::is_invocable_v<Build, const CutterValues&>)
        return build(v.cutter);
    else if constexpr (std::is_invocable_v<Build, const R917Values&>)
        return build(v.r917);
    else if constexpr (std::is_invocable_v<Build, const AirSerialValues&>)
        return build(v.airserial);
    else if constexpr (std::is_invocable_v<Build, const VtbValues&>)
        return build(v.vtb);
    else if constexpr (std::is_invocable_v<Build, const MqttValues&>)
        return build(v.mqtt);
    else if constexpr (std::is_invocable_v<Build, const GprsValues&>)
        return build(v.gprs);
    else if constexpr (std::is_invocable_v<Build, const LabelValues&>)
        return build(v.label);
    else
        return build(v.usb);
}

template <typename Build>
PageAction Fields(std::string name, std::string help, std::vector<PageField> fields, Build build) {
    return {std::move(name), ActionKind::Fields, std::move(help), std::move(fields),
            [build](const PageValues& v, bool) { return CallBuilder(build, v); }};
}

template <typename Build>
PageAction OnOff(std::string name, std::string help, Build build) {
    return {std::move(name),
            ActionKind::OnOff,
            std::move(help),
            {},
            [build](const PageValues&, bool on) { return build(on); }};
}

template <typename Build>
PageAction Press(std::string name, std::string help, Build build) {
    return {std::move(name),
            ActionKind::Press,
            std::move(help),
            {},
            [build](const PageValues& v, bool) { return build(v); }};
}

#define VALUE(member) \
    [](auto& v) -> auto& { return v.member; }

PageCommand BasicPage() {
    return {
        "basic",
        "baud rate, code page, font, density and device flags (one Set)",
        {Fields(
            "set", "send the settings and the reprint flag",
            {Choice("code-page", "character code page", CodePageNames(), VALUE(basic.codePage)),
             Choice("baud", "serial speed the printer uses", EntryNames(kBaudEntries),
                    VALUE(basic.baudRate)),
             Choice("parity", "serial parity", {"none", "odd", "even"}, VALUE(basic.parity)),
             Choice("font", "character font", {"a", "b"}, VALUE(basic.font)),
             Choice("density", "print density", {"light", "normal", "dark"}, VALUE(basic.density)),
             Choice("chars-per-line", "characters per line", {"48", "40"},
                    VALUE(basic.charsPerLine)),
             Flag("auto-reprint", "reprint the last receipt automatically",
                  VALUE(basic.autoReprint)),
             Flag("buzzer", "buzzer used", VALUE(basic.buzzer)),
             Flag("drawer", "cash drawer used", VALUE(basic.drawer)),
             Flag("cutter", "cutter used", VALUE(basic.cutter))},
            BuildBasicSettings)}};
}

PageCommand EthernetPage() {
    return {"ethernet",
            "printer IPv4 address, MAC address and link speed",
            {Fields("address", "set the address",
                    {Text("address", "printer IPv4 address", VALUE(ethernet.address))},
                    BuildEthernetAddress),
             Fields("mac", "set the MAC address",
                    {HexBytes<6>("mac", "MAC address, six hex bytes", VALUE(ethernet.mac))},
                    BuildEthernetMac),
             Fields("speed", "set speed and duplex",
                    {Choice("speed", "link speed",
                            {"auto", "100m-full", "100m-half", "10m-full", "10m-half"},
                            VALUE(ethernet.speed))},
                    BuildEthernetSpeed)}};
}

PageCommand WifiPage() {
    return {
        "wifi",
        "Wi-Fi network, AirKiss and wireless address",
        {Fields("settings", "set network name, security and key",
                {Text("ssid", "network name (sent as UTF-8)", VALUE(wifi.ssid)),
                 ChoiceOf(
                     "security", "security mode", {"none", "wpa", "wep"},
                     [](const PageValues& v) { return static_cast<int>(v.wifi.security); },
                     [](PageValues& v, int i) { v.wifi.security = static_cast<WifiSecurity>(i); }),
                 Choice("wpa-auth", "WPA authentication", {"wpa-psk", "wpa2-psk"},
                        VALUE(wifi.wpaAuth)),
                 Choice("wpa-cipher", "WPA cipher", {"tkip", "aes"}, VALUE(wifi.wpaCipher)),
                 Text("wpa-key", "WPA key (sent as UTF-8)", VALUE(wifi.wpaKey)),
                 Choice("wep-auth", "WEP authentication", {"open", "share"}, VALUE(wifi.wepAuth)),
                 Text("wep-key", "WEP key (sent as UTF-8)", VALUE(wifi.wepKey))},
                BuildWifiSettings),
         OnOff("airkiss", "AirKiss on or off", BuildAirKiss),
         Fields("wireless-address", "set the wireless IPv4 address",
                {Text("wireless-address", "wireless IPv4 address", VALUE(wifi.wirelessAddress))},
                BuildWirelessAddress)}};
}

PageCommand NetPage() {
    return {
        "net",
        "network interface with optional fixed addresses, and the network name",
        {Fields("interface", "set interface type and addresses",
                {Choice("interface", "interface carrying the network service", {"ethernet", "wifi"},
                        VALUE(net.interfaceType)),
                 Flag("fixed-address", "use the fixed addresses below", VALUE(net.fixedAddress)),
                 Text("address", "fixed IPv4 address", VALUE(net.address)),
                 Text("mask", "network mask", VALUE(net.mask)),
                 Text("gateway", "gateway", VALUE(net.gateway)),
                 Text("main-dns", "first DNS server", VALUE(net.mainDns)),
                 Text("second-dns", "second DNS server", VALUE(net.secondDns))},
                BuildNetInterface),
         Fields("name", "set the network name", {Text("name", "network name", VALUE(net.name))},
                BuildNetName)}};
}

PageCommand BluetoothPage() {
    return {
        "bluetooth",
        "Bluetooth name and PIN, BLE pairing, MAC and device class",
        {Fields("name-pin", "set name and PIN",
                {Text("name", "Bluetooth name", VALUE(bluetooth.name)),
                 Text("pin", "PIN", VALUE(bluetooth.pin))},
                BuildBluetoothNamePin),
         Fields(
             "pairing", "set the BLE pairing code",
             {ChoiceOf(
                  "pairing", "BLE pairing", {"none", "random", "fixed"},
                  [](const PageValues& v) { return static_cast<int>(v.bluetooth.pairing); },
                  [](PageValues& v, int i) { v.bluetooth.pairing = static_cast<BlePairing>(i); }),
              Number("ble-code", "fixed BLE code", VALUE(bluetooth.bleCode))},
             BuildBlePairing),
         Fields("mac", "set the Bluetooth MAC address",
                {HexBytes<6>("mac", "MAC address, six hex bytes", VALUE(bluetooth.mac))},
                BuildBluetoothMac),
         Fields(
             "class", "set the device class",
             {HexBytes<3>("class", "device class, three hex bytes", VALUE(bluetooth.deviceClass))},
             BuildBluetoothClass)}};
}

PageCommand BlackMarkPage() {
    return {
        "blackmark",
        "black-mark mode, distances in millimetres, test print and cut",
        {OnOff("mode", "black-mark mode on or off", BuildBlackMarkMode),
         Fields("search-distance", "set the search distance",
                {Number("search-distance", "search distance, mm", VALUE(blackmark.searchDistance))},
                BuildBlackMarkSearchDistance),
         Fields("width", "set the mark width",
                {Number("width", "mark width, mm", VALUE(blackmark.width))}, BuildBlackMarkWidth),
         Fields("cut-position", "set the cut position",
                {Number("cut-distance", "feed before cut, mm (negative: backward)",
                        VALUE(blackmark.cutDistance))},
                BuildBlackMarkCutPosition),
         Fields("print-position", "set the print position",
                {Number("print-distance", "feed before print, mm", VALUE(blackmark.printDistance))},
                BuildBlackMarkPrintPosition),
         Press("test-print", "feed to the mark and print a test line",
               [](const PageValues&) { return BuildBlackMarkTestPrint(); }),
         Press("test-cut", "cut", [](const PageValues&) { return BuildBlackMarkTestCut(); })}};
}

std::vector<std::string> PrintSpeedNames() {
    std::vector<std::string> names;
    for (int speed : kPrintSpeeds) names.push_back(std::to_string(speed));
    return names;
}

PageCommand HardwarePage() {
    return {
        "hardware",
        "hardware options; only the options given are sent to be applied",
        {Fields(
            "set", "send the given options",
            {Checks(kHwBluetooth,
                    Choice("bluetooth", "Bluetooth modules",
                           {"both", "bt4-only", "bt2-only", "off"}, VALUE(hardware.bluetooth))),
             Checks(kHwCutter,
                    Choice("cutter", "cutter", {"enable", "disable", "cut-on-cover-closed"},
                           VALUE(hardware.cutter))),
             Checks(kHwMaxHeatDot,
                    Number("max-heat-dot", "maximum heated dots", VALUE(hardware.maxHeatDot))),
             Checks(kHwHeatOnTime,
                    Number("heat-on-time", "heating time", VALUE(hardware.heatOnTime))),
             Checks(kHwHeatOffTime,
                    Number("heat-off-time", "heating interval", VALUE(hardware.heatOffTime))),
             Checks(kHwPaperSensor,
                    Choice("paper-sensor", "paper-near-end sensors",
                           {"off", "sensor1", "sensor2", "both"}, VALUE(hardware.paperSensor))),
             Checks(kHwUsbFunction,
                    Choice("usb-function", "USB function", {"printer", "serial", "rndis"},
                           VALUE(hardware.usbFunction))),
             Checks(kHwCutBeep,
                    Number("beep-count", "beeps after a cut", VALUE(hardware.beepCount))),
             Checks(kHwCutBeep, Number("beep-on-ms", "beep on time, ms", VALUE(hardware.beepOnMs))),
             Checks(kHwCutBeep,
                    Number("beep-off-ms", "beep off time, ms", VALUE(hardware.beepOffMs))),
             Checks(kHwPrintSpeed,
                    Number("print-speed",
                           "print speed: " + JoinNames(PrintSpeedNames()) + " or another number",
                           VALUE(hardware.printSpeed))),
             Checks(kHwPrintMode,
                    Choice("print-mode", "print mode", NumberNames(3), VALUE(hardware.printMode))),
             Checks(kHwCutMode,
                    Choice("cut-mode", "cut mode", {"full-and-half", "half", "full", "reverse"},
                           VALUE(hardware.cutMode))),
             Checks(kHwCoverLock, Choice("cover-lock", "cover lock", {"cover-lock", "drawer"},
                                         VALUE(hardware.coverLock))),
             Checks(kHwFontEnlargement, Choice("font-enlargement", "largest font enlargement",
                                               {"2", "8"}, VALUE(hardware.fontEnlargement))),
             Checks(kHwMotorStep, Choice("motor-step", "motor step detection", {"off", "on"},
                                         VALUE(hardware.motorStep)))},
            BuildHardwareBlock)}};
}

PageCommand AirSerialPage() {
    return {"airserial",
            "wireless serial module: address, speeds, channel and options (one Set)",
            {Fields("set", "send the module settings",
                    {Number("address", "module address", VALUE(airserial.address)),
                     Choice("ttl-speed", "wired serial speed", EntryNames(kAirSerialTtlSpeeds),
                            VALUE(airserial.ttlSpeed)),
                     Choice("air-speed", "air data rate", EntryNames(kAirSerialAirSpeeds),
                            VALUE(airserial.airSpeed)),
                     Choice("channel", "channel 0..255", NumberNames(kAirSerialChannelCount),
                            VALUE(airserial.channel)),
                     Choice("trans-mode", "transmission mode", {"transparent", "fixed-point"},
                            VALUE(airserial.transMode)),
                     Choice("io-drive", "I/O drive", {"push-pull", "open-drain"},
                            VALUE(airserial.ioDrive)),
                     Choice("wakeup", "wake-up time", EntryNames(kAirSerialWakeupTimes),
                            VALUE(airserial.wakeup)),
                     Choice("fec", "forward error correction", {"off", "on"}, VALUE(airserial.fec)),
                     Choice("tx-power", "transmit power", EntryNames(kAirSerialPowers),
                            VALUE(airserial.txPower))},
                    BuildAirSerialSettings)}};
}

PageCommand FlashPage() {
    return {"flash",
            "write an identifier made from this computer's MAC address and the time",
            {Press("uuid", "write the identifier", [](const PageValues&) {
                const LocalTimeParts now = ReadLocalTime();
                const UuidTime time{now.year,   now.month,  now.day,        now.hour,
                                    now.minute, now.second, now.millisecond};
                return BuildFlashUuid(FirstAdapterMacAddress(), time);
            })}};
}

PageCommand VtbPage() {
    return {
        "vtb",
        "basic, Bluetooth and factory settings of VTB printers",
        {Fields("basic", "send the basic settings",
                {Choice("baud", "serial speed", EntryNames(kBaudEntries), VALUE(vtb.baudRate)),
                 Choice("code-page", "code page", CodePageNames(), VALUE(vtb.codePage)),
                 Choice("density", "density", EntryNames(kVtbDensities), VALUE(vtb.density)),
                 Choice("font", "font", EntryNames(kVtbFonts), VALUE(vtb.font)),
                 Choice("line-feed", "line end", EntryNames(kVtbLineFeeds), VALUE(vtb.lineFeed)),
                 Number("idle-time", "idle time, s", VALUE(vtb.idleTime)),
                 Number("power-off-time", "power-off time, s", VALUE(vtb.powerOffTime)),
                 Number("max-feed", "maximum feed, mm", VALUE(vtb.maxFeed)),
                 Number("page-length", "page length, mm", VALUE(vtb.pageLength))},
                BuildVtbBasic),
         Fields("bluetooth", "send the Bluetooth name and password",
                {Text("bt-name", "Bluetooth name", VALUE(vtb.btName)),
                 Text("bt-password", "Bluetooth password", VALUE(vtb.btPassword))},
                BuildVtbBluetooth),
         Fields("factory", "send the device name and serial number",
                {Text("device-name", "device name", VALUE(vtb.deviceName)),
                 Text("device-no", "serial number (empty: none)", VALUE(vtb.deviceNo))},
                BuildVtbFactory)}};
}

PageCommand MqttPage() {
    return {
        "mqtt",
        "MQTT broker, login, identifiers, topics and intervals",
        {Fields("server", "set broker and port",
                {Text("server", "broker address", VALUE(mqtt.server)),
                 Number("port", "broker port", VALUE(mqtt.port))},
                BuildMqttServer),
         Fields("login", "set user name and password",
                {Text("user", "user name", VALUE(mqtt.user)),
                 Text("password", "password", VALUE(mqtt.password))},
                BuildMqttLogin),
         Fields("test-web", "set the test address",
                {Text("test-web", "address the printer tests its connection with",
                      VALUE(mqtt.testWeb))},
                BuildMqttTestWeb),
         Fields("client-id", "set the client identifier",
                {Text("client-id", "client identifier", VALUE(mqtt.clientId))}, BuildMqttClientId),
         Fields("ntp", "set time server and zone",
                {Text("ntp-server", "time server", VALUE(mqtt.ntpServer)),
                 Number("zone", "time zone, hours", VALUE(mqtt.zone))},
                BuildMqttNtp),
         Fields("sub-topic", "set the subscription source",
                {Choice("sub-topic", "subscription source", EntryNames(kMqttSubTopicItems),
                        VALUE(mqtt.subTopic))},
                BuildMqttSubTopic),
         Fields("qos", "set the quality of service",
                {Choice("qos", "quality of service", EntryNames(kMqttQosItems), VALUE(mqtt.qos))},
                BuildMqttQos),
         Fields(
             "pub-receipt", "set receipt publishing",
             {Choice("pub-receipt", "receipt publishing", {"off", "on"}, VALUE(mqtt.pubReceipt))},
             BuildMqttPubReceipt),
         Fields("heartbeat-interval", "set the heartbeat interval",
                {Number("heartbeat-interval", "heartbeat interval", VALUE(mqtt.heartbeatInterval))},
                BuildMqttHeartbeatInterval),
         Fields("heartbeat-topic", "set the heartbeat topic",
                {Text("heartbeat-topic", "heartbeat topic", VALUE(mqtt.heartbeatTopic))},
                BuildMqttHeartbeatTopic),
         Fields("ticket-reply-topic", "set the ticket reply topic",
                {Text("ticket-reply-topic", "ticket reply topic", VALUE(mqtt.ticketReplyTopic))},
                BuildMqttTicketReplyTopic),
         Fields(
             "keep-alive-interval", "set the keep-alive interval",
             {Number("keep-alive-interval", "keep-alive interval", VALUE(mqtt.keepAliveInterval))},
             BuildMqttKeepAliveInterval)}};
}

PageCommand GprsPage() {
    return {"gprs",
            "GPRS server, access point name, user and password",
            {Fields("server", "set server and port",
                    {Text("server", "server address", VALUE(gprs.server)),
                     Number("port", "server port", VALUE(gprs.port))},
                    BuildGprsServer),
             Fields("apn-name", "set the access point name",
                    {Text("apn-name", "access point name", VALUE(gprs.apnName))}, BuildGprsApnName),
             Fields("apn-user", "set the access point user",
                    {Text("apn-user", "access point user", VALUE(gprs.apnUser))}, BuildGprsApnUser),
             Fields("apn-password", "set the access point password",
                    {Text("apn-password", "access point password", VALUE(gprs.apnPassword))},
                    BuildGprsApnPassword)}};
}

PageCommand LabelPage() {
    return {"label",
            "label mode, calibration, command language, positions and sensor",
            {OnOff("mode", "label mode on or off",
                   [](bool on) { return on ? BuildLabelModeOn() : BuildLabelModeOff(); }),
             Press("calibrate", "calibrate the label sensor",
                   [](const PageValues&) { return BuildLabelCalibrate(); }),
             Fields("cmd-set", "set the command language",
                    {Choice("cmd-set", "command language", EntryNames(kLabelCmdSets),
                            VALUE(label.cmdSet))},
                    BuildLabelCmdSet),
             OnOff("save-variable", "saving variables on or off", BuildLabelSaveVariable),
             Fields("positions", "set print and tear positions",
                    {Number("print-position", "print position, mm", VALUE(label.printPosition)),
                     Number("tear-position", "tear position, mm", VALUE(label.tearPosition))},
                    BuildLabelPositions),
             Fields("optical", "set the paper sensor",
                    {Choice("optical", "what the sensor looks for", {"gap", "black-mark"},
                            VALUE(label.optical))},
                    BuildLabelOptical)}};
}

PageCommand CutterPage() {
    return {"cutter",
            "step counts of the cutter motor (one Set)",
            {Fields("set", "send the three step counts",
                    {Number("return-step", "return step", VALUE(cutter.returnStep)),
                     Number("full-cut-step", "full-cut step", VALUE(cutter.fullCutStep)),
                     Number("half-cut-step", "half-cut step", VALUE(cutter.halfCutStep))},
                    BuildCutterSteps)}};
}

PageCommand UsbPage() {
    return {"usb",
            "USB vendor and device names, vendor and product identifiers",
            {Fields("names", "set the two names",
                    {Text("vendor-name", "USB vendor name", VALUE(usb.vendorName)),
                     Text("device-name", "USB device name", VALUE(usb.deviceName))},
                    BuildUsbNames),
             Fields("ids", "set the two identifiers",
                    {Text("vid", "vendor identifier, hex", VALUE(usb.vid)),
                     Text("pid", "product identifier, hex", VALUE(usb.pid))},
                    BuildUsbIds)}};
}

PageCommand R917Page() {
    return {"r917",
            "the two DIP switches of the R917 (one Set)",
            {Fields("set", "send both switches",
                    {Switches("dip1", "switch 1, boxes 1 to 8 as 0 or 1 (2 and 3 stay on)",
                              VALUE(r917.dip1)),
                     Switches("dip2", "switch 2, boxes 1 to 8 as 0 or 1", VALUE(r917.dip2))},
                    BuildR917Switches)}};
}

#undef VALUE

}  // namespace

PageValues DefaultPageValues(const PortRecord& port, int32_t language) {
    PageValues v;
    // A print queue's record carries the speed of the serial port it prints to, if any.
    if (port.kind == COM || port.kind == DRIVER) {
        v.basic.baudRate = BaudEntryForPortRate(port.baudRate);
        v.vtb.baudRate = BaudEntryForPortRate(port.baudRate);
    }
    v.vtb.codePage = VtbDefaultCodePageEntry(language);
    return v;
}

const std::vector<PageCommand>& PageCommands() {
    static const std::vector<PageCommand> pages = {
        BasicPage(),    EthernetPage(),  WifiPage(),  NetPage(),  BluetoothPage(), BlackMarkPage(),
        HardwarePage(), AirSerialPage(), FlashPage(), VtbPage(),  MqttPage(),      GprsPage(),
        LabelPage(),    CutterPage(),    UsbPage(),   R917Page(),
    };
    return pages;
}

std::string FieldHelpText(const PageField& field) {
    return Tr(field.help) + (field.checksBox ? Tr(" (sends this option)") : "");
}

const PageCommand* FindPageCommand(std::string_view name) {
    for (const PageCommand& page : PageCommands()) {
        if (page.name == name) return &page;
    }
    return nullptr;
}

bool ChoiceMatches(std::string_view text, std::string_view name) {
    const std::string given = Folded(text);
    const std::string full = Folded(name);
    if (given == full) return true;
    const size_t bracket = full.find('[');
    return bracket != std::string::npos && bracket > 0 && given == full.substr(0, bracket);
}

bool ParseSwitch(std::string_view text, bool* on) {
    const std::string folded = Folded(text);
    for (const char* yes : {"true", "on", "yes", "1"}) {
        if (folded == yes) return *on = true, true;
    }
    for (const char* no : {"false", "off", "no", "0"}) {
        if (folded == no) return *on = false, true;
    }
    return false;
}

namespace {

struct Selection {
    std::vector<bool> chosen;
    std::vector<bool> on;
};

// Fills `values` from the request's field texts and tells which actions it selects.
bool Select(const PageRequest& request, PageValues& values, Selection* selection,
            std::string* error) {
    const PageCommand& page = *request.page;
    std::vector<bool>& chosen = selection->chosen;
    // A page with one button presses it; a switch given false takes the press back.
    chosen.assign(page.actions.size(), page.actions.size() == 1);
    selection->on.assign(page.actions.size(), false);
    for (const auto& [name, text] : request.fieldTexts) {
        bool known = false;
        for (size_t a = 0; a < page.actions.size(); ++a) {
            for (const PageField& field : page.actions[a].fields) {
                if (field.name != name) continue;
                known = true;
                std::string reason;
                if (!field.set(values, text, &reason)) {
                    *error = page.name + " --" + name + ": " + reason;
                    return false;
                }
                chosen[a] = true;
            }
        }
        if (!known) {
            *error = Format(Tr("%s: no field %s"), page.name.c_str(), name.c_str());
            return false;
        }
    }
    for (const auto& [name, on] : request.switches) {
        bool known = false;
        for (size_t a = 0; a < page.actions.size(); ++a) {
            const PageAction& action = page.actions[a];
            if (action.kind == ActionKind::Fields || action.name != name) continue;
            known = true;
            // A Press switched off is a press not made.
            chosen[a] = action.kind == ActionKind::OnOff || on;
            selection->on[a] = on;
        }
        if (!known) {
            *error = Format(Tr("%s: no action %s"), page.name.c_str(), name.c_str());
            return false;
        }
    }
    if (std::find(chosen.begin(), chosen.end(), true) == chosen.end()) {
        std::string names;
        for (const PageAction& action : page.actions) {
            if (action.kind != ActionKind::Fields) names += " --" + action.name;
            for (const PageField& field : action.fields) names += " --" + field.name;
        }
        *error = Format(Tr("%s: nothing to send; give one of%s"), page.name.c_str(), names.c_str());
        return false;
    }
    return true;
}

}  // namespace

bool CheckPageRequest(const PageRequest& request, PageValues& values, std::string* error) {
    Selection selection;
    return Select(request, values, &selection, error);
}

bool BuildPageRequest(const PageRequest& request, PageValues& values, PageResult* result,
                      std::string* error) {
    Selection selection;
    if (!Select(request, values, &selection, error)) return false;
    const PageCommand& page = *request.page;
    PageResult all;
    for (size_t a = 0; a < page.actions.size(); ++a) {
        if (!selection.chosen[a]) continue;
        PageResult one = page.actions[a].build(values, selection.on[a]);
        if (one.Refused()) {
            *result = std::move(one);
            return true;
        }
        for (ByteVec& job : one.jobs) all.jobs.push_back(std::move(job));
    }
    *result = std::move(all);
    return true;
}
