/*
 * Drives the program's port dialog and settings window by control ID and compares what they show
 * with the language table. The way to the settings window goes from choosing the network kind and
 * typing an address to pressing OK and waiting for the window. Slow results are polled with
 * WaitFor, and a wait that runs out is reported through the returned value or a failed
 * expectation. The helpers keep no state, so a test may combine them freely once it has the
 * dialog. The last two find and read the bytes captured from COM1.
 */
#include "velkar/shell/windows_headers_win.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "drive_test_util_win.h"
#include "velkar/app/page_table.h"
#include "velkar/resources/resource.h"

namespace drive {

namespace {

struct KeyedControl {
    int id;
    const char16_t* key;
};

constexpr KeyedControl kPortTexts[] = {
    {IDC_PORT_GROUP, u"SelectCommunicationPort"},
    {IDC_PORT_DRIVER, u"Driver"},
    {IDC_PORT_COM, u"ComPort"},
    {IDC_PORT_ETH, u"EthPort"},
    {IDC_PORT_USB, u"UsbPort"},
    {IDC_PORT_LPT, u"LptPort"},
    {IDC_PORT_SEARCH, u"Search"},
    {IDC_PORT_CHECK, u"CheckPort(Print Self Test Page)"},
    {IDC_PORT_OK, u"EnterParaSetting"},
};

// CheckedKinds reports in the order of this list.
constexpr int kKindRadios[] = {IDC_PORT_DRIVER, IDC_PORT_COM, IDC_PORT_ETH, IDC_PORT_USB,
                               IDC_PORT_LPT};

}  // namespace

void ExpectPortTexts(HWND dialog, int32_t language) {
    EXPECT_EQ(WindowText(dialog), LangText(language, u"Caption"));
    for (const KeyedControl& control : kPortTexts) {
        EXPECT_EQ(ItemText(dialog, control.id), LangText(language, control.key))
            << "control " << control.id;
    }
}

// Returns a list and not one ID, so a test can also see that no button or more than one is
// checked.
std::vector<int> CheckedKinds(HWND dialog) {
    std::vector<int> checked;
    for (int id : kKindRadios)
        if (Checked(dialog, id)) checked.push_back(id);
    return checked;
}

void ChooseNetwork(HWND dialog, const std::wstring& address, const std::wstring& tcpPort) {
    Click(dialog, IDC_PORT_ETH);
    SetItemText(dialog, IDC_PORT_ADDRESS, address);
    // An empty port text leaves the field as it is, so the port already shown is used.
    if (!tcpPort.empty()) SetItemText(dialog, IDC_PORT_TCPPORT, tcpPort);
}

HWND OpenSettingsOverNetwork(VelkarProcess& velkar, HWND dialog) {
    ChooseNetwork(dialog, L"127.0.0.1");
    Click(dialog, IDC_PORT_OK);
    return velkar.SettingsWindow();
}

std::wstring AnswerWarning(VelkarProcess& velkar) {
    HWND box = velkar.MessageBoxTitled(L"WARNING");
    if (box == nullptr) return L"(no box)";
    // Read before the click, because the box is gone afterwards.
    const std::wstring text = MessageBoxText(box);
    Click(box, IDOK);
    // Waits so that the next step cannot find this box again. A box that stays fails the test, but
    // its text is still returned.
    EXPECT_TRUE(WaitFor([&] { return !IsWindow(box) || !IsWindowVisible(box); }));
    return text;
}

std::vector<std::wstring> TabTextsOf(const std::vector<int>& positions, int32_t language) {
    std::vector<std::wstring> texts;
    for (int position : positions) texts.push_back(LangText(language, kPageInfo[position].tabKey));
    return texts;
}

std::vector<int> DefaultPositions() {
    std::vector<int> positions;
    for (int i = 0; i < kPageCount; ++i)
        if (i != kPageFlash) positions.push_back(i);
    return positions;
}

std::wstring AwaitComplete(HWND window, const std::wstring& before) {
    std::wstring line = before;
    WaitFor([&] {
        line = ItemText(window, IDC_STATUS_LINE);
        // A "Complete!" left by an earlier job would end the wait at once, so the whole line must
        // also differ from `before`. If the wait runs out, the line read last is returned,
        // whatever it says.
        return line != before && ParseStatusLine(line).text == L"Complete!";
    });
    return line;
}

std::wstring Com1CapturePath() {
    const char* unixPath = std::getenv("VELKAR_COM1_CAPTURE");
    if (unixPath == nullptr || *unixPath == '\0') return {};
    // The \\?\ form keeps a name that starts with "com1." from being taken as the device.
    std::wstring path = L"\\\\?\\Z:";
    for (const char* c = unixPath; *c != '\0'; ++c) path += *c == '/' ? L'\\' : wchar_t(*c);
    return path;
}

std::vector<uint8_t> ReadFileBytes(const std::wstring& path) {
    // Binary mode keeps CR LF pairs and 1A bytes as they were captured. A file that cannot be
    // opened gives an empty result.
    std::ifstream in(std::filesystem::path(path), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace drive
