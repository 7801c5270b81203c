// The check of a page's control table against its description.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "velkar/app/described_page_win.h"

namespace {

// One member for each type of value the fields below bind to: text, a choice index, a flag and a
// pair of hex texts.
struct SmallValues {
    std::u16string name;
    int mode = 0;
    bool on = false;
    std::array<std::u16string, 2> bytes;
};

// SetButton needs a builder, but the test only checks tables and presses no button, so the result
// is never used.
PageResult BuildNothing(const SmallValues&) { return {}; }

// The description is a function static, so the returned reference stays valid for every window
// built from it.
const PageDescription<SmallValues>& SmallDescription() {
    using V = SmallValues;
    static const PageDescription<V> desc{
        "small",
        "",
        {SetButton<V>(
            "set", "",
            {TextField("name", nullptr, "", &V::name),
             ChoiceField("mode", nullptr, "", &V::mode, {"a", "b"}),
             FlagField("on", nullptr, "", &V::on), HexBytesField("bytes", nullptr, "", &V::bytes)},
            BuildNothing)},
        {TextField("shown", nullptr, "", &V::name)}};
    return desc;
}

TEST(DescribedPage, TableFaultsNameTheRow) {
    struct Case {
        const char* name;
        std::vector<ControlRow> controls;
        std::vector<ButtonRow> buttons;
        std::string fault;
    };
    // An empty fault means the table fits. The first case also shows that one field may have
    // several rows: "mode" is held by a list and by a pair of radio buttons. The faulty tables
    // leave other fields without a row, and the expected text still names only the row at fault.
    const Case cases[] = {
        {"every kind in its place",
         {EditRow(1, "name"), AddressRow(2, "shown"), ListRow(3, "mode", {u"A", u"B"}),
          RadioRow({4, 5}, "mode"), BoxRow(6, "on"), EditsRow({7, 8}, "bytes")},
         {{9, "set"}},
         ""},
        {"a misspelt field", {EditRow(1, "nmae")}, {}, "no field nmae"},
        {"a list for a text", {ListRow(1, "name", {})}, {}, "controls cannot hold name"},
        {"an edit for a flag", {EditRow(1, "on")}, {}, "controls cannot hold on"},
        {"boxes for hex bytes", {BoxesRow({1, 2}, "bytes")}, {}, "controls cannot hold bytes"},
        {"a misspelt button", {}, {{9, "sett"}}, "no button sett"},
    };
    for (const Case& c : cases) {
        const PageWindow<SmallValues> window{SmallDescription(), c.controls, c.buttons};
        EXPECT_EQ(PageWindowFault(window), c.fault) << c.name;
    }
}

}  // namespace
