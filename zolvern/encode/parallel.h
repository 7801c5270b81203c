#pragma once
// Independent pieces of work shared between the calling thread and a second one.

#include <type_traits>

// Calls work(context, i) once for each i in 0 .. count - 1, on the calling thread and, when the
// machine has a second processor and a thread can be had, on one more; returns once every call
// has returned. The calls must not depend on one another's results or order.
void ForEachShared(int count, void (*work)(void* context, int i), void* context);

template <typename Work>
void ForEachShared(int count, Work&& work) {
    ForEachShared(
        count,
        [](void* context, int i) { (*static_cast<std::remove_reference_t<Work>*>(context))(i); },
        &work);
}
