// The console receiver plus what the messages need: the search's replies counted, and the one
// updating progress line on a terminal.
#pragma once
#include <cstdio>
#include <mutex>
#include <string>

#include "velkar/status/console_receiver.h"

class CliReceiver final : public ReceiverChannel {
public:
    explicit CliReceiver(std::FILE* out) : out_(out), console_(out) {}
    void DeliverStatusLine(Receiver receiver, std::u16string line) override;
    void DeliverJob(Receiver receiver, int32_t kind, std::unique_ptr<JobRecord> record) override;
    // Status lines are not printed (--quiet).
    void SetQuiet(bool quiet) { quiet_ = quiet; }

    bool SearchFinished();
    // Search replies print as "name  address  tcp:address", or tab-separated for scripts.
    void SetPorcelain(bool porcelain) { porcelain_ = porcelain; }
    size_t PrintersFound();
    // The search could not start: the system's error code.
    int SearchStartError();

    // Shows `text` as the one line that updates itself; status lines print over it.
    void ShowProgress(const std::string& text);
    void ClearProgress();

private:
    void ClearProgressLocked();

    std::FILE* out_;
    ConsoleReceiver console_;
    std::mutex lock_;
    bool searchFinished_ = false;
    bool porcelain_ = false;
    bool quiet_ = false;
    size_t printersFound_ = 0;
    int searchStartError_ = 0;
    size_t progressWidth_ = 0;  // screen cells of the progress line shown; 0 for none
};
