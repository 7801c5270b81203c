/*
 * Turns the start-up command line into a StartOptions value. ReadStartOptions asks FindOption for
 * one named option at a time and overwrites a default just where the value found is usable, so a
 * missing or malformed option leaves the default in place. The options may come in any order.
 */
#include "velkar/app/start_options.h"

namespace {

// The working copy holds 260 units with its terminating zero.
constexpr size_t kCommandLineUnits = 259;

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

}  // namespace

std::optional<std::u16string> FindOption(std::u16string_view commandLine,
                                         std::u16string_view name) {
    const std::u16string_view line = commandLine.substr(0, kCommandLineUnits);
    std::u16string pattern = u"-";
    pattern.append(name);
    pattern.append(u":'");
    const size_t at = line.find(pattern);
    if (at == std::u16string_view::npos) return std::nullopt;
    const size_t start = at + pattern.size();
    // The search starts behind the opening quote: for -language:'0' the pattern ends at start, and
    // the value runs up to the next quote. A value can therefore hold no quote itself.
    const size_t end = line.find(u'\'', start);
    if (end == std::u16string_view::npos) return std::nullopt;
    return std::u16string(line.substr(start, end - start));
}

StartOptions ReadStartOptions(std::u16string_view commandLine) {
    StartOptions options;
    if (commandLine.empty()) return options;
    if (FindOption(commandLine, u"porttype") == u"prn") {
        if (auto queue = FindOption(commandLine, u"printername")) {
            options.startQueueName = *queue;
            options.startKind = 16;
        }
    }
    // Only 0 (Chinese) and 1 (English) name a table.
    if (auto language = FindOption(commandLine, u"language")) {
        if (!language->empty() && (language->front() == u'0' || language->front() == u'1'))
            options.language = language->front() - u'0';
    }
    if (auto page = FindOption(commandLine, u"mainpage")) {
        if (!page->empty() && IsDigit(page->front())) options.initialPage = page->front() - u'0';
    }
    if (auto show = FindOption(commandLine, u"showpage")) {
        const size_t n = std::min(show->size(), options.visible.size());
        // showpage '101' sets the first three flags to 1, 0 and 1; flags beyond the text keep
        // their defaults.
        for (size_t i = 0; i < n; ++i) options.visible[i] = (*show)[i] - u'0';
    }
    return options;
}
