/*
 * Turns the raw contents of the port dialog's controls into a port record and builds the texts
 * used to check that record. Input is repaired rather than refused: long names are cut, and bad
 * list positions or port numbers fall back to defaults. An empty name passes through, so the
 * caller has to test ChosenPortName before using the record. Nothing here touches a window or
 * shared state.
 */
#include "velkar/app/port_choice.h"

#include <utility>

#include "velkar/pages/text_rules.h"

namespace {

constexpr size_t kNameUnits = 259;
constexpr int32_t kMaxTcpPort = 65535;
constexpr size_t kParityCount = 3;  // NONE, ODD, EVEN

// The sign is tested before the cast, since -1 (no selection) would otherwise become a huge
// size_t. With a count of 3, indexes 0 to 2 pass, while -1 and 3 fail.
bool InList(int index, size_t count) { return index >= 0 && static_cast<size_t>(index) < count; }

std::u16string Name(const std::u16string& text) { return text.substr(0, kNameUnits); }

// The limit of five digits keeps the number at 99999 or less, so the conversion cannot overflow.
// "70000" passes the digit test but fails the range test and gives the default, as do "0", " 80"
// and an empty text.
int32_t TcpPortOf(const std::u16string& text) {
    bool digits = !text.empty() && text.size() <= 5;
    for (char16_t c : text) digits = digits && c >= u'0' && c <= u'9';
    if (!digits) return kDefaultTcpPort;
    const int32_t port = DecimalTextToInt(text);
    return port >= 1 && port <= kMaxTcpPort ? port : kDefaultTcpPort;
}

}  // namespace

PortRecord PortRecordFromChoice(const PortChoice& choice, PortRecord earlier) {
    PortRecord record = std::move(earlier);
    record.kind = choice.kind;
    switch (choice.kind) {
        case COM:
            record.comName = Name(choice.comName);
            record.baudRate = BaudRateTable[InList(choice.baudIndex, BaudRateTable.size())
                                                ? choice.baudIndex
                                                : kDefaultBaudRateIndex];
            record.serialWord1 = kSerialDataBits;
            record.parity = InList(choice.parityIndex, kParityCount) ? choice.parityIndex : 0;
            record.serialWord2 = 0;
            record.serialWord3 = 0;
            break;
        case ETH:
            record.hostAddress = Name(choice.hostAddress);
            record.tcpPort = TcpPortOf(choice.tcpPortText);
            break;
        case USB:
            record.usbName = Name(choice.usbName);
            break;
        case LPT:
            record.lptName = Name(choice.lptName);
            break;
        case DRIVER:
            record.queueName = Name(choice.queueName);
            // A speed of 0 leaves the earlier baudRate in place.
            if (choice.queueSerialSpeed > 0) record.baudRate = choice.queueSerialSpeed;
            break;
        default:
            // An unknown kind is stored as 0, which ChosenPortName answers with an empty name.
            record.kind = 0;
            break;
    }
    return record;
}

// The result refers into `record`, so the record must outlive it; do not pass a temporary and keep
// the reference. kNone is static so that the default case also returns a reference that stays
// valid.
const std::u16string& ChosenPortName(const PortRecord& record) {
    static const std::u16string kNone;
    switch (record.kind) {
        case COM:
            return record.comName;
        case ETH:
            return record.hostAddress;
        case USB:
            return record.usbName;
        case LPT:
            return record.lptName;
        case DRIVER:
            return record.queueName;
        default:
            return kNone;
    }
}

std::u16string QueuePortText(std::u16string_view portName) {
    std::u16string text(portName);
    text.push_back(u':');
    return text;
}

// `queues` must point to at least `count` strings. For "COM1" and one queue "A" the result is
// "COM1 ", the using text, ":\r\n", then "  A\r\n".
std::u16string PortInUseText(std::u16string_view portName, std::u16string_view usingText,
                             const std::u16string* queues, size_t count) {
    std::u16string text(portName);
    text.append(u" ");
    text.append(usingText);
    text.append(u":\r\n");
    for (size_t i = 0; i < count; ++i) {
        text.append(u"  ");
        text.append(queues[i]);
        text.append(u"\r\n");
    }
    return text;
}
