// MQTT page: not built yet; the settings window leaves out a page it cannot make.
#include "velkar/app/pages/page_dialogs_win.h"

HWND CreateMqttPage(HWND) { return nullptr; }
