/*
 * Matches words the user typed against known names, and puts words back into the order they were
 * typed. ClosestName scores each candidate with EditDistance and keeps one only when it is near
 * enough and has no rival. InTypedOrder does not use the distance: it looks for exact matches.
 */
#include "velkar/cli/cli_suggest.h"

#include <algorithm>
#include <cctype>

namespace {

// Optimal string alignment distance, case ignored.
size_t EditDistance(std::string_view a, std::string_view b) {
    // std::tolower is undefined for negative values, so each char passes through unsigned char
    // first.
    const auto same = [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    };
    std::vector<std::vector<size_t>> d(a.size() + 1, std::vector<size_t>(b.size() + 1));
    for (size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
    for (size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        for (size_t j = 1; j <= b.size(); ++j) {
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1,
                                d[i - 1][j - 1] + (same(a[i - 1], b[j - 1]) ? 0 : 1)});
            // A swap of neighbours is charged one edit from the state before both letters: "prot"
            // against "port" gives 1, not 2.
            if (i > 1 && j > 1 && same(a[i - 1], b[j - 2]) && same(a[i - 2], b[j - 1]))
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    }
    return d[a.size()][b.size()];
}

}  // namespace

std::string ClosestName(std::string_view typed, const std::vector<std::string>& names) {
    // Two edits in a long name, one in a short one: more would suggest unrelated names.
    const std::string_view core = typed.substr(typed.find_first_not_of('-') == std::string::npos
                                                   ? typed.size()
                                                   : typed.find_first_not_of('-'));
    // Leading dashes do not count as length: --port has four letters and allows one edit. With
    // limit 0 only a difference in case can still match.
    const size_t limit = core.size() >= 6 ? 2 : core.size() >= 3 ? 1 : 0;
    std::string best;
    size_t bestDistance = limit + 1;
    bool tie = false;
    for (const std::string& name : names) {
        const size_t distance = EditDistance(typed, name);
        if (distance < bestDistance) {
            best = name;
            bestDistance = distance;
            tie = false;
        } else if (distance == bestDistance && name != best) {
            // A name listed twice is no rival to itself, and a closer name found later clears the
            // tie.
            tie = true;
        }
    }
    return bestDistance <= limit && best != typed && !tie ? best : std::string();
}

std::vector<std::string> InTypedOrder(std::vector<std::string> words,
                                      const std::vector<std::string>& typed) {
    std::vector<bool> used(typed.size(), false);
    std::vector<std::pair<size_t, std::string>> placed;
    for (std::string& word : words) {
        // typed.size() marks a word as not found; it sorts after every real index, and the stable
        // sort keeps such words in their given order.
        size_t at = typed.size();
        for (size_t i = 0; i < typed.size(); ++i) {
            if (!used[i] && typed[i] == word) {
                used[i] = true;
                at = i;
                break;
            }
        }
        placed.emplace_back(at, std::move(word));
    }
    std::stable_sort(placed.begin(), placed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::string> ordered;
    for (auto& [at, word] : placed) ordered.push_back(std::move(word));
    return ordered;
}
