#include "zolvern/encode/parallel.h"

#include <pthread.h>
#include <unistd.h>

#include <atomic>

namespace {

struct SharedWork {
    void (*work)(void*, int);
    void* context;
    int count;
    std::atomic<int> next{0};
};

void RunShare(SharedWork* shared) {
    for (int i = shared->next.fetch_add(1); i < shared->count; i = shared->next.fetch_add(1))
        shared->work(shared->context, i);
}

void* HelperThread(void* arg) {
    RunShare(static_cast<SharedWork*>(arg));
    return nullptr;
}

}  // namespace

void ForEachShared(int count, void (*work)(void*, int), void* context) {
    SharedWork shared{work, context, count};
    pthread_t helper;
    // Each piece is taken by whichever thread is free, so a helper that the scheduler keeps
    // waiting (the print system runs other jobs too) only ever takes less.
    const bool helped = count > 1 && sysconf(_SC_NPROCESSORS_ONLN) > 1 &&
                        pthread_create(&helper, nullptr, HelperThread, &shared) == 0;
    RunShare(&shared);
    if (helped) pthread_join(helper, nullptr);
}
