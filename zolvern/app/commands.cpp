#include "zolvern/app/commands.h"

#include <cups/cups.h>
#include <unistd.h>

#include <cstring>

// PAPPL's own connection to the server's local socket (exported by the library though its
// headers keep it to themselves): `auto_start` false only looks.
extern "C" http_t* _papplMainloopConnect(const char* base_name, bool auto_start);

namespace {

// Sub-commands that send their request to the running server.
constexpr const char* kServerCommands[] = {"add",    "autoadd",  "cancel", "default",
                                           "delete", "jobs",     "modify", "options",
                                           "pause",  "printers", "resume", "submit"};
constexpr const char* kOtherCommands[] = {"devices", "drivers", "server", "shutdown", "status"};
// Options whose value is the next argument (PAPPL reads an option by its first letter).
constexpr const char kValueOptions[] = "dhjmnotuv";

template <size_t N>
bool IsOneOf(const char* word, const char* const (&list)[N]) {
    for (const char* entry : list) {
        if (std::strcmp(word, entry) == 0) return true;
    }
    return false;
}

}  // namespace

Command CommandOf(int argc, char* argv[]) {
    const char* command = nullptr;  // none: PAPPL submits the files named, or standard input
    bool printer_uri = false;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (std::strncmp(arg, "--", 2) == 0) return Command::kOther;  // --help, --version
        if (arg[0] == '-' && arg[1] != '\0') {
            if (arg[1] == 'u') printer_uri = true;
            if (std::strchr(kValueOptions, arg[1]) != nullptr) ++i;
            continue;
        }
        if (command == nullptr && (IsOneOf(arg, kServerCommands) || IsOneOf(arg, kOtherCommands)))
            command = arg;
    }
    if (command != nullptr && std::strcmp(command, "shutdown") == 0) return Command::kShutdown;
    if (command != nullptr && std::strcmp(command, "drivers") == 0) return Command::kDrivers;
    if (command != nullptr && !IsOneOf(command, kServerCommands)) return Command::kOther;
    return printer_uri ? Command::kOther : Command::kNeedsServer;
}

bool ServerAnswers() {
    http_t* http = _papplMainloopConnect(kBaseName, false);
    if (http == nullptr) return false;
    httpClose(http);
    return true;
}

bool WaitServerGone(int seconds) {
    constexpr int kTriesPerSecond = 10;
    for (int i = 0; i < seconds * kTriesPerSecond; ++i) {
        if (!ServerAnswers()) return true;
        usleep(1000000 / kTriesPerSecond);
    }
    return !ServerAnswers();
}
