// Profiles: the settings pages as one TOML file, a section per page and a key per field, so
// one file can be applied to many printers.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "velkar/cli/page_commands.h"

// Every page with every key commented out at its default, each with what it means and the
// values it takes: a profile that sends nothing until keys are uncommented.
std::string DumpProfile(const PageValues& defaults);

struct ProfileSection {
    PageRequest request;
    int line = 0;  // of the section's header
};

// The sections of a profile that select something to send, in the pages' fixed order. False
// with one line per fault ("NAME:LINE: [section] key: reason"); nothing is kept then.
bool ReadProfile(std::string_view text, const std::string& name,
                 std::vector<ProfileSection>* sections, std::string* errors);
