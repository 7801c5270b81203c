#include "velkar/app/page_procedure_win.h"

#include <algorithm>

#include "velkar/app/dialog_util_win.h"
#include "velkar/pages/basic.h"

namespace {

BOOL RunAction(HWND page, int controlId, std::span<const PageAction> actions) {
    for (const PageAction& action : actions) {
        if (action.controlId != controlId) continue;
        if (action.build != nullptr) QueuePageResult(action.build(page));
        if (action.run != nullptr) action.run(page);
        return TRUE;
    }
    return FALSE;
}

}  // namespace

INT_PTR HandlePageMessage(HWND page, UINT message, WPARAM wParam, const PageProcedure& procedure) {
    switch (message) {
        case WM_INITDIALOG:
            procedure.init(page);
            return TRUE;
        case WM_COMMAND:
            switch (LOWORD(wParam)) {
                case IDOK:
                case IDCANCEL:
                    EndDialog(page, LOWORD(wParam));
                    return TRUE;
                default:
                    return RunAction(page, LOWORD(wParam), procedure.actions);
            }
        default:
            return FALSE;
    }
}

void ReadItemTexts(HWND dialog, std::span<const int> ids, std::span<std::u16string> texts) {
    const size_t count = std::min(ids.size(), texts.size());
    for (size_t i = 0; i < count; ++i) texts[i] = ItemText(dialog, ids[i]);
}

void ShowItemTexts(HWND dialog, std::span<const int> ids, std::span<const std::u16string> texts) {
    const size_t count = std::min(ids.size(), texts.size());
    for (size_t i = 0; i < count; ++i) SetItemText(dialog, ids[i], texts[i]);
}

void FillCodePageCombo(HWND page, int id, int selected) {
    ClearCombo(page, id);
    for (const CodePageEntry& entry : kCodePages) AddComboText(page, id, entry.name);
    SetComboIndex(page, id, selected);
}
