// A settings page's window derived from the page's description: the page keeps a table from
// control ID to field name (and from button ID to button name); reading the controls into the
// values, showing values in them and pressing a button all come from that table. Controls are
// read as they stand: the builders apply the page's reading rules.
#pragma once
#include "velkar/shell/windows_headers_win.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "velkar/app/dialog_util_win.h"
#include "velkar/app/page_procedure_win.h"
#include "velkar/pages/page_description.h"

// How a field's controls hold it.
enum class ControlKind {
    Edit,       // an edit's text
    Address,    // an IP-address control's text
    EditRow,    // a row of edits, one text each, left to right
    List,       // a list's chosen entry (-1 for none; typed text in an editable one reads -1)
    TypedList,  // an editable list read as its text; a listed text is shown chosen
    Box,        // a check box
    BoxRow,     // a row of check boxes, one mark each
    Radio,      // radio buttons, one per entry: the first checked, none reads as entry 0
};

// The texts a list shows, in entry order: as they stand, or language keys.
struct ListEntries {
    std::vector<std::u16string> texts;
    bool langKeys = false;
};

struct ControlRow {
    std::string field;  // the field's name in the description
    ControlKind kind = ControlKind::Edit;
    std::vector<int> ids;
    ListEntries entries{};  // List, TypedList
    int label = 0;          // the control that shows the field's label key, if any

    ControlRow Labelled(int labelId) const {
        ControlRow row = *this;
        row.label = labelId;
        return row;
    }
};

// Row makers, one per kind.
ControlRow EditRow(int id, std::string field);
ControlRow AddressRow(int id, std::string field);
ControlRow EditsRow(std::vector<int> ids, std::string field);
ControlRow ListRow(int id, std::string field, std::vector<std::u16string> texts);
ControlRow LangListRow(int id, std::string field, std::vector<std::u16string> keys);
ControlRow TypedListRow(int id, std::string field, std::vector<std::u16string> texts);
ControlRow BoxRow(int id, std::string field);
ControlRow BoxesRow(std::vector<int> ids, std::string field);
ControlRow RadioRow(std::vector<int> ids, std::string field);

// List texts from a page's fixed entries.
std::vector<std::u16string> EntryTexts(const char16_t* const* entries, size_t count);
template <size_t N>
std::vector<std::u16string> EntryTexts(const char16_t* const (&entries)[N]) {
    return EntryTexts(entries, N);
}
// "0", "1", ... "count-1".
std::vector<std::u16string> NumberTexts(int count);

// Shows `held` in the row's controls, or reads them.
void ShowHeld(HWND page, const ControlRow& row, const HeldValue& held);
HeldValue ReadHeld(HWND page, const ControlRow& row);

// A button control and the description's button it presses (`on` for an on/off pair).
struct ButtonRow {
    int id;
    std::string button;
    bool on = true;
};

// A page's window: its description, its control table and its buttons. `readMore` and
// `showMore` are the hooks for what the description cannot express (none on most pages).
template <typename V>
struct PageWindow {
    const PageDescription<V>& description;
    std::vector<ControlRow> controls;
    std::vector<ButtonRow> buttons;
    void (*readMore)(HWND page, V& values) = nullptr;
    void (*showMore)(HWND page, const V& values) = nullptr;
};

// The field a row names, among the buttons' fields and then the unsent ones; nullptr if none.
template <typename V>
const FieldDescription<V>* FindField(const PageDescription<V>& desc, const std::string& name) {
    for (const ButtonDescription<V>& button : desc.buttons)
        for (const FieldDescription<V>& field : button.fields)
            if (field.name == name) return &field;
    for (const FieldDescription<V>& field : desc.unsent)
        if (field.name == name) return &field;
    return nullptr;
}

template <typename V>
V ReadPageValues(HWND page, const PageWindow<V>& window) {
    V values;
    for (const ControlRow& row : window.controls) {
        const FieldDescription<V>* field = FindField(window.description, row.field);
        if (field != nullptr) field->hold(values, ReadHeld(page, row));
    }
    if (window.readMore != nullptr) window.readMore(page, values);
    return values;
}

template <typename V>
void ShowPageValues(HWND page, const PageWindow<V>& window, const V& values) {
    for (const ControlRow& row : window.controls) {
        const FieldDescription<V>* field = FindField(window.description, row.field);
        if (field != nullptr) ShowHeld(page, row, field->held(values));
    }
    if (window.showMore != nullptr) window.showMore(page, values);
}

// Builds and queues what button `id` sends, read from the controls at this moment; false when
// `id` is none of the page's buttons.
template <typename V>
bool PressPageButton(HWND page, const PageWindow<V>& window, int id) {
    for (const ButtonRow& row : window.buttons) {
        if (row.id != id) continue;
        for (const ButtonDescription<V>& button : window.description.buttons) {
            if (button.name != row.button) continue;
            QueuePageResult(button.build(ReadPageValues(page, window), row.on));
            return true;
        }
    }
    return false;
}

// Whether a row's controls can hold a field of `kind`.
bool ControlHolds(ControlKind control, FieldKind kind);

// What is wrong with a page's tables: a row that names no field of the description or one its
// controls cannot hold, a button row that names no button; empty when nothing is.
template <typename V>
std::string PageWindowFault(const PageWindow<V>& window) {
    for (const ControlRow& row : window.controls) {
        const FieldDescription<V>* field = FindField(window.description, row.field);
        if (field == nullptr) return "no field " + row.field;
        if (!ControlHolds(row.kind, field->kind)) return "controls cannot hold " + row.field;
    }
    for (const ButtonRow& row : window.buttons) {
        const auto& buttons = window.description.buttons;
        if (std::none_of(buttons.begin(), buttons.end(),
                         [&row](const ButtonDescription<V>& b) { return b.name == row.button; }))
            return "no button " + row.button;
    }
    return {};
}

// Sets each labelled row's label to the language text of its field's label key.
template <typename V>
void ShowFieldLabels(HWND page, const PageWindow<V>& window) {
    for (const ControlRow& row : window.controls) {
        const FieldDescription<V>* field = FindField(window.description, row.field);
        if (row.label != 0 && field != nullptr && field->labelKey != nullptr)
            SetItemText(page, row.label, LangTextOf(field->labelKey));
    }
}

// The page procedure of a described page: its labels and buttons, then what `procedure`
// handles (the rest of the set-up, other commands, Enter and Esc).
template <typename V>
INT_PTR HandleDescribedPage(HWND page, UINT message, WPARAM wParam, const PageWindow<V>& window,
                            const PageProcedure& procedure) {
    if (message == WM_INITDIALOG) {
        // The tables are fixed in the program: a page that names what its description lacks
        // stops at its first start (every page test starts its page), never in a user's hands.
        const std::string fault = PageWindowFault(window);
        if (!fault.empty()) {
            OutputDebugStringA(("page " + window.description.name + ": " + fault).c_str());
            std::abort();
        }
        ShowFieldLabels(page, window);
    }
    if (message == WM_COMMAND && PressPageButton(page, window, LOWORD(wParam))) return TRUE;
    return HandlePageMessage(page, message, wParam, procedure);
}
