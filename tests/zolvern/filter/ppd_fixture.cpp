/*
 * Gives the tests an open PPD built from text, plus helpers that write option blocks and capture
 * stream output. The constructor writes a temporary file, opens it and marks the defaults and then
 * the job's options; the destructor closes the PPD and removes the file.
 */
#include "ppd_fixture.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

PpdFixture::PpdFixture(const std::string& body, const char* options) {
    char name[] = "/tmp/zolvern-ppd-XXXXXX";
    int fd = mkstemp(name);
    path_ = name;
    std::string text =
        "*PPD-Adobe: \"4.3\"\n*FormatVersion: \"4.3\"\n*LanguageVersion: English\n"
        "*LanguageEncoding: ISOLatin1\n*ModelName: \"Test\"\n*NickName: \"Test\"\n" +
        body;
    // If mkstemp failed, fd is -1, the write fails too and the test program stops here.
    if (write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) std::abort();
    close(fd);
    ppd_ = ppdOpenFile(path_.c_str());
    // A PPD libcups refuses leaves ppd() null, for the test to check.
    if (ppd_ == nullptr) return;
    // Defaults come first so that the job's options replace them.
    ppdMarkDefaults(ppd_);
    cups_option_t* parsed = nullptr;
    int count = cupsParseOptions(options, 0, &parsed);
    cupsMarkOptions(ppd_, count, parsed);
    cupsFreeOptions(count, parsed);
}

PpdFixture::~PpdFixture() {
    if (ppd_ != nullptr) ppdClose(ppd_);
    unlink(path_.c_str());
}

// The default is written as given and need not be among the choices.
std::string PpdOption(const std::string& keyword, const std::string& order,
                      const std::string& default_choice,
                      const std::initializer_list<std::pair<std::string, std::string>>& choices) {
    std::string text = "*OpenUI *" + keyword + ": PickOne\n*OrderDependency: " + order +
                       " AnySetup *" + keyword + "\n*Default" + keyword + ": " + default_choice +
                       "\n";
    for (const auto& [choice, code] : choices) {
        text += "*" + keyword + " " + choice + ": \"" + code + "\"\n";
    }
    return text + "*CloseUI: *" + keyword + "\n";
}

std::string CaptureOutput(void (*write)(FILE*, void*), void* context) {
    char* data = nullptr;
    size_t size = 0;
    FILE* out = open_memstream(&data, &size);
    write(out, context);
    // The stream sets data and size when it is flushed or closed, so they are read only after
    // this. The buffer is then the caller's to free.
    std::fclose(out);
    std::string bytes(data, size);
    std::free(data);
    return bytes;
}
