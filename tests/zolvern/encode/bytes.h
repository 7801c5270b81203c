#pragma once
// Small helpers for byte-exact encoder tests.

#include <cstddef>
#include <string>
#include <vector>

using Bytes = std::vector<unsigned char>;

inline Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

inline Bytes FromText(const std::string& text) { return Bytes(text.begin(), text.end()); }

// Calls a size-query encoder twice, checking that both calls agree.
template <typename Encode>
Bytes SizeQuery(Encode encode) {
    const size_t size = encode(nullptr);
    Bytes out(size, 0xEE);
    if (size) {
        const size_t again = encode(out.data());
        if (again != size) out.clear();
    }
    return out;
}
