// A settings page described once, beside its builders: each field with the member of the
// page's values it fills, what it takes, its label and its help; each button with the fields
// it reads and its builder. Front ends take their options, checks and help from here (the
// console commands do; a window maps its control IDs to the field names and holds the members
// through `held`/`hold`).
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "velkar/pages/page_result.h"
#include "velkar/shell/text_utf.h"

enum class FieldKind {
    Text,       // any text, sent as the page sends its field
    Number,     // a whole decimal number within the field's range
    HexNumber,  // a hexadecimal number ("0x" optional) within the field's range
    Address,    // a dotted IPv4 address
    Choice,     // one entry of a list, by name
    Flag,       // a check box: true or false
    HexBytes,   // `parts` hexadecimal bytes, one text
    Switches,   // eight DIP boxes as 0 or 1, box 1 first
};

// The numbers a field takes: what its bytes hold, narrowed to what the page means by it.
struct NumberRange {
    int64_t min = 0;
    int64_t max = 0;
    const char* unit = "";  // "mm", "s", "ms" or none
};

// Why a text names no value of its field.
enum class FieldFault {
    None,
    NotANumber,
    OutOfRange,
    NotAnAddress,
    NotAChoice,
    NotAFlag,
    NotHexBytes,
    NotSwitches,
};

// A member as a window's controls hold it, unchecked: the texts of an edit, an address or a row
// of edits; the entry chosen in a list (-1 for none); or check marks.
struct HeldValue {
    std::vector<std::u16string> texts;
    int entry = -1;
    std::vector<bool> marks;
};

template <typename Values>
struct FieldDescription {
    std::string name;  // the console option --name and the profile key
    FieldKind kind = FieldKind::Text;
    const char16_t* labelKey = nullptr;   // language key of the window's label, where it has one
    std::string help;                     // English; a front end translates it
    NumberRange range{};                  // Number, HexNumber
    std::vector<int64_t> alsoTaken;       // Number: listed values beyond the range
    std::vector<std::string> choices;     // Choice: names in list order
    std::vector<std::string> plainNames;  // Choice: none, or an easier name for each entry
    size_t parts = 0;                     // HexBytes
    bool sendsOption = false;             // giving it also checks its option's box (hardware)
    // Checks `text` and stores it in the member; on a fault the values are left as they were.
    std::function<FieldFault(Values&, std::string_view text)> take;
    // The member's value as `take` accepts it.
    std::function<std::string(const Values&)> shown;
    // The member as it stands and stored as given, without the checks of `take`: a window reads
    // its controls as they are and leaves their reading rules to the builders.
    std::function<HeldValue(const Values&)> held;
    std::function<void(Values&, const HeldValue&)> hold;
};

enum class ButtonKind {
    Fields,  // a Set button reading its fields
    OnOff,   // a button pair: on and off
    Press,   // a button that reads no field
};

template <typename Values>
struct ButtonDescription {
    std::string name;
    ButtonKind kind = ButtonKind::Fields;
    std::string help;
    std::vector<FieldDescription<Values>> fields;
    std::function<PageResult(const Values&, bool on)> build;
    // What it sends changes how the printer is reached (address, interface, serial speed,
    // USB identity): a run that sends several commands sends such ones last.
    bool changesReach = false;
};

template <typename Values>
struct PageDescription {
    std::string name;
    std::string help;
    std::vector<ButtonDescription<Values>> buttons;
    // Fields the page shows that no command carries: a window shows them, the console has no
    // option for them.
    std::vector<FieldDescription<Values>> unsent{};
};

// The checks and conversions behind the field makers. A number is stored as its plain decimal
// (or hexadecimal) text, which the builders read back as the same number.
FieldFault TakeNumberText(std::string_view text, const NumberRange& range,
                          const std::vector<int64_t>& alsoTaken, std::u16string* out);
FieldFault TakeHexNumberText(std::string_view text, const NumberRange& range, std::u16string* out);
FieldFault TakeAddressText(std::string_view text, std::u16string* out);
// The entry `text` names, or -1: by its name, else by its plain name (case ignored).
int FindChoice(std::string_view text, const std::vector<std::string>& choices,
               const std::vector<std::string>& plainNames = {});
// Whether `text` names choice `name`: case and blanks do not matter, and a name with a
// bracketed part ("CP437[U.S.A.,StandardEurope]") may be given without it.
bool ChoiceMatches(std::string_view text, std::string_view name);
// true/false, on/off, yes/no, 1/0.
bool ParseSwitch(std::string_view text, bool* on);
// Parts of one to two hex digits separated by ':' or '-'.
bool SplitHexBytes(std::string_view text, size_t count, std::vector<std::u16string>* parts);
// The number a page's builder reads from a decimal or hexadecimal field.
std::string DecimalShown(std::u16string_view text);
std::string HexShown(std::u16string_view text);

// A list's entries as choice names: the entry texts without blanks.
std::vector<std::string> EntryNames(const char16_t* const* entries, size_t count);
template <size_t N>
std::vector<std::string> EntryNames(const char16_t* const (&entries)[N]) {
    return EntryNames(entries, N);
}
// "0", "1", ... "count-1".
std::vector<std::string> NumberNames(int count);

// A field's description without its member; the makers below add the member.
template <typename V>
FieldDescription<V> FieldHead(std::string name, FieldKind kind, const char16_t* label,
                              std::string help) {
    FieldDescription<V> f;
    f.name = std::move(name);
    f.kind = kind;
    f.labelKey = label;
    f.help = std::move(help);
    return f;
}

// `held`/`hold` of a member that is one text, a list entry, or a run of texts or marks.
template <typename V>
void HoldText(FieldDescription<V>& f, std::u16string V::*member) {
    f.held = [member](const V& v) { return HeldValue{{v.*member}, -1, {}}; };
    f.hold = [member](V& v, const HeldValue& h) {
        if (!h.texts.empty()) v.*member = h.texts[0];
    };
}

template <typename V, typename M>
void HoldEntry(FieldDescription<V>& f, M V::*member) {
    f.held = [member](const V& v) { return HeldValue{{}, static_cast<int>(v.*member), {}}; };
    f.hold = [member](V& v, const HeldValue& h) { v.*member = static_cast<M>(h.entry); };
}

template <typename V, typename Run>
void HoldRun(FieldDescription<V>& f, Run V::*member) {
    f.held = [member](const V& v) {
        HeldValue h;
        for (const auto& item : v.*member) {
            if constexpr (std::is_same_v<std::decay_t<decltype(item)>, bool>)
                h.marks.push_back(item);
            else
                h.texts.push_back(item);
        }
        return h;
    };
    f.hold = [member](V& v, const HeldValue& h) {
        auto& run = v.*member;
        for (size_t i = 0; i < run.size(); ++i) {
            if constexpr (std::is_same_v<std::decay_t<decltype(run[i])>, bool>) {
                if (i < h.marks.size()) run[i] = h.marks[i];
            } else {
                if (i < h.texts.size()) run[i] = h.texts[i];
            }
        }
    };
}

// Field makers: each takes the member the field fills.
template <typename V>
FieldDescription<V> TextField(std::string name, const char16_t* label, std::string help,
                              std::u16string V::*member) {
    FieldDescription<V> f = FieldHead<V>(std::move(name), FieldKind::Text, label, std::move(help));
    f.take = [member](V& v, std::string_view text) {
        v.*member = Utf8ToUtf16(text);
        return FieldFault::None;
    };
    f.shown = [member](const V& v) { return Utf16ToUtf8(v.*member); };
    HoldText(f, member);
    return f;
}

template <typename V>
FieldDescription<V> NumberField(std::string name, const char16_t* label, std::string help,
                                std::u16string V::*member, NumberRange range,
                                std::vector<int64_t> alsoTaken = {}) {
    FieldDescription<V> f =
        FieldHead<V>(std::move(name), FieldKind::Number, label, std::move(help));
    f.range = range;
    f.alsoTaken = alsoTaken;
    f.take = [member, range, alsoTaken](V& v, std::string_view text) {
        return TakeNumberText(text, range, alsoTaken, &(v.*member));
    };
    f.shown = [member](const V& v) { return DecimalShown(v.*member); };
    HoldText(f, member);
    return f;
}

template <typename V>
FieldDescription<V> HexNumberField(std::string name, const char16_t* label, std::string help,
                                   std::u16string V::*member, NumberRange range) {
    FieldDescription<V> f =
        FieldHead<V>(std::move(name), FieldKind::HexNumber, label, std::move(help));
    f.range = range;
    f.take = [member, range](V& v, std::string_view text) {
        return TakeHexNumberText(text, range, &(v.*member));
    };
    f.shown = [member](const V& v) { return HexShown(v.*member); };
    HoldText(f, member);
    return f;
}

template <typename V>
FieldDescription<V> AddressField(std::string name, const char16_t* label, std::string help,
                                 std::u16string V::*member) {
    FieldDescription<V> f =
        FieldHead<V>(std::move(name), FieldKind::Address, label, std::move(help));
    f.take = [member](V& v, std::string_view text) { return TakeAddressText(text, &(v.*member)); };
    f.shown = [member](const V& v) { return Utf16ToUtf8(v.*member); };
    HoldText(f, member);
    return f;
}

// `M` is the member's type: an int or an enumeration counted from 0 in list order.
template <typename V, typename M>
FieldDescription<V> ChoiceField(std::string name, const char16_t* label, std::string help,
                                M V::*member, std::vector<std::string> choices,
                                std::vector<std::string> plainNames = {}) {
    FieldDescription<V> f =
        FieldHead<V>(std::move(name), FieldKind::Choice, label, std::move(help));
    f.choices = choices;
    f.plainNames = plainNames;
    f.take = [member, choices, plainNames](V& v, std::string_view text) {
        const int i = FindChoice(text, choices, plainNames);
        if (i < 0) return FieldFault::NotAChoice;
        v.*member = static_cast<M>(i);
        return FieldFault::None;
    };
    f.shown = [member, choices](const V& v) {
        const int i = static_cast<int>(v.*member);
        return i >= 0 && size_t(i) < choices.size() ? choices[size_t(i)] : std::to_string(i);
    };
    HoldEntry(f, member);
    return f;
}

template <typename V>
FieldDescription<V> FlagField(std::string name, const char16_t* label, std::string help,
                              bool V::*member) {
    FieldDescription<V> f = FieldHead<V>(std::move(name), FieldKind::Flag, label, std::move(help));
    f.take = [member](V& v, std::string_view text) {
        bool on = false;
        if (!ParseSwitch(text, &on)) return FieldFault::NotAFlag;
        v.*member = on;
        return FieldFault::None;
    };
    f.shown = [member](const V& v) { return std::string(v.*member ? "true" : "false"); };
    f.held = [member](const V& v) { return HeldValue{{}, -1, {v.*member}}; };
    f.hold = [member](V& v, const HeldValue& h) {
        if (!h.marks.empty()) v.*member = h.marks[0];
    };
    return f;
}

template <typename V, size_t N>
FieldDescription<V> HexBytesField(std::string name, const char16_t* label, std::string help,
                                  std::array<std::u16string, N> V::*member) {
    FieldDescription<V> f =
        FieldHead<V>(std::move(name), FieldKind::HexBytes, label, std::move(help));
    f.parts = N;
    f.take = [member](V& v, std::string_view text) {
        std::vector<std::u16string> parts;
        if (!SplitHexBytes(text, N, &parts)) return FieldFault::NotHexBytes;
        for (size_t i = 0; i < N; ++i) (v.*member)[i] = parts[i];
        return FieldFault::None;
    };
    f.shown = [member](const V& v) {
        std::string text;
        for (const std::u16string& part : v.*member) {
            if (!text.empty()) text += ':';
            text += Utf16ToUtf8(part);
        }
        return text;
    };
    HoldRun(f, member);
    return f;
}

template <typename V>
FieldDescription<V> SwitchesField(std::string name, const char16_t* label, std::string help,
                                  std::array<bool, 8> V::*member) {
    FieldDescription<V> f =
        FieldHead<V>(std::move(name), FieldKind::Switches, label, std::move(help));
    f.take = [member](V& v, std::string_view text) {
        if (text.size() != 8 || text.find_first_not_of("01") != std::string_view::npos)
            return FieldFault::NotSwitches;
        for (size_t i = 0; i < 8; ++i) (v.*member)[i] = text[i] == '1';
        return FieldFault::None;
    };
    f.shown = [member](const V& v) {
        std::string text;
        for (bool on : v.*member) text.push_back(on ? '1' : '0');
        return text;
    };
    HoldRun(f, member);
    return f;
}

// Button makers.
template <typename V>
ButtonDescription<V> SetButton(std::string name, std::string help,
                               std::vector<FieldDescription<V>> fields,
                               PageResult (*build)(const V&), bool changesReach = false) {
    return {std::move(name),
            ButtonKind::Fields,
            std::move(help),
            std::move(fields),
            [build](const V& v, bool) { return build(v); },
            changesReach};
}

template <typename V>
ButtonDescription<V> OnOffButton(std::string name, std::string help, PageResult (*build)(bool),
                                 bool changesReach = false) {
    return {std::move(name),
            ButtonKind::OnOff,
            std::move(help),
            {},
            [build](const V&, bool on) { return build(on); },
            changesReach};
}

template <typename V>
ButtonDescription<V> PressButton(std::string name, std::string help,
                                 std::function<PageResult(const V&)> build) {
    return {std::move(name), ButtonKind::Press, std::move(help), {}, [build](const V& v, bool) {
                return build(v);
            }};
}
