// The name a mistyped command or option most likely meant.
#pragma once
#include <string>
#include <string_view>
#include <vector>

// The entry of `names` closest to `typed` (a letter left out, added, changed or two swapped
// count as one edit each), when it is close enough to be a slip of the fingers; empty if none
// is, or if two are equally close.
std::string ClosestName(std::string_view typed, const std::vector<std::string>& names);

// `words` in the order they stand in `typed` (each taken at its next unused place there);
// words not found keep their place after the found ones.
std::vector<std::string> InTypedOrder(std::vector<std::string> words,
                                      const std::vector<std::string>& typed);
