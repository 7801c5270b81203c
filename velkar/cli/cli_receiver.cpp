/*
 * Prints status lines and search replies to one stream while keeping a single updating progress
 * line from mixing with them. Status lines, search replies and progress updates take lock_, so
 * calls from different threads do not interleave. What a search reported through DeliverJob is
 * read back afterwards with the getters.
 */
#include "velkar/cli/cli_receiver.h"

#include <utility>

#include "velkar/cli/cli_texts.h"

void CliReceiver::DeliverStatusLine(Receiver receiver, std::u16string line) {
    std::lock_guard<std::mutex> hold(lock_);
    if (quiet_) return;
    // ClearProgress would lock the same mutex a second time and could hang; the Locked form relies
    // on the caller's lock.
    ClearProgressLocked();
    console_.DeliverStatusLine(receiver, std::move(line));
}

void CliReceiver::DeliverJob(Receiver receiver, int32_t kind, std::unique_ptr<JobRecord> record) {
    if (kind == JOB_SEARCH && record) {
        std::lock_guard<std::mutex> hold(lock_);
        if (record->resultKind == SEARCH_REPLY) {
            ++printersFound_;
            // Control bytes (tabs too) are kept out of the fields.
            const std::string address = SearchReplyAddress(*record);
            std::fprintf(out_, porcelain_ ? "%s\t%s\ttcp:%s\n" : "%-24s %-15s  tcp:%s\n",
                         SearchReplyName(*record).c_str(), address.c_str(), address.c_str());
            std::fflush(out_);
        }
        if (record->resultKind == SEARCH_FINISHED) searchFinished_ = true;
        // Zero means no start error to the caller, so a failure without a code is kept as -1.
        if (record->resultKind == SEARCH_STARTUP_FAILED)
            searchStartError_ = record->errorCode ? record->errorCode : -1;
        return;
    }
    console_.DeliverJob(receiver, kind, std::move(record));
}

size_t CliReceiver::PrintersFound() {
    std::lock_guard<std::mutex> hold(lock_);
    return printersFound_;
}

int CliReceiver::SearchStartError() {
    std::lock_guard<std::mutex> hold(lock_);
    return searchStartError_;
}

bool CliReceiver::SearchFinished() {
    std::lock_guard<std::mutex> hold(lock_);
    return searchFinished_;
}

void CliReceiver::ShowProgress(const std::string& text) {
    std::lock_guard<std::mutex> hold(lock_);
    // Blanks over what a longer line left; no terminal escape codes needed. Measured in
    // screen cells, not bytes: a Chinese character is three bytes and takes two cells.
    const size_t width = DisplayWidth(text);
    const size_t pad = progressWidth_ > width ? progressWidth_ - width : 0;
    // After a line of 30 cells a line of 24 gets 6 blanks; the second print puts the cursor back
    // at the end of the text.
    std::fprintf(out_, "\r%s%*s", text.c_str(), static_cast<int>(pad), "");
    if (pad > 0) std::fprintf(out_, "\r%s", text.c_str());
    std::fflush(out_);
    progressWidth_ = width;
}

void CliReceiver::ClearProgress() {
    std::lock_guard<std::mutex> hold(lock_);
    ClearProgressLocked();
}

void CliReceiver::ClearProgressLocked() {
    if (progressWidth_ == 0) return;
    std::fprintf(out_, "\r%*s\r", static_cast<int>(progressWidth_), "");
    std::fflush(out_);
    progressWidth_ = 0;
}
