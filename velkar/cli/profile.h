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

struct ProfileKey {
    std::string key;
    int line = 0;
};

struct ProfileSection {
    PagePlan plan;                 // the page's values with the section's keys read
    int line = 0;                  // of the section's header
    std::vector<ProfileKey> keys;  // in the order written
};

// The sections of a profile that select something to send, in the pages' fixed order, each
// page starting from `defaults`. False with one line per fault ("NAME:LINE: [section] key:
// reason"); nothing is kept then.
bool ReadProfile(std::string_view text, const std::string& name, const PageValues& defaults,
                 std::vector<ProfileSection>* sections, std::string* errors);

// The first key of `section` that `action` reads (or switches): where a refusal of that
// action points. The section's own line, with an empty key, when there is none.
ProfileKey ProfileKeyOf(const ProfileSection& section, const PageAction& action);
