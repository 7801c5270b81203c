#include "velkar/system/mac_address.h"

#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include <gtest/gtest.h>

namespace {

enum ChildResult { kPassed = 0, kNoNamespace = 2, kNoVeth = 3, kFailed = 4 };

// Runs in a child with a network namespace of its own, so the interfaces made here are
// never seen by the machine or by other tests.
int CheckInOwnNamespace() {
    if (unshare(CLONE_NEWNET) != 0) return kNoNamespace;
    if (FirstAdapterMacAddress().has_value()) return kFailed;  // only loopback so far
    if (std::system("ip link add v0 type veth peer name v1 >/dev/null 2>&1") != 0) return kNoVeth;
    if (std::system("ip link set v1 address 02:00:00:00:00:11 && "
                    "ip link set v0 address 02:00:00:aa:bb:cc && ip link set v0 up") != 0) {
        return kFailed;
    }
    const std::optional<MacAddress> mac = FirstAdapterMacAddress();
    return mac == MacAddress{0x02, 0x00, 0x00, 0xAA, 0xBB, 0xCC} ? kPassed : kFailed;
}

TEST(MacAddressPosix, FirstUpInterfaceNotLoopback) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) _exit(CheckInOwnNamespace());
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == kNoNamespace)
        GTEST_SKIP() << "no permission for a network namespace";
    if (WEXITSTATUS(status) == kNoVeth) GTEST_SKIP() << "veth interfaces unavailable";
    EXPECT_EQ(WEXITSTATUS(status), kPassed);
}

}  // namespace
