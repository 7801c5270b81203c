// Built with exceptions: CLI11 throws its parse errors, help and version requests. They are
// caught here and leave as a CliParseResult.
#include "velkar/cli/cli_tree.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <list>
#include <map>
#include <memory>
#include <sstream>

#include "velkar/cli/cli_suggest.h"
#include "velkar/cli/cli_texts.h"
#include "velkar/jobs/job_limits.h"
#include "velkar/pages/config_frame.h"
#include "velkar/ports/print_queue.h"
#include "velkar/resources/version.h"

namespace {

constexpr const char* kProgram = "velkar-cli";

const char* const kPortHelp =
    "where the printer is: tcp:HOST[:PORT] (9100 when not given), "
    "com:DEVICE[:BAUD[:none|odd|even]] (19200 when not given), usb:VID:0x....,PID:0x.... or "
    "usb:DEVICE, lpt:DEVICE, queue:NAME (a print queue; see the ports command)";

// CLI11's formatter, with its own words in CurrentLanguage and the option column measured in
// terminal cells, as a translated placeholder may hold CJK characters.
class HelpFormatter : public CLI::Formatter {
public:
    HelpFormatter() {
        for (const char* word : {"Usage", "OPTIONS", "SUBCOMMAND", "SUBCOMMANDS", "Positionals",
                                 "REQUIRED", "TEXT", "FLOAT"})
            label(word, Tr(word));
    }

    std::string make_option(const CLI::Option* opt, bool positional) const override {
        std::string line = "  " + make_option_name(opt, positional) + make_option_opts(opt);
        const std::string description = make_option_desc(opt);
        size_t width = DisplayWidth(line);
        if (!description.empty() && width >= column_width_) {
            line += "\n";
            width = 0;
        }
        if (width < column_width_) line.append(column_width_ - width, ' ');
        return line + description + "\n";
    }
};

struct PageOptions {
    const PageCommand* page;
    CLI::App* app;
    // Option texts by field or action name; std::map keeps them where CLI11 points.
    std::map<std::string, std::string> texts;
    std::map<std::string, bool> presses;
    bool defaults;
};

struct Words {
    std::string port;
    std::string language = "en";
    std::vector<std::string> files;
    std::vector<std::string> hex;
    std::string logo;
    std::string helpTopic;
};

struct Subcommand {
    CLI::App* app;
    CliCommand command;
};

class Tree {
public:
    // The texts follow CurrentLanguage as it is when the tree is built.
    Tree()
        : app_(Tr("Configures receipt printers from scripts: every command is sent as the "
                  "settings program sends it."),
               kProgram) {
        app_.formatter(std::make_shared<HelpFormatter>());
        // Set before the commands are added: they take the parent's help flag.
        app_.set_help_flag("-h,--help", Tr("Print this help message and exit"));
        app_.set_version_flag("-V,--version", std::string(kProgram) + " " + VELKAR_VERSION_DOTTED,
                              Tr("Display program version information and exit"));
        app_.require_subcommand(1);
        app_.add_option("--port", words_.port, Tr(kPortHelp));
        // The checks' own descriptions would join CLI11's words to the placeholder; the help
        // text tells the values instead, in the language of the help.
        app_.add_option("--language", words_.language,
                        Tr("language of the status lines, messages, help and profile comments: "
                           "en or zh"))
            ->check(CLI::IsMember({"en", "zh"}).description(""));
        app_.add_option("--timeout", options_.timeoutSeconds,
                        Tr("seconds a write may go without progress, and a TCP connection may "
                           "take, before the job fails: 1 to 3600"))
            ->check(CLI::Range(1, 3600).description(""))
            ->default_str(std::to_string(kDefaultTimeoutSeconds));
        app_.add_flag("--quiet", options_.quiet,
                      Tr("print no status lines and no progress; failures still go to standard "
                         "error"));
        app_.add_flag("--dry-run", options_.dryRun,
                      Tr("print each job's bytes as hex, one job a line, and send nothing"));
        app_.add_option("--output", options_.outputFile,
                        Tr("write the jobs' bytes to this file (- for standard output) and send "
                           "nothing"));
        AddCommands();
        AddPageCommands();
        NameGroups(&app_);
    }

    std::vector<std::string> Commands() const { return CommandNames(); }

    // Every description of the tree, the commands' before their options'.
    std::vector<std::string> Descriptions() {
        std::vector<std::string> texts;
        AddDescriptions(&app_, &texts);
        return texts;
    }

    CliParseResult Parse(const std::vector<std::string>& args, CliOptions* o) {
        CliParseResult result;
        try {
            app_.parse(std::vector<std::string>(args.rbegin(), args.rend()));
        } catch (const CLI::Success& done) {
            std::ostringstream out, err;
            app_.exit(done, out, err);
            result.status = CliParseStatus::Done;
            result.text = out.str() + err.str();
            return result;
        } catch (const CLI::ParseError& error) {
            return Usage(Explain(error, args));
        }
        if (help_->parsed()) return HelpOf(words_.helpTopic);
        return Fill(o);
    }

private:
    // CLI11's reason for a parse error, or ours where it has none to give or gives it in an
    // order other than the one typed.
    std::string Explain(const CLI::ParseError& error, const std::vector<std::string>& args) {
        const std::vector<std::string> extras = InTypedOrder(app_.remaining(true), args);
        // After "--" every word is a value, whatever it starts with.
        const auto end = std::find(args.begin(), args.end(), "--");
        CLI::App* chosen = Deepest();
        for (const std::string& word : extras) {
            if (word.size() < 2 || word[0] != '-' || std::find(args.begin(), end, word) == end)
                continue;
            const std::string name = word.substr(0, word.find('='));
            std::string text = chosen == &app_ ? Format(Tr("unknown option %s"), name.c_str())
                                               : Format(Tr("%s: unknown option %s"),
                                                        chosen->get_name().c_str(), name.c_str());
            return text + Suggestion(name, OptionNames(chosen));
        }
        const std::string command = CommandWord(args);
        if (!command.empty() && !IsCommand(command))
            return Format(Tr("unknown command '%s'"), command.c_str()) +
                   Suggestion(command, CommandNames());
        if (command.empty() && app_.get_subcommands().empty())
            return Tr("no command given (velkar-cli --help lists the commands)");
        if (!extras.empty() && dynamic_cast<const CLI::ExtrasError*>(&error) != nullptr) {
            std::string joined;
            for (const std::string& word : extras) joined += (joined.empty() ? "" : " ") + word;
            return Format(Tr("%s: not expected here: %s"),
                          chosen->get_name().empty() ? kProgram : chosen->get_name().c_str(),
                          joined.c_str());
        }
        return error.what();
    }

    static std::string Suggestion(const std::string& typed, const std::vector<std::string>& names) {
        const std::string near = ClosestName(typed, names);
        return near.empty() ? std::string() : Format(Tr("; did you mean %s?"), near.c_str());
    }

    CLI::App* Deepest() {
        CLI::App* app = &app_;
        while (!app->get_subcommands().empty()) app = app->get_subcommands().front();
        return app;
    }

    // The options `app` takes, its parent's included (they may follow the command's name).
    std::vector<std::string> OptionNames(const CLI::App* app) const {
        std::vector<std::string> names;
        for (const CLI::App* a = app; a != nullptr; a = a->get_parent()) {
            for (const CLI::Option* option : a->get_options()) {
                for (const std::string& n : option->get_lnames()) names.push_back("--" + n);
                for (const std::string& n : option->get_snames()) names.push_back("-" + n);
            }
        }
        return names;
    }

    bool IsCommand(const std::string& word) const {
        const std::vector<std::string> names = CommandNames();
        return std::find(names.begin(), names.end(), word) != names.end();
    }

    std::vector<std::string> CommandNames() const {
        std::vector<std::string> names;
        for (const CLI::App* sub : app_.get_subcommands({})) names.push_back(sub->get_name());
        return names;
    }

    // The first word that is neither an option of the main command nor an option's value.
    std::string CommandWord(const std::vector<std::string>& args) const {
        for (size_t i = 0; i < args.size(); ++i) {
            const std::string& word = args[i];
            if (word == "--") return i + 1 < args.size() ? args[i + 1] : std::string();
            if (word.empty() || word[0] != '-') return word;
            if (word.find('=') != std::string::npos) continue;
            const CLI::Option* option = nullptr;
            for (const CLI::Option* o : app_.get_options())
                if (o->check_name(word)) option = o;
            if (option != nullptr && option->get_expected_min() > 0) ++i;  // its value
        }
        return {};
    }

    // velkar-cli help [COMMAND]: the same text as --help.
    CliParseResult HelpOf(const std::string& topic) {
        if (!topic.empty() && !IsCommand(topic)) {
            CliParseResult result = Usage(Format(Tr("unknown command '%s'"), topic.c_str()) +
                                          Suggestion(topic, CommandNames()));
            result.hint = std::string(kProgram) + " --help";
            return result;
        }
        CliOptions unused;
        auto tree = std::make_unique<Tree>();
        return tree->Parse(topic.empty() ? std::vector<std::string>{"--help"}
                                         : std::vector<std::string>{topic, "--help"},
                           &unused);
    }

    // CLI11 heads its groups with their names: "Options" and "Subcommands" unless told.
    static void NameGroups(CLI::App* app) {
        for (CLI::Option* option : app->get_options()) {
            if (option->get_group() == "Options") option->group(Tr("Options"));
        }
        for (CLI::App* sub : app->get_subcommands({})) {
            sub->group(Tr("Subcommands"));
            NameGroups(sub);
        }
    }

    static void AddDescriptions(CLI::App* app, std::vector<std::string>* texts) {
        texts->push_back(app->get_description());
        for (const CLI::Option* option : app->get_options())
            texts->push_back(option->get_description());
        for (CLI::App* sub : app->get_subcommands({})) AddDescriptions(sub, texts);
    }

    CLI::App* Command(const char* name, const char* help, CliCommand command) {
        CLI::App* sub = app_.add_subcommand(name, Tr(help));
        // Options of the main command may also follow the command's name.
        sub->fallthrough();
        commands_.push_back({sub, command});
        return sub;
    }

    void AddCommands() {
        help_ = app_.add_subcommand("help", Tr("show the help of velkar-cli or of one command"));
        help_->fallthrough();
        help_->add_option("command", words_.helpTopic, Tr("the command"));
        Command("check", "print the self-test page", CliCommand::Check);
        Command("send", "send a file's bytes unchanged", CliCommand::Send)
            ->add_option(
                "file", words_.files,
                Format(Tr("the file, at most %u bytes (what one job takes)"), kJobDataCapacity))
            ->required()
            ->expected(1);
        Command("config", "send a configuration payload in its frame", CliCommand::Config)
            ->add_option("hex", words_.hex, Tr("payload bytes in hex, e.g. 1f 73 01"))
            ->required();
        Command("firmware", "check a firmware image and download it", CliCommand::Firmware)
            ->add_option("file", words_.files, Tr("the image file"))
            ->required()
            ->expected(1);
        Command("logo-download", "store logos (BMP files) in the printer", CliCommand::LogoDownload)
            ->add_option("bmp", words_.files, Tr("BMP files, numbered 1, 2, ... in this order"))
            ->required();
        Command("logo-print", "print stored logo N, or every stored logo", CliCommand::LogoPrint)
            ->add_option("number", words_.logo, Tr("1..255 or all"))
            ->required()
            ->check([](const std::string& text) {
                int n = 0;
                return ParseLogoNumber(text, &n)
                           ? std::string()
                           : Format(Tr("not 1..255 or all: %s"), text.c_str());
            });
        CLI::App* search =
            Command("search", "list the network printers that answer a broadcast (no --port)",
                    CliCommand::Search);
        search
            ->add_option("--timeout", options_.searchSeconds,
                         Tr("seconds to wait for answers after the broadcast, 0.1 to 60"))
            ->check(CLI::Range(0.1, 60.0).description(""))
            ->default_str(CLI::detail::to_string(kDefaultSearchSeconds));
        search->add_flag("--porcelain", options_.porcelain,
                         Tr("one printer a line: name, address, port argument, tab-separated"));
        Command("ports",
                "list the print queues, serial ports, USB printers and parallel ports, each with "
                "the port argument that reaches it (no --port)",
                CliCommand::Ports)
            ->add_flag("--porcelain", options_.porcelain,
                       Tr("one port a line: kind, port argument, device, USB id, tab-separated"));
        Command("dump-profile", "write every page's defaults as a commented profile",
                CliCommand::DumpProfile)
            ->add_option("file", options_.profile, Tr("where to write it (standard output: none)"));
        Command("apply", "send the commands a profile selects, checked all first",
                CliCommand::Apply)
            ->add_option("file", options_.profile, Tr("the profile"))
            ->required();
    }

    static std::string FieldHelp(const PageField& field) {
        if (field.kind != FieldKind::Choice) return FieldHelpText(field);
        std::string help = FieldHelpText(field) + ": ";
        if (!field.plainNames.empty()) {
            for (size_t i = 0; i < field.plainNames.size(); ++i)
                help += (i ? ", " : "") + field.plainNames[i];
            return help + Tr(" (or the settings program's names, see dump-profile)");
        }
        if (field.choices.size() > 20)
            return help + field.choices.front() + " .. " + field.choices.back() +
                   Tr(" (see dump-profile)");
        for (size_t i = 0; i < field.choices.size(); ++i)
            help += (i ? ", " : "") + field.choices[i];
        return help;
    }

    void AddPageCommands() {
        const PageValues defaults = DefaultPageValues(PortRecord{}, LANG_ENGLISH);
        for (const PageCommand& page : PageCommands()) {
            PageOptions& p = pages_.emplace_back(PageOptions{&page, nullptr, {}, {}, false});
            p.app = Command(page.name.c_str(), page.help.c_str(), CliCommand::Page);
            for (const PageAction& action : page.buttons) {
                switch (action.kind) {
                    case ButtonKind::OnOff:
                        p.app
                            ->add_option("--" + action.name, p.texts[action.name],
                                         Tr(action.help) + Tr(": on or off"))
                            ->check([](const std::string& text) {
                                bool on = false;
                                return ParseSwitch(text, &on)
                                           ? std::string()
                                           : Format(Tr("not on or off: %s"), text.c_str());
                            });
                        break;
                    case ButtonKind::Press:
                        // The page's only button needs no flag: naming the page presses it.
                        if (page.buttons.size() == 1) break;
                        p.app->add_flag("--" + action.name, p.presses[action.name],
                                        Tr(action.help));
                        break;
                    case ButtonKind::Fields:
                        for (const PageField& field : action.fields) {
                            p.app
                                ->add_option("--" + field.name, p.texts[field.name],
                                             FieldHelp(field))
                                ->default_str(field.shown(defaults));
                        }
                        break;
                }
            }
            if (!FindPageField(page, "defaults") && HasFields(page))
                p.app->add_flag("--defaults", p.defaults,
                                Tr("send the page's settings at their defaults where no option "
                                   "gives them"));
        }
    }

    static bool HasFields(const PageCommand& page) {
        for (const PageAction& action : page.buttons)
            if (!action.fields.empty()) return true;
        return false;
    }

    CliParseResult Usage(std::string reason) {
        CliParseResult result;
        result.status = CliParseStatus::UsageError;
        result.text = std::move(reason);
        result.hint = HelpCommand();
        return result;
    }

    // The help of the deepest command named so far.
    std::string HelpCommand() {
        std::string line = kProgram;
        for (CLI::App* app = &app_;;) {
            std::vector<CLI::App*> chosen = app->get_subcommands();
            if (chosen.empty()) break;
            app = chosen.front();
            line += " " + app->get_name();
        }
        return line + " --help";
    }

    CliParseResult Fill(CliOptions* o) {
        for (const Subcommand& s : commands_) {
            if (s.app->parsed()) o->command = s.command;
        }
        o->language = words_.language == "zh" ? LANG_CHINESE : LANG_ENGLISH;
        o->dryRun = options_.dryRun;
        o->quiet = options_.quiet;
        o->outputFile = options_.outputFile;
        o->searchSeconds = options_.searchSeconds;
        o->timeoutSeconds = options_.timeoutSeconds;
        o->porcelain = options_.porcelain;
        o->profile = options_.profile;
        o->files = words_.files;
        if (!words_.port.empty()) {
            std::string error;
            if (!ParsePortArgument(words_.port, &o->port, &error)) return Usage("--port: " + error);
            o->hasPort = true;
            // As the port dialog does: the pages start from the speed of a queue's serial port.
            if (o->port.kind == DRIVER) o->port.baudRate = QueueSerialSpeed(o->port.queueName);
        }
        if (o->command == CliCommand::Config) {
            std::string joined;
            for (const std::string& w : words_.hex) joined += w + " ";
            if (!ParseHexBytes(joined, &o->payload))
                return Usage(Format(Tr("config: not a hex payload (pairs of hex digits): %s"),
                                    joined.c_str()));
            if (o->payload.size() > size_t(kMaxConfigPayload))
                return Usage(Tr("config: the payload is longer than 65534 bytes"));
        }
        if (o->command == CliCommand::LogoPrint) ParseLogoNumber(words_.logo, &o->logoNumber);
        if (o->command == CliCommand::Page) {
            std::string error;
            if (!TakePageOptions(o, &error)) return Usage(error);
        }
        const bool sends = o->command != CliCommand::Search &&
                           o->command != CliCommand::DumpProfile && o->command != CliCommand::Ports;
        if (sends && !o->hasPort && !o->dryRun && o->outputFile.empty())
            return Usage(Tr("--port is required, e.g. --port tcp:192.168.1.87 (or --dry-run)"));
        if (!sends && (o->dryRun || !o->outputFile.empty()))
            return Usage(Tr("--dry-run and --output go with commands that send"));
        if (o->dryRun && o->outputFile == kStandardOutputName)
            return Usage(Tr("--dry-run and --output - would both write to standard output"));
        return {};
    }

    // The options given to the chosen page, read into the values the page starts with.
    bool TakePageOptions(CliOptions* o, std::string* error) {
        for (PageOptions& p : pages_) {
            if (!p.app->parsed()) continue;
            o->page = StartPagePlan(*p.page, DefaultPageValues(o->port, o->language));
            if (p.defaults) GiveDefaults(&o->page);
            for (const PageAction& action : p.page->buttons) {
                if (action.kind == ButtonKind::Press && p.presses[action.name])
                    GiveSwitch(&o->page, action, true);
                if (action.kind == ButtonKind::OnOff && p.app->count("--" + action.name) > 0) {
                    bool on = false;
                    ParseSwitch(p.texts[action.name], &on);
                    GiveSwitch(&o->page, action, on);
                }
                for (const PageField& field : action.fields) {
                    if (p.app->count("--" + field.name) == 0) continue;
                    const std::string& text = p.texts[field.name];
                    const FieldFault fault = GiveField(&o->page, field, text);
                    if (fault != FieldFault::None) {
                        *error = p.page->name + " --" + field.name + ": " +
                                 FieldFaultText(field, text, fault);
                        return false;
                    }
                }
            }
            if (!PlanSendsSomething(o->page)) {
                *error = NothingToSendText(*p.page);
                return false;
            }
        }
        return true;
    }

    CLI::App app_;
    CliOptions options_;
    std::list<PageOptions> pages_;
    Words words_;
    std::vector<Subcommand> commands_;
    CLI::App* help_ = nullptr;
};

}  // namespace

CliParseResult ParseCliArguments(const std::vector<std::string>& args, CliOptions* options) {
    // The tree holds references into itself: build it where it stays put.
    auto tree = std::make_unique<Tree>();
    return tree->Parse(args, options);
}

std::vector<std::string> CliTreeDescriptions() { return std::make_unique<Tree>()->Descriptions(); }

std::vector<std::string> CliCommandNames() { return std::make_unique<Tree>()->Commands(); }
