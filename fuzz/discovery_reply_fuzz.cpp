// Datagrams answering the network search, as the search receives them (at most 200 bytes)
// and as the console front end prints a valid one.
//
// Input: the sender (port, then IPv4 address, network order: 6 bytes), then the datagram.
#include <algorithm>
#include <cstring>
#include <memory>

#include "fuzz/fuzz_support.h"
#include "velkar/jobs/discovery.h"
#include "velkar/status/console_receiver.h"
#include "velkar/status/job_record.h"

namespace {

constexpr size_t kPeerBytes = 6;
constexpr size_t kReceiveBufferBytes = 200;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < kPeerBytes) return 0;
    uint8_t datagram[kReceiveBufferBytes] = {};
    const size_t length = std::min(size - kPeerBytes, sizeof datagram);
    std::memcpy(datagram, data + kPeerBytes, length);
    if (!IsValidSearchReply(datagram, length)) return 0;
    auto record = std::make_unique<JobRecord>();
    record->resultKind = SEARCH_REPLY;
    std::memcpy(record->reply.data(), datagram, kSearchReplySize);
    record->replyLength = static_cast<int32_t>(kSearchReplySize);
    std::memcpy(record->peer.data(), data, kPeerBytes);
    record->peerLength = kPeerBytes;
    static ConsoleReceiver console(DiscardingStream());
    console.DeliverJob(Receiver{}, JOB_SEARCH, std::move(record));
    return 0;
}
