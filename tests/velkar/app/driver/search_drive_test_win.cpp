// The network search of the running program against printers that answer from a second
// network namespace. search_netns_test.sh builds that network and sets VELKAR_SEARCH_NETWORK:
// this machine is 10.200.0.1 (its host name resolves to it), and the responder answers every
// request from 10.200.0.2 with the name RECEIPT-1, then from 10.200.0.3 with an empty name.
#include "velkar/shell/windows_headers_win.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "drive_test_util_win.h"
#include "velkar/resources/resource.h"

namespace drive {
namespace {

using Texts = std::vector<std::wstring>;

TEST(Search, RepliesFillTheAddressList) {
    if (std::getenv("VELKAR_SEARCH_NETWORK") == nullptr)
        GTEST_SKIP() << "needs the network of search_netns_test.sh";
    const Texts found = {L"RECEIPT-1", L"10.200.0.2", L"10.200.0.3"};
    VelkarProcess velkar;
    HWND dialog = velkar.PortDialog();
    ASSERT_NE(dialog, nullptr);
    // A search waits a second for late replies, so the first one is still running when the
    // dialog appears; the button comes back only when it has ended, after every reply.
    EXPECT_FALSE(Enabled(dialog, IDC_PORT_SEARCH));
    ASSERT_TRUE(WaitFor([&] { return Enabled(dialog, IDC_PORT_SEARCH); }));
    EXPECT_EQ(ComboTexts(dialog, IDC_PORT_ADDRESS), found);
    EXPECT_EQ(ComboIndex(dialog, IDC_PORT_ADDRESS), 0);
    EXPECT_EQ(ItemText(dialog, IDC_PORT_ADDRESS), L"RECEIPT-1");

    // Searching again empties the list first: the same printers, once each.
    SetItemText(dialog, IDC_PORT_ADDRESS, L"typed");
    Click(dialog, IDC_PORT_SEARCH);
    ASSERT_TRUE(WaitFor([&] { return !Enabled(dialog, IDC_PORT_SEARCH); }));
    ASSERT_TRUE(WaitFor([&] { return Enabled(dialog, IDC_PORT_SEARCH); }));
    EXPECT_EQ(ComboTexts(dialog, IDC_PORT_ADDRESS), found);
    EXPECT_EQ(ItemText(dialog, IDC_PORT_ADDRESS), L"RECEIPT-1");
}

}  // namespace
}  // namespace drive
