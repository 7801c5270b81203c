// Profiles: the dump sends nothing until keys are uncommented, an edited dump gives the
// builders' jobs, and a bad profile is told by line and key.
#include <gtest/gtest.h>

#include <regex>

#include "velkar/cli/cli_texts.h"
#include "velkar/cli/profile.h"
#include "velkar/shell/lang_table.h"

namespace {

// Uncomments "# key = ..." in section [section] and sets its value.
std::string SetKey(std::string text, const std::string& section, const std::string& key,
                   const std::string& value) {
    const size_t start = text.find("\n[" + section + "]\n");
    EXPECT_NE(start, std::string::npos) << section;
    const size_t at = text.find("\n# " + key + " = ", start);
    EXPECT_NE(at, std::string::npos) << section << " " << key;
    const size_t end = text.find('\n', at + 1);
    return text.substr(0, at + 1) + key + " = " + value + text.substr(end);
}

PageValues Defaults() { return DefaultPageValues(PortRecord{}, LANG_ENGLISH); }

PageResult JobsOfProfile(const std::string& text) {
    std::vector<ProfileSection> sections;
    std::string errors;
    EXPECT_TRUE(ReadProfile(text, "p.toml", Defaults(), &sections, &errors)) << errors;
    PageResult all;
    for (const ProfileSection& s : sections) {
        PagePlanJobs built = BuildPagePlan(s.plan);
        if (built.refusedBy) continue;  // flash without an adapter: tested apart
        for (PageJob& job : built.jobs) all.jobs.push_back(std::move(job.bytes));
    }
    return all;
}

TEST(CliProfile, TheDumpIsValidAndSendsNothingUntilEdited) {
    const std::string dump = DumpProfile(PageValues{});
    std::vector<ProfileSection> sections;
    std::string errors;
    ASSERT_TRUE(ReadProfile(dump, "dump.toml", Defaults(), &sections, &errors)) << errors;
    EXPECT_TRUE(sections.empty());
    // Every page has its section, every field its commented key at the default.
    for (const PageCommand& page : PageCommands()) {
        EXPECT_NE(dump.find("\n[" + page.name + "]\n"), std::string::npos) << page.name;
        for (const PageAction& action : page.buttons) {
            for (const PageField& field : action.fields)
                EXPECT_NE(dump.find("\n# " + field.name + " = "), std::string::npos)
                    << page.name << " " << field.name;
        }
    }
    EXPECT_NE(dump.find("\n# address = \"192.168.1.87\"\n"), std::string::npos);
    EXPECT_NE(dump.find("\n# search-distance = 300\n"), std::string::npos);
    EXPECT_NE(dump.find("\n# buzzer = true\n"), std::string::npos);
    EXPECT_NE(dump.find("\n# code-page = \"UTF-8\"\n"), std::string::npos);
}

TEST(CliProfile, EveryUncommentedDefaultGivesThePagesOwnJobsInPageOrder) {
    // Uncomment every key of the dump as it stands: the defaults of every page.
    const std::string dump = DumpProfile(PageValues{});
    std::string all = std::regex_replace(dump, std::regex("\n# ([a-z0-9-]+ = )"), "\n$1");
    // On/off keys are dumped as true and presses as made.
    const PageResult jobs = JobsOfProfile(all);
    PageValues v = Defaults();
    v.hardware.checked.fill(true);  // each hardware key sends its option
    std::vector<ByteVec> expected;
    for (const PageCommand& page : PageCommands()) {
        for (const PageAction& action : page.buttons) {
            PageResult one = action.build(v, true);
            if (one.Refused()) continue;  // flash without an adapter: tested apart
            for (ByteVec& job : one.jobs) expected.push_back(std::move(job));
        }
    }
    // The flash identifier carries the time: compare its length and place only.
    ASSERT_EQ(jobs.jobs.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        if (expected[i].size() > 6 && expected[i][2] == 0x55 && expected[i][0] == 0x1F)
            EXPECT_EQ(jobs.jobs[i].size(), expected[i].size());
        else
            EXPECT_EQ(jobs.jobs[i], expected[i]) << i;
    }
}

// The lines of a dump: comment lines (help) apart from the section and key lines.
void SplitDump(const std::string& text, std::vector<std::string>* comments,
               std::vector<std::string>* keys) {
    const std::regex key("# [a-z0-9-]+ = .*|\\[[a-z0-9]+\\]");
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find('\n', start);
        const std::string line = text.substr(start, end - start);
        start = end + 1;
        if (line.empty() || line.rfind("#     ", 0) == 0) continue;  // a list's next line
        (std::regex_match(line, key) ? keys : comments)->push_back(line);
    }
}

TEST(CliProfile, AChineseDumpHasChineseCommentsAndTheSameKeysAndJobs) {
    const std::string english = DumpProfile(PageValues{});
    const int32_t language = CurrentLanguage;
    CurrentLanguage = LANG_CHINESE;
    const std::string chinese = DumpProfile(PageValues{});
    CurrentLanguage = language;

    std::vector<std::string> englishComments, chineseComments, englishKeys, chineseKeys;
    SplitDump(english, &englishComments, &englishKeys);
    SplitDump(chinese, &chineseComments, &chineseKeys);
    EXPECT_EQ(chineseKeys, englishKeys);
    ASSERT_EQ(chineseComments.size(), englishComments.size());
    for (size_t i = 0; i < englishComments.size(); ++i)
        EXPECT_NE(chineseComments[i], englishComments[i]);
    // [hardware]'s first field: its help, the note on its box and the list head.
    EXPECT_NE(chinese.find("\n# bluetooth = \"both\"\n#   \u84dd\u7259\u5b89\u88c5\u9009\u9879"
                           "\uff08\u53d1\u9001\u6b64\u9009\u9879\uff09\uff0c\u53ef\u9009\u503c: "
                           "both, bt4-only,"),
              std::string::npos);  // 蓝牙安装选项（发送此选项），可选值:

    // Edited alike, the two send the same jobs (the flash identifier, made of the time, left out).
    auto everyKey = [](std::string text) {
        text = SetKey(text, "flash", "uuid", "false");
        return std::regex_replace(text, std::regex("\n# ([a-z0-9-]+ = )"), "\n$1");
    };
    EXPECT_EQ(JobsOfProfile(everyKey(chinese)).jobs, JobsOfProfile(everyKey(english)).jobs);
}

TEST(CliProfile, AnEditedDumpSendsTheEditedCommands) {
    std::string text = DumpProfile(PageValues{});
    text = SetKey(text, "ethernet", "address", "\"10.0.0.41\"");
    text = SetKey(text, "basic", "baud", "115200");
    text = SetKey(text, "blackmark", "search-distance", "\"250\"");
    text = SetKey(text, "wifi", "airkiss", "false");
    text = SetKey(text, "flash", "uuid", "false");
    BasicValues basic;
    basic.baudRate = 5;
    EthernetValues ethernet;
    ethernet.address = u"10.0.0.41";
    BlackMarkValues blackmark;
    blackmark.searchDistance = u"250";
    std::vector<ByteVec> expected;
    for (PageResult r : {BuildBasicSettings(basic), BuildEthernetAddress(ethernet),
                         BuildAirKiss(false), BuildBlackMarkSearchDistance(blackmark)}) {
        for (ByteVec& job : r.jobs) expected.push_back(job);
    }
    EXPECT_EQ(JobsOfProfile(text).jobs, expected);
}

TEST(CliProfile, FaultsAreToldByLineAndKey) {
    struct Bad {
        const char* text;
        const char* error;
    };
    const Bad cases[] = {
        {"[basic]\nbaud = 12345\n", "p.toml:2: [basic] baud: '12345' is none of"},
        {"[basic]\n\nbawd = 9600\n", "p.toml:3: [basic] bawd: no such key; keys are code-page"},
        {"[bassic]\nbaud = 9600\n", "p.toml:1: [bassic]: no such page; pages are basic"},
        {"baud = 9600\n", "p.toml:1: baud: keys belong in a page section"},
        {"[basic]\nbuzzer = \"yes\"\n", "p.toml:2: [basic] buzzer: needs true or false"},
        {"[ethernet]\naddress = 10\n", "p.toml:2: [ethernet] address: needs a text in quotes"},
        {"[wifi]\nairkiss = \"on\"\n", "p.toml:2: [wifi] airkiss: needs true or false"},
        {"[r917]\ndip1 = \"12\"\n", "p.toml:2: [r917] dip1: needs eight 0 or 1"},
        {"[basic]\nbaud = \n", "p.toml:2:"},
        {"[basic]\nbaud = 9600\nbaud = 4800\n", "p.toml:3:"},
    };
    for (const Bad& c : cases) {
        std::vector<ProfileSection> sections;
        std::string errors;
        EXPECT_FALSE(ReadProfile(c.text, "p.toml", Defaults(), &sections, &errors)) << c.text;
        EXPECT_EQ(errors.rfind(c.error, 0), 0u) << c.text << "\n" << errors;
    }
    // Every fault is listed, in line order.
    std::vector<ProfileSection> sections;
    std::string errors;
    EXPECT_FALSE(ReadProfile("[cutter]\nz = 1\n[basic]\nbaud = 1\n", "p.toml", Defaults(),
                             &sections, &errors));
    EXPECT_EQ(errors.find("p.toml:2:"), 0u) << errors;
    EXPECT_NE(errors.find("\np.toml:4:"), std::string::npos) << errors;
}

}  // namespace
