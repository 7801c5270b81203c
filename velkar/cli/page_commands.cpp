/*
 * Turns each page's typed description into a command over one PageValues, so pages with different
 * value types fit in one table. A run looks up its page there, StartPagePlan copies the defaults
 * into a plan, GiveField, GiveSwitch and GiveDefaults change the values and mark buttons as
 * pressed, and BuildPagePlan calls the builders of the pressed buttons. Fields and actions are
 * recognised by their address in the table, so those given to a plan must come from the plan's own
 * page, not from a copy.
 */
#include "velkar/cli/page_commands.h"

#include <algorithm>

#include "velkar/cli/cli_texts.h"
#include "velkar/status/status_line.h"
#include "velkar/system/mac_address.h"

namespace {

// A page's description over the values of every page: `part` is the page's own values.
template <typename V>
PageField FieldOver(const FieldDescription<V>& desc, V PageValues::*part) {
    PageField field = FieldHead<PageValues>(desc.name, desc.kind, desc.labelKey, desc.help);
    field.range = desc.range;
    field.alsoTaken = desc.alsoTaken;
    field.choices = desc.choices;
    field.plainNames = desc.plainNames;
    field.parts = desc.parts;
    field.sendsOption = desc.sendsOption;
    // The captured member pointer picks the page's part out of PageValues, so the type V is gone
    // from the field's signature and the page's own function still sees only its own values.
    field.take = [take = desc.take, part](PageValues& v, std::string_view text) {
        return take(v.*part, text);
    };
    field.shown = [shown = desc.shown, part](const PageValues& v) { return shown(v.*part); };
    return field;
}

template <typename V>
PageCommand CommandOf(const PageDescription<V>& desc, V PageValues::*part) {
    PageCommand command{desc.name, desc.help, {}};
    for (const ButtonDescription<V>& button : desc.buttons) {
        // The two empty members are the fields and the builder, filled in below once they are
        // bound to `part`.
        PageAction action{button.name, button.kind, button.help, {}, {}, button.changesReach};
        for (const FieldDescription<V>& field : button.fields)
            action.fields.push_back(FieldOver(field, part));
        action.build = [build = button.build, part](const PageValues& v, bool on) {
            return build(v.*part, on);
        };
        command.buttons.push_back(std::move(action));
    }
    return command;
}

std::string JoinNames(const std::vector<std::string>& names) {
    std::string joined;
    for (const std::string& n : names) joined += (joined.empty() ? "" : ", ") + n;
    return joined;
}

// For example, a decimal range of 0 to 255 with unit "mm" that also takes 300 reads "0 to 255 mm,
// or 300"; a hex range of 1 to 65535 reads "0x0001 to 0xFFFF".
std::string RangeText(const PageField& field) {
    const NumberRange& r = field.range;
    std::string text;
    if (field.kind == FieldKind::HexNumber)
        text = Format(Tr("0x%04llX to 0x%04llX"), static_cast<unsigned long long>(r.min),
                      static_cast<unsigned long long>(r.max));
    else
        text = Format(Tr("%lld to %lld"), static_cast<long long>(r.min),
                      static_cast<long long>(r.max));
    // The unit is dereferenced without a null check: a range without a unit needs an empty string
    // here.
    if (*r.unit) text += std::string(" ") + r.unit;
    if (!field.alsoTaken.empty()) {
        std::vector<std::string> listed;
        for (int64_t n : field.alsoTaken) listed.push_back(std::to_string(n));
        text += Tr(", or ") + JoinNames(listed);
    }
    return text;
}

}  // namespace

PageValues DefaultPageValues(const PortRecord& port, int32_t language) {
    PageValues v;
    // A print queue's record carries the speed of the serial port it prints to, if any.
    if (port.kind == COM || port.kind == DRIVER) {
        v.basic.baudRate = BaudEntryForPortRate(port.baudRate);
        v.vtb.baudRate = BaudEntryForPortRate(port.baudRate);
    }
    v.vtb.codePage = VtbDefaultCodePageEntry(language);
    v.flash.mac = FirstAdapterMacAddress();
    // The clock is read once, so that all seven parts belong to the same moment.
    const LocalTimeParts now = ReadLocalTime();
    v.flash.time = {now.year,   now.month,  now.day,        now.hour,
                    now.minute, now.second, now.millisecond};
    return v;
}

const std::vector<PageCommand>& PageCommands() {
    // Built on the first call and constant from then on. Plans, the Find functions and refusedBy
    // hold pointers into this vector, which stay valid because it is never changed or rebuilt.
    static const std::vector<PageCommand> pages = {
        CommandOf(BasicPageDescription(), &PageValues::basic),
        CommandOf(EthernetPageDescription(), &PageValues::ethernet),
        CommandOf(WifiPageDescription(), &PageValues::wifi),
        CommandOf(NetPageDescription(), &PageValues::net),
        CommandOf(BluetoothPageDescription(), &PageValues::bluetooth),
        CommandOf(BlackMarkPageDescription(), &PageValues::blackmark),
        CommandOf(HardwarePageDescription(), &PageValues::hardware),
        CommandOf(AirSerialPageDescription(), &PageValues::airserial),
        CommandOf(FlashPageDescription(), &PageValues::flash),
        CommandOf(VtbPageDescription(), &PageValues::vtb),
        CommandOf(MqttPageDescription(), &PageValues::mqtt),
        CommandOf(GprsPageDescription(), &PageValues::gprs),
        CommandOf(LabelPageDescription(), &PageValues::label),
        CommandOf(CutterPageDescription(), &PageValues::cutter),
        CommandOf(UsbIdPageDescription(), &PageValues::usb),
        CommandOf(R917PageDescription(), &PageValues::r917),
    };
    return pages;
}

const PageCommand* FindPageCommand(std::string_view name) {
    for (const PageCommand& page : PageCommands()) {
        if (page.name == name) return &page;
    }
    return nullptr;
}

// Searches the fields of every button in button order and returns the first match, so a field name
// has to be unique within its page to be reachable.
const PageField* FindPageField(const PageCommand& page, std::string_view name) {
    for (const PageAction& action : page.buttons) {
        for (const PageField& field : action.fields) {
            if (field.name == name) return &field;
        }
    }
    return nullptr;
}

const PageAction* FindPageSwitch(const PageCommand& page, std::string_view name) {
    for (const PageAction& action : page.buttons) {
        // The name of a Fields button is not an option: such a button is pressed by giving one of
        // its fields.
        if (action.kind != ButtonKind::Fields && action.name == name) return &action;
    }
    return nullptr;
}

std::string FieldHelpText(const PageField& field) {
    std::string help = Tr(field.help) + (field.sendsOption ? Tr(" (sends this option)") : "");
    if (field.kind == FieldKind::Number || field.kind == FieldKind::HexNumber)
        help += " (" + RangeText(field) + ")";
    return help;
}

std::string FieldFaultText(const PageField& field, std::string_view text, FieldFault fault) {
    // A string_view need not end in a null character, which %s relies on, hence the copy.
    const std::string given(text);
    switch (fault) {
        case FieldFault::NotANumber:
            return Format(Tr("'%s' is not a whole number (%s)"), given.c_str(),
                          RangeText(field).c_str());
        case FieldFault::OutOfRange:
            return Format(Tr("%s is out of range (%s)"), given.c_str(), RangeText(field).c_str());
        case FieldFault::NotAnAddress:
            return Format(Tr("'%s' is not an IPv4 address (four numbers 0 to 255 joined by dots)"),
                          given.c_str());
        case FieldFault::NotAChoice:
            // The plain names are the ones to suggest; the list's own stay accepted.
            return Format(
                Tr("'%s' is none of %s"), given.c_str(),
                JoinNames(field.plainNames.empty() ? field.choices : field.plainNames).c_str());
        case FieldFault::NotAFlag:
            return Format(Tr("'%s' is not true or false"), given.c_str());
        case FieldFault::NotHexBytes:
            return Format(Tr("needs %zu hex bytes separated by ':'"), field.parts);
        case FieldFault::NotSwitches:
            return Tr("needs eight 0 or 1, box 1 first");
        case FieldFault::None:
            break;
    }
    return {};
}

PagePlan StartPagePlan(const PageCommand& page, const PageValues& defaults) {
    // The plan keeps a pointer to the page but its own copy of the values, so several plans can
    // start from the same defaults.
    PagePlan plan{&page, defaults, {}, {}};
    // A page whose one button reads nothing (the flash page) is pressed by naming it; a Set
    // button waits for its fields, so that no page sends its defaults unasked.
    const bool onlyPress = page.buttons.size() == 1 && page.buttons[0].kind == ButtonKind::Press;
    // `pressed` and `on` run parallel to page.buttons: the same index means the same button in all
    // three.
    plan.pressed.assign(page.buttons.size(), onlyPress);
    plan.on.assign(page.buttons.size(), false);
    return plan;
}

FieldFault GiveField(PagePlan* plan, const PageField& field, std::string_view text) {
    const std::vector<PageAction>& buttons = plan->page->buttons;
    for (size_t a = 0; a < buttons.size(); ++a) {
        for (const PageField& f : buttons[a].fields) {
            // Compared by address, not by name, because the loop has to find which button owns
            // this very field.
            if (&f != &field) continue;
            const FieldFault fault = field.take(plan->values, text);
            // A fault leaves the button as it was, so an earlier good field of the same button
            // still keeps it pressed.
            if (fault == FieldFault::None) plan->pressed[a] = true;
            return fault;
        }
    }
    // Reached when no button of the plan's page owns the field; nothing is changed then.
    return FieldFault::None;
}

void GiveSwitch(PagePlan* plan, const PageAction& action, bool on) {
    // The index comes from pointer subtraction, which is defined only when `action` is an element
    // of this page's buttons.
    const size_t a = static_cast<size_t>(&action - plan->page->buttons.data());
    // For OnOff, off is a setting to be sent too, so either value presses the button. For Press,
    // false also takes back an earlier press, including the one StartPagePlan makes on a page with
    // a single Press button.
    plan->pressed[a] = action.kind == ButtonKind::OnOff || on;
    plan->on[a] = on;
}

// Feeds each field's shown text back through GiveField, which presses the buttons as a given
// option would. The text comes from the plan's current values, so fields given earlier keep their
// value. Buttons without fields are not touched.
void GiveDefaults(PagePlan* plan) {
    for (const PageAction& action : plan->page->buttons) {
        for (const PageField& field : action.fields)
            GiveField(plan, field, field.shown(plan->values));
    }
}

bool PlanSendsSomething(const PagePlan& plan) {
    return std::find(plan.pressed.begin(), plan.pressed.end(), true) != plan.pressed.end();
}

std::string NothingToSendText(const PageCommand& page) {
    std::string names;
    for (const PageAction& action : page.buttons) {
        // Each name brings its own leading space, which is why the format below has none between
        // "one of" and %s.
        if (action.kind != ButtonKind::Fields) names += " --" + action.name;
        for (const PageField& field : action.fields) names += " --" + field.name;
    }
    return Format(Tr("%s: nothing to send; give one of%s (or --defaults to send the defaults)"),
                  page.name.c_str(), names.c_str());
}

PagePlanJobs BuildPagePlan(const PagePlan& plan) {
    PagePlanJobs built;
    const std::vector<PageAction>& buttons = plan.page->buttons;
    for (size_t a = 0; a < buttons.size(); ++a) {
        // Buttons not pressed are skipped before their builder runs, so values that only they
        // would refuse cannot stop the plan.
        if (!plan.pressed[a]) continue;
        PageResult one = buttons[a].build(plan.values, plan.on[a]);
        if (one.Refused()) {
            // Jobs of earlier buttons are dropped as well, so the caller gets either the whole
            // plan or none of it.
            built.jobs.clear();
            built.refusal = std::move(one.refusal);
            built.refusedBy = &buttons[a];
            return built;
        }
        // One button may yield several jobs; they all carry the same label and the same
        // changesReach.
        for (ByteVec& bytes : one.jobs)
            built.jobs.push_back({std::move(bytes), "[" + plan.page->name + "] " + buttons[a].name,
                                  buttons[a].changesReach});
    }
    return built;
}
