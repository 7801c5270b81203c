#include "velkar/download/download_texts.h"

#include "velkar/shell/lang_table.h"

namespace {

std::u16string LangText(const char16_t* key) {
    const char16_t* text = key ? GetLangText(key) : nullptr;
    return text ? std::u16string(text) : std::u16string();
}

std::u16string WithPath(std::u16string text, std::u16string_view path) {
    return text.append(u": ").append(path);
}

}  // namespace

std::u16string FirmwareStatusText(FirmwareStatus status) {
    return LangText(FirmwareStatusKey(status));
}

// "malloc failed" and the two limits have no language key; they read the same in both
// languages, like the other fixed texts of the page.
std::u16string LogoStatusText(LogoStatus status, std::u16string_view shownPath) {
    switch (status) {
        case LogoStatus::Ok:
            return {};
        case LogoStatus::EmptyList:
            return LangText(u"PleaseAddALogo");
        case LogoStatus::TooManyLogos:
            return u"Too Many LOGOs (at most 255)";
        case LogoStatus::OutOfMemory:
            return u"malloc failed";
        case LogoStatus::ReadFailed:
            return WithPath(LangText(u"ReadBitmapFailed"), shownPath);
        case LogoStatus::TooLarge:
            return WithPath(u"LOGO Too Large", shownPath);
    }
    return {};
}
