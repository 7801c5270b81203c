/*
 * Answers the shell's question which values fit at one place of the command line. CompletionValues
 * settles the options and words common to the tool first and leaves the rest to PageOptionValues,
 * which looks the option up among the switches and then the fields of the page command. An empty
 * list means there is nothing to offer, for an unknown name as well as for a free value.
 */
#include "velkar/cli/cli_complete.h"

#include "velkar/cli/cli_tree.h"
#include "velkar/cli/page_commands.h"
#include "velkar/cli/port_listing.h"

namespace {

std::vector<std::string> PageOptionValues(const std::string& command, const std::string& option) {
    const PageCommand* page = FindPageCommand(command);
    // rfind with position 0 tests just the start of the text, so the substr(2) below has two
    // characters to drop.
    if (page == nullptr || option.rfind("--", 0) != 0) return {};
    const std::string name = option.substr(2);
    if (const PageAction* action = FindPageSwitch(*page, name))
        return action->kind == ButtonKind::OnOff ? std::vector<std::string>{"on", "off"}
                                                 : std::vector<std::string>{};
    const PageField* field = FindPageField(*page, name);
    if (field == nullptr) return {};
    if (field->kind == FieldKind::Flag) return {"true", "false"};
    if (field->kind != FieldKind::Choice) return {};
    // The plain names are the ones to type where a list has them.
    return field->plainNames.empty() ? field->choices : field->plainNames;
}

}  // namespace

std::vector<std::string> CompletionValues(const std::string& command, const std::string& option) {
    if (option == "--language") return {"en", "zh"};
    if (option == "--port") {
        std::vector<std::string> values = {"tcp:", "com:", "usb:", "lpt:", "queue:"};
        for (const PortListing& port : CollectPortListing()) values.push_back(port.portArgument);
        return values;
    }
    if (option.empty() && command == "help") return CliCommandNames();
    if (option.empty() && command == "logo-print") return {"all"};
    return PageOptionValues(command, option);
}
