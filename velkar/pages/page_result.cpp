#include "velkar/pages/page_result.h"

#include <utility>

#include "velkar/pages/config_frame.h"

PageResult SendJobs(std::vector<ByteVec> jobs) {
    PageResult r;
    r.jobs = std::move(jobs);
    return r;
}

PageResult SendRaw(ByteVec bytes) {
    PageResult r;
    r.jobs.push_back(std::move(bytes));
    return r;
}

// A payload the frame cannot carry queues nothing rather than an empty job.
PageResult SendFramed(const ByteVec& payload) {
    ByteVec frame = FrameConfigPayload(payload);
    if (frame.empty()) return SendJobs({});
    return SendRaw(std::move(frame));
}

PageResult Refuse(std::u16string text) {
    PageResult r;
    r.refusal = std::move(text);
    return r;
}
