#include <errno.h>
#include <iconv.h>

#include "velkar/shell/lang_table.h"
#include "velkar/shell/text_utf.h"
#include "velkar/system/system_codepage.h"

namespace {

std::string g_codePage;  // empty: follow the interface language

std::string ChosenCodePage() {
    if (!g_codePage.empty()) return g_codePage;
    // Code page 936 as Windows has it (0x80 is the euro sign), not GB18030, which also
    // encodes the euro sign and every character outside GBK, differently.
    return CurrentLanguage == LANG_CHINESE ? "CP936" : "WINDOWS-1252";
}

constexpr size_t kUtf8BytesBeyondBmp = 4;

// Length of the UTF-8 sequence starting with `lead` (1 for stray bytes).
size_t Utf8SequenceLength(unsigned char lead) {
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

}  // namespace

void SetSystemCodePage(std::string_view name) { g_codePage = std::string(name); }

std::string ToSystemCodePage(std::u16string_view text) {
    std::string utf8 = Utf16ToUtf8(text);
    iconv_t cd = iconv_open(ChosenCodePage().c_str(), "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1)) return utf8;
    std::string out;
    char* in = utf8.data();
    size_t inLeft = utf8.size();
    char buffer[256];
    while (inLeft > 0) {
        char* dst = buffer;
        size_t dstLeft = sizeof buffer;
        size_t rc = iconv(cd, &in, &inLeft, &dst, &dstLeft);
        out.append(buffer, static_cast<size_t>(dst - buffer));
        if (rc == static_cast<size_t>(-1) && errno != E2BIG) {
            // Unconvertible or cut-off character: mark it and go on after it. Windows marks
            // each UTF-16 unit, so a character beyond the BMP (four UTF-8 bytes) gives "??".
            size_t skip = Utf8SequenceLength(static_cast<unsigned char>(*in));
            if (skip > inLeft) skip = inLeft;
            in += skip;
            inLeft -= skip;
            out.append(skip == kUtf8BytesBeyondBmp ? 2 : 1, '?');
        }
    }
    char* dst = buffer;
    size_t dstLeft = sizeof buffer;
    iconv(cd, nullptr, nullptr, &dst, &dstLeft);
    out.append(buffer, static_cast<size_t>(dst - buffer));
    iconv_close(cd);
    return out;
}
