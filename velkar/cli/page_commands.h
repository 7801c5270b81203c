// The settings pages as console commands: each page's fields become options (and profile
// keys) that fill the page's values struct, and each of its buttons an action that calls the
// page's builder. One table serves the command tree, the profiles and the tests.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "velkar/pages/airserial.h"
#include "velkar/pages/basic.h"
#include "velkar/pages/blackmark.h"
#include "velkar/pages/bluetooth.h"
#include "velkar/pages/cutter.h"
#include "velkar/pages/ethernet.h"
#include "velkar/pages/gprs.h"
#include "velkar/pages/hardware.h"
#include "velkar/pages/label.h"
#include "velkar/pages/mqtt.h"
#include "velkar/pages/net.h"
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
    VtbValues vtb;
    MqttValues mqtt;
    GprsValues gprs;
    LabelValues label;
    UsbIdValues usb;
};

// The defaults a page shows when it opens: fixed ones, and those that follow the port (the
// baud rate of a serial port) and the language (the VTB page's code page).
PageValues DefaultPageValues(const PortRecord& port, int32_t language);

enum class FieldKind {
    Text,    // any text, sent as the page sends its field
    Number,  // a text the page reads as a decimal number (a profile may give an integer)
    Choice,  // one entry of a list, by name
    Flag,    // a check box: true or false
};

struct PageField {
    std::string name;  // option --name and profile key
    FieldKind kind;
    std::string help;
    std::vector<std::string> choices;  // Choice: the entries' names in list order
    // Takes the text of an option (a Flag: true/false, on/off, yes/no, 1/0); false with a
    // one-line reason when the text names no value of the field.
    std::function<bool(PageValues&, std::string_view, std::string*)> set;
    // The field's value as set would take it.
    std::function<std::string(const PageValues&)> get;
    // Giving the field also checks its option's box (the hardware page sends checked ones only).
    bool checksBox = false;
};

// A field's help in CurrentLanguage, with the note on the box it checks.
std::string FieldHelpText(const PageField& field);

enum class ActionKind {
    Fields,  // runs when one of its fields is given (a page with one action: always)
    OnOff,   // a button pair: runs with --NAME on|off (a profile: NAME = true|false)
    Press,   // a button without fields: runs with --NAME (a profile: NAME = true)
};

struct PageAction {
    std::string name;
    ActionKind kind;
    std::string help;
    std::vector<PageField> fields;
    std::function<PageResult(const PageValues&, bool on)> build;
};

struct PageCommand {
    std::string name;  // command and profile section
    std::string help;
    std::vector<PageAction> actions;  // in the page's button order
};

// Every page, in tab order.
const std::vector<PageCommand>& PageCommands();
const PageCommand* FindPageCommand(std::string_view name);

// Whether `text` names choice `name`: case and blanks do not matter, and a name with a
// bracketed part ("CP437[U.S.A.,StandardEurope]") may be given without it.
bool ChoiceMatches(std::string_view text, std::string_view name);

// true/false, on/off, yes/no, 1/0.
bool ParseSwitch(std::string_view text, bool* on);

// What one run of a page command asks for: the page, the field texts in the order given and
// the actions chosen by name (OnOff and Press ones with their switch).
struct PageRequest {
    const PageCommand* page = nullptr;
    std::vector<std::pair<std::string, std::string>> fieldTexts;
    std::vector<std::pair<std::string, bool>> switches;
};

// Fills `values` from the request and checks that it selects something, building nothing.
bool CheckPageRequest(const PageRequest& request, PageValues& values, std::string* error);

// Fills `values` from the request and builds the jobs of every action it selects, in the
// page's button order: all refusals are found before any job is handed back. False with a
// one-line reason for a text that names no value, or when nothing is selected.
bool BuildPageRequest(const PageRequest& request, PageValues& values, PageResult* result,
                      std::string* error);
