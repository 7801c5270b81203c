// Flash UUID page through its real dialog. The identifier depends on the PC's network adapters,
// so the tests that press the button run in network namespaces that flash_netns_test.sh makes:
// one with an adapter whose MAC address it names in VELKAR_FLASH_MAC, one with loopback only
// (VELKAR_FLASH_MAC=none).
#include "velkar/shell/windows_headers_win.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "page_harness_win.h"
#include "velkar/app/pages/page_dialogs_win.h"
#include "velkar/pages/flash.h"
#include "velkar/resources/resource.h"
#include "velkar/shell/lang_table.h"

namespace {

// The namespace's adapter as the script names it: "none", or six hex bytes with colons.
std::optional<std::string> NamespaceAdapter() {
    const char* text = std::getenv("VELKAR_FLASH_MAC");
    if (text == nullptr || *text == '\0') return std::nullopt;
    return std::string(text);
}

bool ParseMac(const std::string& text, MacAddress& mac) {
    unsigned b[6];
    if (std::sscanf(text.c_str(), "%x:%x:%x:%x:%x:%x", &b[0], &b[1], &b[2], &b[3], &b[4], &b[5]) !=
        6) {
        return false;
    }
    for (int i = 0; i < 6; ++i) mac[i] = static_cast<uint8_t>(b[i]);
    return true;
}

int FromBcd(uint8_t b) { return (b >> 4) * 10 + (b & 0x0F); }

// The local time an identifier carries, bytes 7 to 15.
UuidTime TimeOf(const uint8_t* uuid) {
    UuidTime t;
    t.year = FromBcd(uuid[7]) * 100 + FromBcd(uuid[8]);
    t.month = FromBcd(uuid[9]);
    t.day = FromBcd(uuid[10]);
    t.hour = FromBcd(uuid[11]);
    t.minute = FromBcd(uuid[12]);
    t.second = FromBcd(uuid[13]);
    t.millisecond = FromBcd(uuid[14]) * 100 + FromBcd(uuid[15]);
    return t;
}

// Local times compared as 100 ns counts; -1 for a time that is no date.
int64_t Ticks(const SYSTEMTIME& time) {
    FILETIME file = {};
    if (!SystemTimeToFileTime(&time, &file)) return -1;
    return (static_cast<int64_t>(file.dwHighDateTime) << 32) | file.dwLowDateTime;
}

SYSTEMTIME AsSystemTime(const UuidTime& t) {
    SYSTEMTIME s = {};
    s.wYear = static_cast<WORD>(t.year);
    s.wMonth = static_cast<WORD>(t.month);
    s.wDay = static_cast<WORD>(t.day);
    s.wHour = static_cast<WORD>(t.hour);
    s.wMinute = static_cast<WORD>(t.minute);
    s.wSecond = static_cast<WORD>(t.second);
    s.wMilliseconds = static_cast<WORD>(t.millisecond);
    return s;
}

TEST(FlashPageNetns, UuidCarriesTheAdapterMacAndThePressTime) {
    const std::optional<std::string> adapter = NamespaceAdapter();
    MacAddress mac{};
    if (!adapter || *adapter == "none") GTEST_SKIP() << "no adapter named in VELKAR_FLASH_MAC";
    ASSERT_TRUE(ParseMac(*adapter, mac)) << *adapter;
    PageHarness harness;
    HWND page = harness.Create(CreateFlashPage);
    ASSERT_NE(page, nullptr);
    std::vector<ByteVec> uuids;
    for (int press = 0; press < 2; ++press) {
        SYSTEMTIME before = {};
        SYSTEMTIME after = {};
        GetLocalTime(&before);
        const std::vector<ByteVec> sent = harness.Press(page, IDC_FLASH_SET_UUID, 1);
        GetLocalTime(&after);
        ASSERT_EQ(sent.size(), 1u);
        ASSERT_EQ(sent[0].size(), 23u) << Hex(sent[0]);
        const ByteVec start(sent[0].begin(), sent[0].begin() + 13);
        EXPECT_EQ(Hex(start), "1F 28 55 12 00 49 " + Hex(ByteVec(mac.begin(), mac.end())) + "20 ");

        const UuidTime carried = TimeOf(sent[0].data() + 6);
        const int64_t at = Ticks(AsSystemTime(carried));
        EXPECT_GE(at, Ticks(before)) << Hex(sent[0]);
        EXPECT_LE(at, Ticks(after)) << Hex(sent[0]);
        // Everything else, the check byte too, is the builder's for that address and time.
        const PageResult expected = BuildFlashUuid(mac, carried);
        ASSERT_EQ(expected.jobs.size(), 1u);
        EXPECT_EQ(Hex(sent[0]), Hex(expected.jobs[0]));
        uuids.emplace_back(sent[0].begin() + 6, sent[0].begin() + 22);
        Sleep(15);  // the next press is a later millisecond
    }
    // Each press makes a new identifier from its own time.
    EXPECT_NE(Hex(uuids[0]), Hex(uuids[1]));
    DestroyWindow(page);
}

TEST(FlashPageNetns, RefusedWithoutAnAdapter) {
    const std::optional<std::string> adapter = NamespaceAdapter();
    if (adapter != "none") GTEST_SKIP() << "VELKAR_FLASH_MAC does not say the PC has no adapter";
    PageHarness harness;
    HWND page = harness.Create(CreateFlashPage);
    ASSERT_NE(page, nullptr);
    harness.TakeStatusTexts();
    EXPECT_TRUE(harness.Press(page, IDC_FLASH_SET_UUID, 0).empty());
    EXPECT_EQ(harness.TakeStatusTexts(),
              std::vector<std::u16string>{u"没有获取到MAC地址，无法生成UUID"});
    DestroyWindow(page);
}

TEST(FlashPage, ShowsItsButtonAndToolTip) {
    PageHarness harness;
    for (int language : {1, 0}) {
        CurrentLanguage = language;
        HWND page = harness.Create(CreateFlashPage);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(ControlText(page, IDC_FLASH_SET_UUID),
                  language == 1 ? u"SET FLASH UUID" : u"设置FLASH的UUID");
        EXPECT_EQ(ToolTipText(page, IDC_FLASH_SET_UUID),
                  language == 1 ? u"SET FLASH UUID" : u"设置FLASH的UUID");
        SavePageImageIfAsked(page, language == 1 ? L"flash_en" : L"flash_zh");
        DestroyWindow(page);
    }
    CurrentLanguage = 1;
}

}  // namespace
