/*
 * Runs the printer search one local address after another and hands the outcome to a receiver as
 * job records. For each address a socket broadcasts the request, then valid replies are delivered
 * as they arrive until a receive yields nothing. The socket library is started before the
 * addresses are listed and stopped after the last socket has closed. The finishing record comes
 * last, so the receiver can take it as the end of the results.
 */
#include "velkar/jobs/discovery.h"

#include <cstring>
#include <memory>

#include "velkar/jobs/search_socket.h"

namespace {

constexpr uint8_t kReplyMagic[6] = {0x45, 0x50, 0x53, 0x4F, 0x4E, 0x71};
constexpr size_t kAddressListBytes = 200;
constexpr size_t kReceiveBufferBytes = 200;

std::array<uint8_t, kSearchRequestSize> MakeRequest() {
    // The braces zero the whole request, so the bytes behind the 20-byte head go out as zeros.
    std::array<uint8_t, kSearchRequestSize> request{};
    const uint8_t head[20] = {0x45, 0x50, 0x53, 0x4F, 0x4E, 0x51, 0x03, 0x00, 0x00, 0x00,
                              0x00, 0x00, 0x00, 0x86, 0x64, 0xEB, 0x8C, 0x2A, 0x2C, 0xAC};
    std::memcpy(request.data(), head, sizeof head);
    return request;
}

void Deliver(Receiver window, std::unique_ptr<JobRecord> record) {
    // Without a channel the record is simply destroyed, and the search goes on.
    if (ReceiverChannel* channel = GetReceiverChannel())
        channel->DeliverJob(window, JOB_SEARCH, std::move(record));
}

std::unique_ptr<JobRecord> ResultRecord(int32_t resultKind) {
    auto record = std::make_unique<JobRecord>();
    record->resultKind = resultKind;
    return record;
}

// Collects the replies on one interface until a receive comes back empty.
// True when the broadcast went out.
bool SearchFrom(const std::string& localAddress, Receiver window, uint32_t waitMs) {
    SearchSocket socket(localAddress, waitMs);
    const auto& request = SearchRequest();
    // A failed broadcast does not skip the receive loop; it only affects the returned flag.
    const bool sent = socket.Broadcast(request.data(), request.size(), kSearchPrinterPort);
    for (;;) {
        uint8_t buffer[kReceiveBufferBytes] = {};
        uint8_t peer[6] = {};
        int length = socket.Receive(buffer, sizeof buffer, peer);
        // The time limit applies to each receive, so a datagram, even an invalid one, starts a new
        // wait. A length of 0 or less ends this address.
        if (length <= 0) return sent;
        // The buffer is larger than a valid reply, so a datagram that is too long shows its excess
        // length and is dropped instead of passing as a cut-off 147 bytes.
        if (!IsValidSearchReply(buffer, static_cast<size_t>(length))) continue;
        auto record = ResultRecord(SEARCH_REPLY);
        std::memcpy(record->reply.data(), buffer, kSearchReplySize);
        record->replyLength = static_cast<int32_t>(kSearchReplySize);
        std::memcpy(record->peer.data(), peer, sizeof peer);
        record->peerLength = sizeof peer;
        Deliver(window, std::move(record));
    }
}

}  // namespace

const std::array<uint8_t, kSearchRequestSize>& SearchRequest() {
    static const std::array<uint8_t, kSearchRequestSize> request = MakeRequest();
    return request;
}

bool IsValidSearchReply(const uint8_t* bytes, size_t length) {
    return length == kSearchReplySize && std::memcmp(bytes, kReplyMagic, sizeof kReplyMagic) == 0;
}

std::vector<std::string> FitAddressList(const std::vector<std::string>& addresses,
                                        size_t capacity) {
    std::vector<std::string> kept;
    size_t left = capacity;
    for (const auto& a : addresses) {
        // The comparison is strict, so at least one byte stays free: a 12-character address needs
        // 14 bytes left, not 13. One that does not fit is skipped, and a shorter one after it may
        // still be kept.
        if (a.size() + 1 < left) {
            kept.push_back(a);
            left -= a.size() + 1;
        }
    }
    return kept;
}

std::vector<std::string> ListLocalIPv4() {
    return FitAddressList(LocalIPv4Addresses(), kAddressListBytes);
}

void RunNetworkSearch(Receiver window, uint32_t /*code*/, int32_t /*kind*/) {
    SearchNetwork(window, kSearchWaitMs);
}

SearchSummary SearchNetwork(Receiver window, uint32_t waitMs) {
    SearchSummary summary;
    int error = 0;
    // On this path no socket is opened, the summary stays zero and no SEARCH_FINISHED record
    // follows.
    if (!StartSearchSockets(&error)) {
        auto record = ResultRecord(SEARCH_STARTUP_FAILED);
        record->errorCode = error;
        Deliver(window, std::move(record));
        return summary;
    }
    for (const auto& address : ListLocalIPv4()) {
        ++summary.addresses;
        if (SearchFrom(address, window, waitMs)) ++summary.broadcasts;
    }
    StopSearchSockets();
    Deliver(window, ResultRecord(SEARCH_FINISHED));
    return summary;
}
