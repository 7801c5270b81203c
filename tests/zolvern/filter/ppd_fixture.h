#pragma once
// A PPD written to a temporary file from text, opened and marked like the filter does.

#include <cups/cups.h>
#include <cups/ppd.h>

#include <string>

class PpdFixture {
public:
    // `body` follows a minimal header; `options` is a job option text ("A=B C=D").
    explicit PpdFixture(const std::string& body, const char* options = "");
    ~PpdFixture();
    PpdFixture(const PpdFixture&) = delete;
    PpdFixture& operator=(const PpdFixture&) = delete;

    ppd_file_t* ppd() const { return ppd_; }

private:
    std::string path_;
    ppd_file_t* ppd_ = nullptr;
};

// A PickOne option block with the given order and "keyword/code" choices; first is default.
std::string PpdOption(const std::string& keyword, const std::string& order,
                      const std::string& default_choice,
                      const std::initializer_list<std::pair<std::string, std::string>>& choices);

// Everything `write` sends to a FILE*, as a byte string.
std::string CaptureOutput(void (*write)(FILE*, void*), void* context);
