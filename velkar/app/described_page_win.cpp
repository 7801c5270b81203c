/*
 * Moves a page's values between its controls and HeldValue, the form in which the description's
 * fields give and take them. A row maker records which controls carry a field and how; the
 * header's templates then pass each row to ShowHeld or ReadHeld. Both switch on the row's kind and
 * use the same part of HeldValue for it: texts for edits, marks for check boxes, entry for lists
 * and radio buttons. No values are kept here, so what the controls show is what a button press
 * reads. ControlHolds must agree with that split, since the start-up check of a page's table
 * relies on it.
 */
#include "velkar/app/described_page_win.h"

#include <algorithm>

#include "velkar/app/dialog_util_win.h"
#include "velkar/shell/text_utf.h"

namespace {

// The braces follow the order of ControlRow's members, not that of the parameters. The label is
// left at 0, which ShowFieldLabels takes as no label, until Labelled sets it on a copy.
ControlRow Row(std::vector<int> ids, std::string field, ControlKind kind,
               ListEntries entries = {}) {
    return {std::move(field), kind, std::move(ids), std::move(entries)};
}

// Each entry goes in at its own index, so a list of the sorting kind keeps the order the
// commands number (in any other list this is the same as adding at the end).
void FillInOrder(HWND page, int id, const ListEntries& entries) {
    // ShowHeld fills the list again on each showing, so without the clearing a second showing
    // would double the entries.
    ClearCombo(page, id);
    for (size_t i = 0; i < entries.texts.size(); ++i) {
        // The copy gives the message a text that ends in a zero. A key without a text still goes
        // in as an empty entry, so the entries after it keep their indexes.
        const std::u16string text(entries.langKeys ? LangTextOf(entries.texts[i])
                                                   : std::u16string_view(entries.texts[i]));
        SendDlgItemMessageW(page, id, CB_INSERTSTRING, i,
                            reinterpret_cast<LPARAM>(AsWide(text.c_str())));
    }
}

// A typed number that the list holds is shown chosen; any other text is shown as typed.
void ShowTyped(HWND page, int id, const std::u16string& text) {
    // Starting at -1 searches the whole list. The match is on the full text, ignoring case, so a
    // typed "96" does not choose "9600".
    const LRESULT listed =
        SendDlgItemMessageW(page, id, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                            reinterpret_cast<LPARAM>(text.c_str()));
    if (listed != CB_ERR) {
        SetComboIndex(page, id, static_cast<int>(listed));
    } else {
        SetItemText(page, id, text);
    }
}

// Gives an empty text past the end, so a row of four edits shown with two texts has its last two
// edits emptied. The static keeps the returned reference valid after the call.
const std::u16string& TextAt(const HeldValue& held, size_t i) {
    static const std::u16string kNone;
    return i < held.texts.size() ? held.texts[i] : kNone;
}

}  // namespace

ControlRow EditRow(int id, std::string field) {
    return Row({id}, std::move(field), ControlKind::Edit);
}
ControlRow AddressRow(int id, std::string field) {
    return Row({id}, std::move(field), ControlKind::Address);
}
ControlRow EditsRow(std::vector<int> ids, std::string field) {
    return Row(std::move(ids), std::move(field), ControlKind::EditRow);
}
ControlRow ListRow(int id, std::string field, std::vector<std::u16string> texts) {
    return Row({id}, std::move(field), ControlKind::List, {std::move(texts), false});
}
ControlRow LangListRow(int id, std::string field, std::vector<std::u16string> keys) {
    // The row keeps the keys, not their texts; FillInOrder looks them up each time the list is
    // shown.
    return Row({id}, std::move(field), ControlKind::List, {std::move(keys), true});
}
ControlRow TypedListRow(int id, std::string field, std::vector<std::u16string> texts) {
    return Row({id}, std::move(field), ControlKind::TypedList, {std::move(texts), false});
}
ControlRow BoxRow(int id, std::string field) {
    return Row({id}, std::move(field), ControlKind::Box);
}
ControlRow BoxesRow(std::vector<int> ids, std::string field) {
    return Row(std::move(ids), std::move(field), ControlKind::BoxRow);
}
ControlRow RadioRow(std::vector<int> ids, std::string field) {
    return Row(std::move(ids), std::move(field), ControlKind::Radio);
}

std::vector<std::u16string> EntryTexts(const char16_t* const* entries, size_t count) {
    return std::vector<std::u16string>(entries, entries + count);
}

std::vector<std::u16string> NumberTexts(int count) {
    std::vector<std::u16string> texts;
    // Entry i shows the number i, so the chosen index is the number itself. A count of 0 or less
    // gives an empty list.
    for (int i = 0; i < count; ++i) texts.push_back(DecimalText(i));
    return texts;
}

// The switch has no default, so a compiler can warn when a new ControlKind is not handled. The
// return after it covers a value outside the enumerators.
bool ControlHolds(ControlKind control, FieldKind kind) {
    switch (control) {
        case ControlKind::Edit:
        case ControlKind::Address:
        // An editable list belongs with the edits because ReadHeld takes its text, not its index;
        // it therefore cannot hold a Choice.
        case ControlKind::TypedList:
            return kind == FieldKind::Text || kind == FieldKind::Number ||
                   kind == FieldKind::HexNumber || kind == FieldKind::Address;
        case ControlKind::EditRow:
            return kind == FieldKind::HexBytes;
        case ControlKind::List:
        case ControlKind::Radio:
            return kind == FieldKind::Choice;
        case ControlKind::Box:
            return kind == FieldKind::Flag;
        case ControlKind::BoxRow:
            return kind == FieldKind::Switches;
    }
    return false;
}

// The loops run over the row's controls, not over the held values, so each control is set and
// nothing from an earlier showing stays when fewer values are held.
void ShowHeld(HWND page, const ControlRow& row, const HeldValue& held) {
    const int id = row.ids.empty() ? 0 : row.ids[0];
    switch (row.kind) {
        case ControlKind::Edit:
            SetItemText(page, id, TextAt(held, 0));
            break;
        case ControlKind::Address:
            SetAddressText(page, id, TextAt(held, 0));
            break;
        case ControlKind::EditRow:
            for (size_t i = 0; i < row.ids.size(); ++i)
                SetItemText(page, row.ids[i], TextAt(held, i));
            break;
        case ControlKind::List:
            // Filling must come before choosing: clearing the list drops its selection, and an
            // index can be chosen only once its entry is there.
            FillInOrder(page, id, row.entries);
            SetComboIndex(page, id, held.entry);
            break;
        case ControlKind::TypedList:
            FillInOrder(page, id, row.entries);
            ShowTyped(page, id, TextAt(held, 0));
            break;
        case ControlKind::Box:
            SetChecked(page, id, !held.marks.empty() && held.marks[0]);
            break;
        case ControlKind::BoxRow:
            for (size_t i = 0; i < row.ids.size(); ++i)
                SetChecked(page, row.ids[i], i < held.marks.size() && held.marks[i]);
            break;
        case ControlKind::Radio:
            // Each button is set on its own, because CheckDlgButton does not clear the others of
            // its group. Entry 1 of three gives off, on, off; an entry outside the row clears them
            // all.
            for (size_t i = 0; i < row.ids.size(); ++i)
                SetChecked(page, row.ids[i], static_cast<int>(i) == held.entry);
            break;
    }
}

// Fills just the part of HeldValue that the row's kind uses. Texts and marks are in the order of
// row.ids, so reordering the IDs changes which value each control stands for.
HeldValue ReadHeld(HWND page, const ControlRow& row) {
    const int id = row.ids.empty() ? 0 : row.ids[0];
    HeldValue held;
    switch (row.kind) {
        case ControlKind::Edit:
        case ControlKind::TypedList:
            held.texts = {ItemText(page, id)};
            break;
        case ControlKind::Address:
            held.texts = {AddressText(page, id)};
            break;
        case ControlKind::EditRow:
            for (int each : row.ids) held.texts.push_back(ItemText(page, each));
            break;
        case ControlKind::List:
            held.entry = ComboIndex(page, id);
            break;
        case ControlKind::Box:
            held.marks = {Checked(page, id)};
            break;
        case ControlKind::BoxRow:
            for (int each : row.ids) held.marks.push_back(Checked(page, each));
            break;
        case ControlKind::Radio: {
            const auto checked = std::find_if(row.ids.begin(), row.ids.end(),
                                              [page](int each) { return Checked(page, each); });
            // The distance from the first ID is the entry: the third of three buttons gives 2.
            // With none checked the result is 0, so unlike a List a Radio does not read as -1.
            held.entry = checked == row.ids.end() ? 0 : static_cast<int>(checked - row.ids.begin());
            break;
        }
    }
    return held;
}
