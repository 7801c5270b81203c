// The settings pages as console commands: each page's description, over the values of every
// page, becomes a command whose fields are options (and profile keys) and whose buttons are
// actions. One table serves the command tree, the profiles and the tests.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "velkar/pages/airserial.h"
#include "velkar/pages/basic.h"
#include "velkar/pages/blackmark.h"
#include "velkar/pages/bluetooth.h"
#include "velkar/pages/cutter.h"
#include "velkar/pages/ethernet.h"
#include "velkar/pages/flash.h"
#include "velkar/pages/gprs.h"
#include "velkar/pages/hardware.h"
#include "velkar/pages/label.h"
#include "velkar/pages/mqtt.h"
#include "velkar/pages/net.h"
#include "velkar/pages/page_description.h"
#include "velkar/pages/page_result.h"
#include "velkar/pages/r917.h"
#include "velkar/pages/usbid.h"
#include "velkar/pages/vtb.h"
#include "velkar/pages/wifi.h"
#include "velkar/ports/port_record.h"

// The values of every page, each starting at its page's defaults.
struct PageValues {
    BasicValues basic;
    EthernetValues ethernet;
    NetValues net;
    WifiValues wifi;
    BluetoothValues bluetooth;
    BlackMarkValues blackmark;
    HardwareValues hardware;
    CutterValues cutter;
    R917Values r917;
    AirSerialValues airserial;
    FlashValues flash;
    VtbValues vtb;
    MqttValues mqtt;
    GprsValues gprs;
    LabelValues label;
    UsbIdValues usb;
};

// The defaults a page shows when it opens: fixed ones, and those that follow the port (the
// baud rate of a serial port) and the language (the VTB page's code page). The flash page's
// identifier is made of this computer's MAC address and the time of this call.
PageValues DefaultPageValues(const PortRecord& port, int32_t language);

using PageCommand = PageDescription<PageValues>;
using PageAction = ButtonDescription<PageValues>;
using PageField = FieldDescription<PageValues>;

// Every page, in tab order.
const std::vector<PageCommand>& PageCommands();
const PageCommand* FindPageCommand(std::string_view name);
const PageField* FindPageField(const PageCommand& page, std::string_view name);
// The OnOff or Press action named `name`.
const PageAction* FindPageSwitch(const PageCommand& page, std::string_view name);

// A field's help in CurrentLanguage: its text, the note on the box it checks and its range.
std::string FieldHelpText(const PageField& field);
// Why `text` is no value of `field`, in CurrentLanguage.
std::string FieldFaultText(const PageField& field, std::string_view text, FieldFault fault);

// What one run of a page command sends: the page's values with the fields given, and the
// buttons pressed (OnOff ones with their switch). The fields are read once, when given.
struct PagePlan {
    const PageCommand* page = nullptr;
    PageValues values;
    std::vector<bool> pressed;  // by button
    std::vector<bool> on;
};

PagePlan StartPagePlan(const PageCommand& page, const PageValues& defaults);
// Takes a field's text and presses the button that reads it; the values stay as they were on
// a fault.
FieldFault GiveField(PagePlan* plan, const PageField& field, std::string_view text);
// An OnOff action with its switch, or a Press (a Press switched off is a press not made).
void GiveSwitch(PagePlan* plan, const PageAction& action, bool on);
// Every field at its default, as if given: the buttons that read fields are pressed.
void GiveDefaults(PagePlan* plan);
bool PlanSendsSomething(const PagePlan& plan);
// The page has nothing to send: which options would give it something, in CurrentLanguage.
std::string NothingToSendText(const PageCommand& page);

// One job of a page command, with what it is called in an account of what was sent.
struct PageJob {
    ByteVec bytes;
    std::string label;  // "[ethernet] address"
    bool changesReach = false;
};

// The jobs of the pressed buttons in button order; a refusal stops the build and names the
// refusing action.
struct PagePlanJobs {
    std::vector<PageJob> jobs;
    std::u16string refusal;
    const PageAction* refusedBy = nullptr;
};
PagePlanJobs BuildPagePlan(const PagePlan& plan);
