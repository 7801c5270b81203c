// toml++ is used without exceptions: a parse failure comes back as a value with its place.
#include "velkar/cli/profile.h"

#include <toml++/toml.h>

#include "velkar/cli/cli_texts.h"

#include <algorithm>
#include <cstdio>
#include <map>

namespace {

// A TOML basic string: quotes, backslashes and control characters escaped.
std::string Quoted(std::string_view text) {
    std::string out = "\"";
    // Read as unsigned, so the bytes of UTF-8 sequences are not negative, fail the test for
    // control characters and are copied unchanged.
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out.push_back('\\');
            out.push_back(static_cast<char>(c));
        } else if (c < 0x20 || c == 0x7F) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04X", c);
            out += escape;
        } else {
            out.push_back(static_cast<char>(c));
        }
    }
    return out + "\"";
}

// Accepts an optional minus and one to nine digits without a leading zero, as TOML demands of a
// bare integer. "0" and "-12" pass; "007", "-" and "1234567890" do not.
bool IsPlainInteger(std::string_view text) {
    size_t start = !text.empty() && text[0] == '-' ? 1 : 0;
    if (text.size() <= start || text.size() > start + 9) return false;
    if (text.size() > start + 1 && text[start] == '0') return false;
    return text.find_first_not_of("0123456789", start) == std::string_view::npos;
}

std::string ValueText(const PageField& field, const std::string& value) {
    switch (field.kind) {
        case FieldKind::Flag:
            return value;
        case FieldKind::Number:
            // A number that cannot stand bare is written in quotes, which FieldText accepts for a
            // Number as well.
            return IsPlainInteger(value) ? value : Quoted(value);
        default:
            break;
    }
    // The remaining kinds are quoted, hex numbers among them, because FieldText takes a bare
    // integer only for Number and Choice.
    return Quoted(value);
}

// "# " lines of at most about 96 characters.
void CommentWrapped(std::string& out, const std::string& prefix,
                    const std::vector<std::string>& words) {
    std::string line = "#   " + prefix;
    for (size_t i = 0; i < words.size(); ++i) {
        std::string word = words[i] + (i + 1 < words.size() ? "," : "");
        // The 1 is the space before the word. A word too long for any line still gets a line of
        // its own, beyond the limit, since words are never split.
        if (DisplayWidth(line) + DisplayWidth(word) + 1 > 96) {
            out += line + "\n";
            line = "#    ";
        }
        line += " " + word;
    }
    out += line + "\n";
}

void DumpField(std::string& out, const PageField& field, const PageValues& defaults) {
    // Only the "# " in front has to be removed to turn this line into a valid key.
    out += "# " + field.name + " = " + ValueText(field, field.shown(defaults)) + "\n";
    const std::string help = FieldHelpText(field);
    if (field.kind == FieldKind::Choice) {
        CommentWrapped(out, help + Tr(", one of:"), field.choices);
    } else {
        out += "#   " + help + (field.kind == FieldKind::Flag ? Tr(": true or false") : "") + "\n";
    }
}

std::string Location(const std::string& name, const toml::source_region& where) {
    return name + ":" + std::to_string(where.begin.line);
}

// Lists the names that FindPageSwitch and FindPageField accept for this page, so the message about
// an unknown key suggests only keys that work.
std::vector<std::string> KeysOf(const PageCommand& page) {
    std::vector<std::string> keys;
    for (const PageAction& action : page.buttons) {
        if (action.kind != ButtonKind::Fields) keys.push_back(action.name);
        for (const PageField& field : action.fields) keys.push_back(field.name);
    }
    return keys;
}

std::string Joined(const std::vector<std::string>& words) {
    std::string joined;
    for (const std::string& w : words) joined += (joined.empty() ? "" : ", ") + w;
    return joined;
}

// The text a field takes from a TOML value; false with the reason.
bool FieldText(const PageField& field, const toml::node& value, std::string* text,
               std::string* reason) {
    // A flag takes only a bare TOML boolean; "true" in quotes is refused.
    if (field.kind == FieldKind::Flag) {
        if (!value.is_boolean()) return *reason = Tr("needs true or false"), false;
        *text = value.as_boolean()->get() ? "true" : "false";
        return true;
    }
    if (value.is_string()) {
        *text = value.as_string()->get();
        return true;
    }
    // A bare 5 becomes the text "5" for these two kinds. Other kinds need quotes, and dates,
    // floats, arrays and tables are refused for every kind.
    const bool numeric = field.kind == FieldKind::Number || field.kind == FieldKind::Choice;
    if (value.is_integer() && numeric) {
        *text = std::to_string(value.as_integer()->get());
        return true;
    }
    *reason = numeric ? Tr("needs a text or a number") : Tr("needs a text in quotes");
    return false;
}

// The line is kept beside the finished message so that the faults can be sorted by their place in
// the file.
struct Fault {
    uint32_t line;
    std::string text;
};

}  // namespace

std::string DumpProfile(const PageValues& defaults) {
    std::string out;
    for (const char* line :
         {Tr("velkar-cli profile. Apply it with:  velkar-cli --port tcp:ADDRESS apply FILE"),
          Tr("Every key is commented out at its page's default: the keys uncommented are sent."),
          Tr("Pages go in this file's order, the commands of a page in the page's button order."),
          Tr("All values are checked before anything is sent.")})
        out += std::string("# ") + line + "\n";
    for (const PageCommand& page : PageCommands()) {
        out += "\n[" + page.name + "]\n# " + Tr(page.help) + "\n";
        for (const PageAction& action : page.buttons) {
            switch (action.kind) {
                case ButtonKind::OnOff:
                    out += "# " + action.name + " = true\n#   " + Tr(action.help) +
                           Tr(": true for on, false for off") + "\n";
                    break;
                case ButtonKind::Press:
                    out += "# " + action.name + " = true\n#   " + Tr(action.help) + "\n";
                    break;
                case ButtonKind::Fields:
                    // With a single button the page's own help already introduces the fields, so
                    // the subheading is left out.
                    if (page.buttons.size() > 1) out += "# -- " + Tr(action.help) + ":\n";
                    for (const PageField& field : action.fields) DumpField(out, field, defaults);
                    break;
            }
        }
    }
    return out;
}

bool ReadProfile(std::string_view text, const std::string& name, const PageValues& defaults,
                 std::vector<ProfileSection>* sections, std::string* errors) {
    toml::parse_result parsed = toml::parse(text, name);
    // Without exceptions a failed parse holds an error instead of a table, so this test must come
    // before table(). A syntax error is reported alone, as there are no sections to check.
    if (!parsed) {
        const toml::parse_error& error = parsed.error();
        *errors = Location(name, error.source()) + ": " + std::string(error.description());
        return false;
    }
    const toml::table& root = parsed.table();
    // Faults are collected rather than returned at once, so one run reports every bad key of the
    // file.
    std::vector<Fault> faults;
    std::map<const PageCommand*, ProfileSection> found;
    for (auto&& [key, node] : root) {
        const uint32_t keyLine = key.source().begin.line;
        const PageCommand* page = FindPageCommand(key.str());
        // Tested before the page name, so that a line such as basic = 1 gets the hint about
        // sections although the page exists.
        if (!node.is_table()) {
            faults.push_back({keyLine, name + ":" + std::to_string(keyLine) + ": " +
                                           std::string(key.str()) + ": " +
                                           Tr("keys belong in a page section such as [basic]")});
            continue;
        }
        if (!page) {
            std::vector<std::string> pages;
            for (const PageCommand& p : PageCommands()) pages.push_back(p.name);
            faults.push_back({keyLine, name + ":" + std::to_string(keyLine) + ": [" +
                                           std::string(key.str()) +
                                           "]: " + Tr("no such page; pages are ") + Joined(pages)});
            continue;
        }
        ProfileSection section;
        section.plan = StartPagePlan(*page, defaults);
        section.line = static_cast<int>(node.source().begin.line);
        for (auto&& [fieldKey, value] : *node.as_table()) {
            const uint32_t line = fieldKey.source().begin.line;
            const std::string at = name + ":" + std::to_string(line) + ": [" + page->name + "] " +
                                   std::string(fieldKey.str()) + ": ";
            // Switches are looked up first; if a page had a switch and a field of the same name,
            // the key would mean the switch.
            if (const PageAction* action = FindPageSwitch(*page, fieldKey.str())) {
                if (!value.is_boolean()) {
                    faults.push_back({line, at + Tr("needs true or false")});
                    continue;
                }
                GiveSwitch(&section.plan, *action, value.as_boolean()->get());
                // Recorded for false as well: an OnOff switched off is still sent, and a refusal
                // needs a line to point to.
                section.keys.push_back({action->name, static_cast<int>(line)});
                continue;
            }
            const PageField* field = FindPageField(*page, fieldKey.str());
            if (!field) {
                faults.push_back({line, at + Tr("no such key; keys are ") + Joined(KeysOf(*page))});
                continue;
            }
            std::string fieldText, reason;
            if (!FieldText(*field, value, &fieldText, &reason)) {
                faults.push_back({line, at + reason});
                continue;
            }
            // The value goes through the same GiveField as any other given text, so the page's own
            // rules decide whether it is accepted.
            const FieldFault fault = GiveField(&section.plan, *field, fieldText);
            if (fault != FieldFault::None) {
                faults.push_back({line, at + FieldFaultText(*field, fieldText, fault)});
                continue;
            }
            section.keys.push_back({field->name, static_cast<int>(line)});
        }
        // A section sends only what its keys ask for (the flash page too, pressed by naming it).
        if (!section.keys.empty() && PlanSendsSomething(section.plan))
            found[page] = std::move(section);
    }
    if (!faults.empty()) {
        // toml++ walks a table by key name, not by line, so the faults are put back into file
        // order here. The stable sort keeps faults on the same line in the order they were found.
        std::stable_sort(faults.begin(), faults.end(),
                         [](const Fault& a, const Fault& b) { return a.line < b.line; });
        errors->clear();
        for (const Fault& f : faults) *errors += (errors->empty() ? "" : "\n") + f.text;
        // Returns before `sections` is touched, so a profile with even one fault yields no new
        // sections.
        return false;
    }
    sections->clear();
    // Walks the page table because `found` is ordered by address; this gives the pages' fixed
    // order whatever the order in the file.
    for (const PageCommand& page : PageCommands()) {
        auto it = found.find(&page);
        if (it != found.end()) sections->push_back(std::move(it->second));
    }
    return true;
}

ProfileKey ProfileKeyOf(const ProfileSection& section, const PageAction& action) {
    for (const ProfileKey& key : section.keys) {
        // A Fields button's name is never a key in a profile, so only OnOff and Press actions are
        // matched by name; Fields buttons are found through their fields below.
        if (key.key == action.name && action.kind != ButtonKind::Fields) return key;
        for (const PageField& field : action.fields) {
            if (field.name == key.key) return key;
        }
    }
    // Reached when no key belongs to the action, so the message can still point at the section.
    return {std::string(), section.line};
}
