// Status lines of the Download page's refusals, in the current language.
#pragma once
#include <string>
#include <string_view>

#include "velkar/download/firmware.h"
#include "velkar/download/nvlogo.h"

// The language text of the failed check; empty for Ok.
std::u16string FirmwareStatusText(FirmwareStatus status);

// The line for a failed logo download; `shownPath` is the failed item as the list shows it.
// Empty for Ok.
std::u16string LogoStatusText(LogoStatus status, std::u16string_view shownPath);
