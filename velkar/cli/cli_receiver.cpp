#include "velkar/cli/cli_receiver.h"

#include "velkar/shell/lang_table.h"

namespace {

bool StartsWith(const std::u16string& text, std::u16string_view head) {
    return text.size() >= head.size() && std::u16string_view(text).substr(0, head.size()) == head;
}

bool EndsWith(const std::u16string& text, std::u16string_view tail) {
    return text.size() >= tail.size() &&
           std::u16string_view(text).substr(text.size() - tail.size()) == tail;
}

}  // namespace

bool IsFailureText(const std::u16string& text) {
    const char16_t* openFailed = GetLangText(u"PortOpenFailed");
    if (openFailed != nullptr && text == openFailed) return true;
    return EndsWith(text, u" Failed!") || StartsWith(text, u"Job Refused");
}

void CliReceiver::DeliverStatusLine(Receiver receiver, std::u16string line) {
    const std::u16string text = StatusTextOf(line);
    if (text == u"Complete!") ++completes_;
    if (IsFailureText(text)) ++failures_;
    console_.DeliverStatusLine(receiver, std::move(line));
}

void CliReceiver::DeliverJob(Receiver receiver, int32_t kind, std::unique_ptr<JobRecord> record) {
    if (record && record->resultKind == SEARCH_FINISHED) searchFinished_ = true;
    console_.DeliverJob(receiver, kind, std::move(record));
}
