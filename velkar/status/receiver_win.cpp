#include "velkar/status/receiver_win.h"

#include <utility>

namespace {

// What a message carries: it lives on the delivering thread's stack while SendMessage runs,
// so whatever the window procedure did not take out of it is freed with it.
struct StatusTextDelivery {
    std::u16string text;
};

struct JobRecordDelivery {
    std::unique_ptr<JobRecord> record;
};

}  // namespace

// No IsWindow check first: the window may go between it and SendMessage anyway, and a
// SendMessage to a window that is gone just returns.
void Win32ReceiverChannel::DeliverStatusLine(Receiver receiver, std::u16string line) {
    StatusTextDelivery delivery{std::move(line)};
    SendMessageW(WindowOf(receiver), WM_STATUS_TEXT, reinterpret_cast<WPARAM>(&delivery), 0);
}

void Win32ReceiverChannel::DeliverJob(Receiver receiver, int32_t kind,
                                      std::unique_ptr<JobRecord> record) {
    JobRecordDelivery delivery{std::move(record)};
    SendMessageW(WindowOf(receiver), WM_JOB, static_cast<WPARAM>(kind),
                 reinterpret_cast<LPARAM>(&delivery));
}

std::u16string TakeStatusText(WPARAM wParam) {
    auto* delivery = reinterpret_cast<StatusTextDelivery*>(wParam);
    return delivery ? std::move(delivery->text) : std::u16string();
}

std::unique_ptr<JobRecord> TakeJobRecord(LPARAM lParam) {
    auto* delivery = reinterpret_cast<JobRecordDelivery*>(lParam);
    return delivery ? std::move(delivery->record) : nullptr;
}
