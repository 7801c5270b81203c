/*
 * Routes a page's dialog messages: set-up goes to the page's init, a command to the matching entry
 * of its action table, and Enter or Esc to EndDialog. The result tells the dialog manager whether
 * the message was handled.
 */
#include "velkar/app/page_procedure_win.h"

#include "velkar/app/dialog_util_win.h"
#include "velkar/pages/basic.h"

namespace {

// The first entry with the ID wins; a second one for the same control would not run.
BOOL RunAction(HWND page, int controlId, std::span<const PageAction> actions) {
    for (const PageAction& action : actions) {
        if (action.controlId != controlId) continue;
        action.run(page);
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
                    // Just the control ID is compared, not the notification code, so an action
                    // runs on each WM_COMMAND its control sends.
                    return RunAction(page, LOWORD(wParam), procedure.actions);
            }
        default:
            return FALSE;
    }
}

std::vector<std::u16string> CodePageTexts() {
    std::vector<std::u16string> texts;
    for (const CodePageEntry& entry : kCodePages) texts.emplace_back(entry.name);
    return texts;
}
