// What a settings page's button builder hands back to its dialog.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

using ByteVec = std::vector<uint8_t>;

// What one button press produces: either the write jobs to queue, in order, or a
// refusal text for the status line (then nothing is queued).
struct PageResult {
    std::vector<ByteVec> jobs;
    std::u16string refusal;

    bool Refused() const { return !refusal.empty(); }
};

PageResult SendJobs(std::vector<ByteVec> jobs);
PageResult SendRaw(ByteVec bytes);
// One job: `payload` inside the configuration frame.
PageResult SendFramed(const ByteVec& payload);
PageResult Refuse(std::u16string text);

// Status text of every page that reads an IPv4 address it cannot parse.
inline constexpr std::u16string_view kInvalidIpText = u"Invalid IP Address";
