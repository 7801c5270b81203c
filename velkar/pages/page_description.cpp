/*
 * Holds the checks and conversions that the field makers in the header wrap into each field's
 * functions. Text from a front end is checked and stored in a form the page builders can read
 * back, or a FieldFault is returned and the output is left alone. Choice and switch names are
 * compared after folding, while the shown functions go the other way and turn a stored text into
 * the number a builder would read.
 */
#include "velkar/pages/page_description.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "velkar/pages/text_rules.h"

namespace {

// Drops spaces and lowers ASCII letters only; other bytes, including those of UTF-8 characters,
// pass unchanged.
std::string Folded(std::string_view text) {
    std::string folded;
    for (char c : text) {
        if (c == ' ') continue;
        folded.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
    }
    return folded;
}

bool IsHexDigit(char c) { return HexDigitValue(c) >= 0; }

// Digits only after an optional sign; anything else (blanks, a unit, a fraction) is no number.
bool ReadInteger(std::string_view text, int64_t* value) {
    // std::from_chars does not accept a leading plus, so it is removed first. A minus after it is
    // then not allowed, which makes +-5 no number.
    const bool plus = !text.empty() && text[0] == '+';
    if (plus) text.remove_prefix(1);
    const size_t first = !plus && !text.empty() && text[0] == '-' ? 1 : 0;
    if (text.size() <= first || text[first] < '0' || text[first] > '9') return false;
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, *value);
    // A number too long for 64 bits is out of every field's range, not "no number".
    if (error == std::errc::result_out_of_range && stop == end) {
        *value = text[0] == '-' ? INT64_MIN : INT64_MAX;
        return true;
    }
    // Requiring the parse to reach the end is what rejects 12mm, where it stops at the m.
    return error == std::errc() && stop == end;
}

}  // namespace

FieldFault TakeNumberText(std::string_view text, const NumberRange& range,
                          const std::vector<int64_t>& alsoTaken, std::u16string* out) {
    int64_t value = 0;
    if (!ReadInteger(text, &value)) return FieldFault::NotANumber;
    // Listed values are taken even outside the range. What is stored is the number written anew,
    // so +007 becomes 7.
    const bool listed = std::find(alsoTaken.begin(), alsoTaken.end(), value) != alsoTaken.end();
    if (!listed && (value < range.min || value > range.max)) return FieldFault::OutOfRange;
    *out = Utf8ToUtf16(std::to_string(value));
    return FieldFault::None;
}

FieldFault TakeHexNumberText(std::string_view text, const NumberRange& range, std::u16string* out) {
    // The prefix is cut only when something follows it; a bare 0x keeps its x and fails the digit
    // check.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
        text.remove_prefix(2);
    if (text.empty() || !std::all_of(text.begin(), text.end(), IsHexDigit))
        return FieldFault::NotANumber;
    // Digits only, checked above: too many of them is out of range, not "no number".
    int64_t value = 0;
    if (std::from_chars(text.data(), text.data() + text.size(), value, 16).ec != std::errc())
        value = INT64_MAX;
    if (value < range.min || value > range.max) return FieldFault::OutOfRange;
    char hex[24];
    // At least four digits are written, so 1f is stored as 0x001F; 16 digits, the prefix and the
    // end mark still fit the buffer.
    std::snprintf(hex, sizeof hex, "0x%04llX", static_cast<unsigned long long>(value));
    *out = Utf8ToUtf16(hex);
    return FieldFault::None;
}

FieldFault TakeAddressText(std::string_view text, std::u16string* out) {
    int parts = 0;
    size_t start = 0;
    // The loop runs one step past the last character to close the final part, so an empty text or
    // a trailing dot yields an empty part and is refused.
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != '.') continue;
        const std::string_view part = text.substr(start, i - start);
        int64_t value = 0;
        // The part counter comes last in the chain and so counts only valid parts. Leading zeros
        // are read as decimal, and the address is stored as typed.
        if (part.empty() || part.size() > 3 ||
            !std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; }) ||
            !ReadInteger(part, &value) || value > 255 || ++parts > 4)
            return FieldFault::NotAnAddress;
        start = i + 1;
    }
    if (parts != 4) return FieldFault::NotAnAddress;
    *out = Utf8ToUtf16(text);
    return FieldFault::None;
}

bool ChoiceMatches(std::string_view text, std::string_view name) {
    const std::string given = Folded(text);
    const std::string full = Folded(name);
    if (given == full) return true;
    const size_t bracket = full.find('[');
    // cp437 matches CP437[U.S.A.,StandardEurope]. Requiring text before the bracket keeps an empty
    // input from matching a name that starts with one.
    return bracket != std::string::npos && bracket > 0 && given == full.substr(0, bracket);
}

// Full names are tried for the whole list before any plain name, so an entry's own name wins over
// an equal plain name earlier in the list.
int FindChoice(std::string_view text, const std::vector<std::string>& choices,
               const std::vector<std::string>& plainNames) {
    for (size_t i = 0; i < choices.size(); ++i) {
        if (ChoiceMatches(text, choices[i])) return static_cast<int>(i);
    }
    const std::string given = Folded(text);
    for (size_t i = 0; i < plainNames.size() && i < choices.size(); ++i) {
        if (given == Folded(plainNames[i])) return static_cast<int>(i);
    }
    return -1;
}

bool ParseSwitch(std::string_view text, bool* on) {
    const std::string folded = Folded(text);
    for (const char* yes : {"true", "on", "yes", "1"}) {
        // The comma expression stores the result and returns true; an unknown word leaves the
        // caller's value untouched.
        if (folded == yes) return *on = true, true;
    }
    for (const char* no : {"false", "off", "no", "0"}) {
        if (folded == no) return *on = false, true;
    }
    return false;
}

// On failure the list may hold the parts read so far, so callers should use it only after true.
// 0:1b-FF with count 3 gives 0, 1b and FF, digits and case kept.
bool SplitHexBytes(std::string_view text, size_t count, std::vector<std::u16string>* parts) {
    parts->clear();
    size_t start = 0;
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != ':' && text[i] != '-') continue;
        const std::string_view part = text.substr(start, i - start);
        if (part.empty() || part.size() > 2 || !std::all_of(part.begin(), part.end(), IsHexDigit))
            return false;
        parts->push_back(Utf8ToUtf16(part));
        start = i + 1;
    }
    return parts->size() == count;
}

// Reads with the same function the builders use, so the result is the number sent rather than the
// text typed.
std::string DecimalShown(std::u16string_view text) {
    return std::to_string(DecimalTextToInt(text));
}

std::string HexShown(std::u16string_view text) {
    char hex[16];
    // Only the low 16 bits are shown, always as four digits.
    std::snprintf(hex, sizeof hex, "0x%04X", static_cast<unsigned>(HexTextToUInt(text) & 0xFFFF));
    return hex;
}

std::vector<std::string> EntryNames(const char16_t* const* entries, size_t count) {
    std::vector<std::string> names;
    for (size_t i = 0; i < count; ++i) {
        std::string name;
        // From MAC becomes FromMAC, one word for a command line; case can stay because matching
        // ignores it.
        for (char c : Utf16ToUtf8(entries[i]))
            if (c != ' ') name.push_back(c);
        names.push_back(name);
    }
    return names;
}

// A count of zero or less gives an empty list.
std::vector<std::string> NumberNames(int count) {
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) names.push_back(std::to_string(i));
    return names;
}
