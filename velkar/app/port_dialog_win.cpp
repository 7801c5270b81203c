/*
 * Runs the dialog in which the user picks a port, and starts the worker thread that carries out
 * the jobs. OK and Check take the same path: the controls are read into CurrentPort, the stored
 * record is checked, and then either the settings window opens or a self-test job is queued.
 * Searches go to the worker too, and their results return as WM_JOB messages, so the controls are
 * changed on the dialog's own thread. Cancelling also goes through the worker, and the message
 * loop is told to quit when JOB_STOPPED comes back.
 */
#include "velkar/shell/windows_headers_win.h"

#include <cstdio>
#include <string>
#include <vector>

#include "velkar/app/dialog_util_win.h"
#include "velkar/app/port_choice.h"
#include "velkar/app/port_dialog_win.h"
#include "velkar/app/settings_window_win.h"
#include "velkar/jobs/worker_queue.h"
#include "velkar/pages/self_test.h"
#include "velkar/ports/port_lists.h"
#include "velkar/ports/print_queue.h"
#include "velkar/resources/resource.h"
#include "velkar/resources/version.h"
#include "velkar/shell/lang_table.h"
#include "velkar/shell/text_utf.h"
#include "velkar/status/receiver_win.h"

namespace {

constexpr int kHintFontHeight = 40;  // pixels at 96 DPI
constexpr BYTE kHintPitchAndFamily = FIXED_PITCH | FF_MODERN;
constexpr int kRadioTextUnits = 19;
constexpr size_t kReplyTextOffset = 19;
constexpr size_t kPeerAddressOffset = 2;

// Kept in a global because WM_INITDIALOG, which reads it, runs inside the call that creates the
// dialog.
PortPreset g_preset;
// WM_SETFONT does not hand the font over to the control, so the handle must stay valid for as long
// as the hint uses it.
HFONT g_hintFont = nullptr;

// Clearing first lets the same function serve the first fill and each refresh without doubling
// entries.
void FillList(HWND dialog, int id, const std::vector<std::u16string>& names) {
    ClearCombo(dialog, id);
    for (const std::u16string& name : names) AddComboText(dialog, id, name);
}

// Covers just the lists that are read again on opening. The queue list is filled once at start,
// and another ID gives an empty list.
std::vector<std::u16string> ListFor(int id) {
    switch (id) {
        case IDC_PORT_COMNAMES:
            return ListSerialPorts();
        case IDC_PORT_USBNAMES:
            return ListUsbPrinters();
        case IDC_PORT_LPTNAMES:
            return ListParallelPorts();
        default:
            return {};
    }
}

// The drop-down is about to open: read the devices again, keeping the chosen one.
void RefreshList(HWND dialog, int id) {
    // Must be read before FillList, which empties the combo box.
    const std::u16string chosen = ItemText(dialog, id);
    FillList(dialog, id, ListFor(id));
    // The first entry is the fallback if the chosen device has gone; the loop below replaces it
    // when the old text is found again.
    SetComboIndex(dialog, id, 0);
    const int count = ComboCount(dialog, id);
    for (int i = 0; i < count; ++i) {
        // The length excludes the terminator, hence the extra unit in the buffer and the resize
        // after reading. A negative result is CB_ERR, and that entry is skipped.
        const auto length = SendDlgItemMessageW(dialog, id, CB_GETLBTEXTLEN, i, 0);
        if (length < 0) continue;
        std::wstring text(static_cast<size_t>(length) + 1, L'\0');
        SendDlgItemMessageW(dialog, id, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text.data()));
        text.resize(static_cast<size_t>(length));
        if (std::u16string(AsU16(text.c_str())) == chosen) {
            SetComboIndex(dialog, id, i);
            break;
        }
    }
}

// The hint repeats the radio button's own caption, cut to 19 units, so ApplyTexts must have set
// the captions before the first call.
void ShowHint(HWND dialog, int radioId) {
    std::u16string text(LangTextOf(u"CurrentSelectedPort"));
    text.append(u": ");
    text.append(ItemText(dialog, radioId).substr(0, kRadioTextUnits));
    SetItemText(dialog, IDC_PORT_HINT, text);
}

void SetHintFont(HWND dialog) {
    HDC screen = GetDC(dialog);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(dialog, screen);
    const std::u16string face(LangTextOf(u"HintInfoFontName"));
    // The height is scaled to the screen: at 96 DPI it is 40 pixels, at 144 DPI it is 40 * 144 /
    // 96 = 60. The face name comes from the language table.
    g_hintFont = CreateFontW(MulDiv(kHintFontHeight, dpi, 96), 0, 0, 0, FW_NORMAL, FALSE, FALSE,
                             FALSE, 0, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                             kHintPitchAndFamily, AsWide(face.c_str()));
    SendDlgItemMessageW(dialog, IDC_PORT_HINT, WM_SETFONT, reinterpret_cast<WPARAM>(g_hintFont),
                        TRUE);
}

int CheckedKind(HWND dialog) {
    struct Radio {
        int id;
        int32_t kind;
    };
    // The order decides when (against the radio group's rule) several are checked.
    static constexpr Radio kRadios[] = {{IDC_PORT_COM, COM},
                                        {IDC_PORT_ETH, ETH},
                                        {IDC_PORT_USB, USB},
                                        {IDC_PORT_LPT, LPT},
                                        {IDC_PORT_DRIVER, DRIVER}};
    for (const Radio& radio : kRadios) {
        if (Checked(dialog, radio.id)) return radio.kind;
    }
    return 0;
}

// Writes the chosen kind's fields of the controls into CurrentPort; the other fields keep what
// an earlier OK or CHECK stored there.
void ReadPortChoice(HWND dialog) {
    // All controls are read whatever the kind; PortRecordFromChoice decides which of them count.
    PortChoice choice;
    choice.kind = CheckedKind(dialog);
    choice.queueName = ItemText(dialog, IDC_PORT_QUEUES);
    choice.comName = ItemText(dialog, IDC_PORT_COMNAMES);
    choice.baudIndex = ComboIndex(dialog, IDC_PORT_BAUD);
    choice.parityIndex = ComboIndex(dialog, IDC_PORT_PARITY);
    choice.hostAddress = ItemText(dialog, IDC_PORT_ADDRESS);
    choice.tcpPortText = ItemText(dialog, IDC_PORT_TCPPORT);
    choice.usbName = ItemText(dialog, IDC_PORT_USBNAMES);
    choice.lptName = ItemText(dialog, IDC_PORT_LPTNAMES);
    // The queue's port is looked up just for a print queue. For the other kinds the speed stays 0.
    if (choice.kind == DRIVER) choice.queueSerialSpeed = QueueSerialSpeed(choice.queueName);
    // Only this thread writes CurrentPort, so reading it first and storing after is whole.
    StoreCurrentPort(PortRecordFromChoice(choice, CopyCurrentPort()));
}

void Warn(HWND dialog, const std::u16string& text) {
    MessageBoxW(dialog, AsWide(text.c_str()), L"WARNING", MB_OK);
}

// Judges the stored CurrentPort, not the controls, so ReadPortChoice must run first. Kind 0 is
// refused without a message; an empty name or a port in use brings up a warning.
bool CheckPortChoice(HWND dialog) {
    const PortRecord port = CopyCurrentPort();
    if (port.kind == 0) return false;
    // `name` refers into the local copy `port`, which lives until the function returns.
    const std::u16string& name = ChosenPortName(port);
    if (name.empty()) {
        Warn(dialog, std::u16string(LangTextOf(u"EmptyPortNotAllowed")));
        return false;
    }
    // The other kinds need no more than a name. A serial or parallel port is refused while a print
    // queue is set to it: for "LPT1" the queues are searched for "LPT1:".
    if (port.kind != COM && port.kind != LPT) return true;
    const std::vector<std::u16string> queues = QueuesUsingPort(QueuePortText(name));
    if (queues.empty()) return true;
    Warn(dialog,
         PortInUseText(name, LangTextOf(u"IsUsingByListedPrinter"), queues.data(), queues.size()));
    return false;
}

// The button stays disabled while the search runs, so a second one cannot be started from it;
// OnJob enables it again. The old results are removed first because replies are only ever
// appended.
void StartSearch(HWND dialog) {
    ClearCombo(dialog, IDC_PORT_ADDRESS);
    SetItemText(dialog, IDC_PORT_ADDRESS, u"");
    EnableItem(dialog, IDC_PORT_SEARCH, false);
    PostWorkerMessage(ReceiverOf(dialog), WM_JOB, JOB_SEARCH, nullptr);
}

// One reply adds up to two entries, the printer's name if it has one and then its address, so the
// user can choose either. The name starts 19 bytes into the reply and must end in a zero byte; the
// four address bytes start at offset 2 of `peer`.
void AddSearchReply(HWND dialog, const JobRecord& record) {
    const char* name = reinterpret_cast<const char*>(record.reply.data() + kReplyTextOffset);
    if (name[0] != '\0') {
        // The printer's name comes in the system's narrow code page.
        SendDlgItemMessageA(dialog, IDC_PORT_ADDRESS, CB_ADDSTRING, 0,
                            reinterpret_cast<LPARAM>(name));
    }
    const uint8_t* ip = record.peer.data() + kPeerAddressOffset;
    char address[16];
    std::snprintf(address, sizeof address, "%d.%d.%d.%d", ip[0], ip[1], ip[2], ip[3]);
    SendDlgItemMessageA(dialog, IDC_PORT_ADDRESS, CB_ADDSTRING, 0,
                        reinterpret_cast<LPARAM>(address));
    // The first entry is selected when nothing is yet; later replies leave an existing selection
    // alone.
    if (ComboIndex(dialog, IDC_PORT_ADDRESS) == CB_ERR) SetComboIndex(dialog, IDC_PORT_ADDRESS, 0);
}

// The record is taken over before any test, so the unique_ptr frees it on every return path, also
// for kinds that are ignored here.
void OnJob(HWND dialog, WPARAM kind, LPARAM lParam) {
    std::unique_ptr<JobRecord> record = TakeJobRecord(lParam);
    if (kind == static_cast<WPARAM>(JOB_STOPPED)) {
        PostQuitMessage(0);
        return;
    }
    if (kind != static_cast<WPARAM>(JOB_SEARCH) || !record) return;
    // A search sends one SEARCH_REPLY for a printer found; a record with another result marks its
    // end and opens the Search button again.
    if (record->resultKind == SEARCH_REPLY) {
        AddSearchReply(dialog, *record);
    } else {
        EnableItem(dialog, IDC_PORT_SEARCH, true);
    }
}

// The choice is stored before it is checked, so CurrentPort changes even if the check then refuses
// it. ShowSettingsWindow returns only when that modal window has ended.
void OpenSettings(HWND dialog) {
    ReadPortChoice(dialog);
    if (CheckPortChoice(dialog)) ShowSettingsWindow(dialog);
}

// Only queues the self-test command; the call returns without waiting for the printer.
void CheckPort(HWND dialog) {
    ReadPortChoice(dialog);
    if (CheckPortChoice(dialog)) EnqueueWriteJob(kSelfTestCommand, sizeof kSelfTestCommand);
}

void ApplyTexts(HWND dialog) {
    // The temporary string lives until the end of the whole statement, so the pointer is still
    // valid during the call.
    SetWindowTextW(dialog, AsWide(std::u16string(LangTextOf(u"Caption")).c_str()));
    ApplyLangTexts(dialog, {{IDC_PORT_GROUP, u"SelectCommunicationPort"},
                            {IDC_PORT_DRIVER, u"Driver"},
                            {IDC_PORT_COM, u"ComPort"},
                            {IDC_PORT_ETH, u"EthPort"},
                            {IDC_PORT_USB, u"UsbPort"},
                            {IDC_PORT_LPT, u"LptPort"},
                            {IDC_PORT_SEARCH, u"Search"},
                            {IDC_PORT_CHECK, u"CheckPort(Print Self Test Page)"},
                            {IDC_PORT_OK, u"EnterParaSetting"}});
    AddLangToolTip(IDC_PORT_CHECK, dialog, u"ToolTip_CheckPort");
    AddLangToolTip(IDC_PORT_OK, dialog, u"ToolTip_EnterParaSetting");
    AddLangToolTip(IDC_PORT_SEARCH, dialog, u"ToolTip_SearchIP");
    AddLangToolTip(IDC_PORT_ADDRESS, dialog, u"ToolTip_CBXIPADDRESS");
}

void FillPortLists(HWND dialog) {
    FillList(dialog, IDC_PORT_QUEUES, ListQueues());
    FillList(dialog, IDC_PORT_COMNAMES, ListSerialPorts());
    FillList(dialog, IDC_PORT_LPTNAMES, ListParallelPorts());
    FillList(dialog, IDC_PORT_USBNAMES, ListUsbPrinters());
}

// The positions in both lists are data: PortRecordFromChoice uses the baud position as an index
// into BaudRateTable and stores the parity position as it is (0 NONE, 1 ODD, 2 EVEN). Sorting or
// extending a list here without changing that code would select wrong values.
void FillSerialSettings(HWND dialog) {
    ClearCombo(dialog, IDC_PORT_BAUD);
    for (int32_t rate : BaudRateTable) AddComboText(dialog, IDC_PORT_BAUD, DecimalText(rate));
    SetComboIndex(dialog, IDC_PORT_BAUD, kDefaultBaudRateIndex);
    FillCombo(dialog, IDC_PORT_PARITY, {u"NONE", u"ODD", u"EVEN"}, 0);
}

// CheckRadioButton sends no click notification, so the hint has to be updated by hand.
void SelectPresetQueue(HWND dialog) {
    CheckRadioButton(dialog, IDC_PORT_DRIVER, IDC_PORT_LPT, IDC_PORT_DRIVER);
    ShowHint(dialog, IDC_PORT_DRIVER);
    // The list's own search: the first entry beginning with the name, any letter case.
    SendDlgItemMessageW(dialog, IDC_PORT_QUEUES, CB_SELECTSTRING, static_cast<WPARAM>(-1),
                        reinterpret_cast<LPARAM>(AsWide(g_preset.queueName.c_str())));
    OpenSettings(dialog);
}

// The order matters: the status window is set before the worker can report anything, captions come
// before the hint, and the lists are filled before their first entries are selected.
void OnInitDialog(HWND dialog) {
    SetStatusWindow(ReceiverOf(dialog));
    CenterWindow(dialog);
    // The handler must be in place before the thread starts, or the worker could take a message
    // with nothing to handle it. The thread is detached, so its end is learned from JOB_STOPPED
    // and not by joining it.
    GlobalWorkerQueue().SetHandler(HandleWorkerMessage);
    StartWorkerThread(GlobalWorkerQueue()).detach();
    SetDlgItemTextW(dialog, IDC_PORT_VERSION, VELKAR_VERSION_WIDE);
    ApplyTexts(dialog);
    FillPortLists(dialog);
    // The first search starts on its own, with the button disabled as in StartSearch.
    EnableItem(dialog, IDC_PORT_SEARCH, false);
    PostWorkerMessage(ReceiverOf(dialog), WM_JOB, JOB_SEARCH, nullptr);
    FillSerialSettings(dialog);
    for (int id : {IDC_PORT_QUEUES, IDC_PORT_COMNAMES, IDC_PORT_LPTNAMES, IDC_PORT_USBNAMES}) {
        if (ComboCount(dialog, id) > 0) SetComboIndex(dialog, id, 0);
    }
    SetItemText(dialog, IDC_PORT_TCPPORT, u"9100");
    // Clears every button whose ID lies between the two bounds and checks the USB one, so the
    // radio IDs must stay one unbroken range in resource.h.
    CheckRadioButton(dialog, IDC_PORT_DRIVER, IDC_PORT_LPT, IDC_PORT_USB);
    ShowHint(dialog, IDC_PORT_USB);
    SetHintFont(dialog);
    // Comes last because it can open the modal settings window from within WM_INITDIALOG; the
    // controls must be complete by then, and CreatePortDialog does not return until that window
    // ends.
    if (g_preset.kind == DRIVER && !g_preset.queueName.empty()) SelectPresetQueue(dialog);
}

// The result tells PortDialogProc whether the command was handled. Radio clicks and list
// notifications are acted on but still reported as unhandled.
bool OnCommand(HWND dialog, int id, int code) {
    switch (id) {
        case IDC_PORT_DRIVER:
        case IDC_PORT_COM:
        case IDC_PORT_ETH:
        case IDC_PORT_USB:
        case IDC_PORT_LPT:
            ShowHint(dialog, id);
            return false;
        case IDC_PORT_COMNAMES:
        case IDC_PORT_USBNAMES:
        case IDC_PORT_LPTNAMES:
            // Other notifications of these lists, such as a changed selection, must not rebuild
            // the list.
            if (code == CBN_DROPDOWN) RefreshList(dialog, id);
            return false;
        case IDC_PORT_OK:
            OpenSettings(dialog);
            return true;
        case IDC_PORT_CHECK:
            CheckPort(dialog);
            return true;
        case IDC_PORT_SEARCH:
            StartSearch(dialog);
            return true;
        // Nothing is closed here; OnJob posts the quit message when JOB_STOPPED arrives.
        case IDCANCEL:
            // The program ends once the worker has handled everything queued before this.
            PostWorkerMessage(ReceiverOf(dialog), 0, 0, nullptr);
            return true;
        default:
            return false;
    }
}

INT_PTR CALLBACK PortDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG:
            OnInitDialog(dialog);
            return TRUE;
        case WM_COMMAND:
            return OnCommand(dialog, LOWORD(wParam), HIWORD(wParam)) ? TRUE : FALSE;
        case WM_CLOSE:
            // Later status lines have nowhere to go; default processing turns this into Cancel.
            SetStatusWindow(ReceiverOf(GetParent(dialog)));
            return FALSE;
        default:
            if (message == WM_JOB) {
                OnJob(dialog, wParam, lParam);
                return TRUE;
            }
            if (message == WM_STATUS_TEXT) {
                SetItemText(dialog, IDC_STATUS_LINE, TakeStatusText(wParam));
                return TRUE;
            }
            return FALSE;
    }
}

}  // namespace

// The preset is stored before the dialog is created, since OnInitDialog already reads it.
HWND CreatePortDialog(const PortPreset& preset) {
    g_preset = preset;
    return CreateDialogParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDD_PORT), nullptr,
                              PortDialogProc, 0);
}
