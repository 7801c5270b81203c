// zolvern-app: the receipt and label printers of the PPDs as IPP Everywhere printers, on
// PAPPL's main loop and sub-commands (server, add, submit, ...).
#include <pappl/pappl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>

#include "zolvern/app/commands.h"
#include "zolvern/app/device_schemes.h"
#include "zolvern/app/driver.h"

namespace {

// Nothing listens beyond this host unless the administrator names another (listen-hostname).
constexpr const char* kDefaultListenHost = "localhost";
// PAPPL's first port for a user: 8000 + uid % 1000.
constexpr int kFirstPort = 8000;
constexpr unsigned kPortsPerUser = 1000;
// PAPPL's name for standard error as the log.
constexpr const char* kStandardError = "-";
// How long `shutdown` waits for the server to end: PAPPL's own bound on a shutdown with jobs.
constexpr int kShutdownSeconds = 60;
constexpr const char* kFooter =
    "zolvern-app: receipt and label printers. Licensed under the Apache License 2.0.";

pappl_loglevel_t LogLevel(const char* value) {
    if (value == nullptr) return PAPPL_LOGLEVEL_WARN;
    static constexpr struct {
        const char* name;
        pappl_loglevel_t level;
    } kLevels[] = {{"fatal", PAPPL_LOGLEVEL_FATAL},
                   {"error", PAPPL_LOGLEVEL_ERROR},
                   {"warn", PAPPL_LOGLEVEL_WARN},
                   {"info", PAPPL_LOGLEVEL_INFO},
                   {"debug", PAPPL_LOGLEVEL_DEBUG}};
    for (const auto& l : kLevels) {
        if (std::strcmp(l.name, value) == 0) return l.level;
    }
    return PAPPL_LOGLEVEL_WARN;
}

// The spool directory PAPPL's own default system would take.
std::string DefaultSpoolDirectory() {
    if (const char* snap = std::getenv("SNAP_COMMON")) return std::string(snap) + "/zolvern-app.d";
    if (getuid() == 0) return "/var/spool/zolvern-app";
    if (const char* home = std::getenv("HOME")) {
        const std::string config = std::string(home) + "/.config";
        mkdir(config.c_str(), 0700);
        return config + "/zolvern-app.d";
    }
    return std::string(papplGetTempDir()) + "/zolvern-app" + std::to_string(getuid()) + ".d";
}

// Listens on `host`; "localhost" is both 127.0.0.1 and ::1, each of which must be had
// (PAPPL's own "localhost" is content with either, so a server whose IPv4 port another holds
// would answer on ::1 alone).
bool AddListeners(pappl_system_t* system, const char* host, int port) {
    const bool loopback = std::strcmp(host, kDefaultListenHost) == 0;
    const char* first = loopback ? "127.0.0.1" : host;
    bool listening = papplSystemAddListeners(system, first);
    if (listening && loopback) {
        first = "[::1]";
        listening = papplSystemAddListeners(system, first);
    }
    if (!listening)
        std::fprintf(stderr, "%s: Unable to listen on %s port %d: %s\n", kBaseName, first, port,
                     std::strerror(errno));
    return listening;
}

// Whether the system made is to serve: `drivers` makes one only to list its drivers, and must
// not take the running server's port.
struct SystemPurpose {
    bool serve = true;
};

pappl_system_t* CreateSystem(int num_options, cups_option_t* options, void* data) {
    const bool serve = static_cast<const SystemPurpose*>(data)->serve;
    const char* spool = cupsGetOption("spool-directory", num_options, options);
    const std::string spool_dir = spool != nullptr ? spool : DefaultSpoolDirectory();
    // Without a port given, the one PAPPL would try first for this user: a restart must come
    // back on the port its clients (CUPS queues among them) know, or fail, never move on.
    int port = kFirstPort + static_cast<int>(getuid() % kPortsPerUser);
    if (const char* value = cupsGetOption("server-port", num_options, options)) {
        char* end = nullptr;
        const long number = std::strtol(value, &end, 10);
        if (*end != '\0' || number < 0 || number > 65535) {
            std::fprintf(stderr, "%s: Bad 'server-port' value.\n", kBaseName);
            return nullptr;
        }
        port = static_cast<int>(number);
    }
    const char* listen = cupsGetOption("listen-hostname", num_options, options);
    if (listen == nullptr) listen = kDefaultListenHost;
    // TLS on a loopback connection protects nothing, and PAPPL 1.3 names no ipps URI to a
    // loopback client while stating TLS as a URI security: TLS only once reachable from afar.
    const bool loopback_only = std::strcmp(listen, kDefaultListenHost) == 0;
    const pappl_soptions_t soptions = static_cast<pappl_soptions_t>(
        PAPPL_SOPTIONS_MULTI_QUEUE | PAPPL_SOPTIONS_WEB_INTERFACE | PAPPL_SOPTIONS_WEB_LOG |
        (loopback_only ? PAPPL_SOPTIONS_NO_TLS : 0));
    // A server in the foreground logs to standard error unless told otherwise (PAPPL's
    // default is a file of its own in the temporary directory); a service's goes to its
    // journal.
    const char* log_file = cupsGetOption("log-file", num_options, options);
    if (log_file == nullptr) log_file = kStandardError;
    pappl_system_t* system =
        papplSystemCreate(soptions, kBaseName, port, "_print,_universal", spool_dir.c_str(),
                          log_file, LogLevel(cupsGetOption("log-level", num_options, options)),
                          cupsGetOption("auth-service", num_options, options), false);
    if (system == nullptr) return nullptr;
    // PAPPL rotates its log by renaming the file, which stderr cannot be: its rotation then
    // waits on its own lock for ever.
    if (std::strcmp(log_file, kStandardError) == 0) papplSystemSetMaxLogSize(system, 0);
    AddDocumentFilters(system);
    if (const char* group = cupsGetOption("admin-group", num_options, options))
        papplSystemSetAdminGroup(system, group);
    if (const char* host = cupsGetOption("server-hostname", num_options, options))
        papplSystemSetHostName(system, host);
    if (serve && !AddListeners(system, listen, port)) {
        papplSystemDelete(system);
        return nullptr;
    }
    // No strings file of the models' texts: PAPPL 1.3 adds printer-strings-languages-supported
    // to a printer's attributes once more at every Get-Printer-Attributes once any strings
    // resource exists. The web interface shows the vendor attributes by their keywords.
    return system;
}

}  // namespace

int main(int argc, char* argv[]) {
    // A printer that resets its connection must fail the job, not end the server.
    std::signal(SIGPIPE, SIG_IGN);
    AddDeviceSchemes();
    const Command command = CommandOf(argc, argv);
    if (command == Command::kNeedsServer && !ServerAnswers()) {
        std::fprintf(stderr,
                     "%s: No server is running. Start one with \"%s server\" (or the %s "
                     "service) first.\n",
                     kBaseName, kBaseName, kBaseName);
        return 1;
    }
    static DriverList drivers;
    ListDrivers(PpdDirectory(), &drivers);
    SystemPurpose purpose{command != Command::kDrivers};
    const int status =
        papplMainloop(argc, argv, ZOLVERN_VERSION, kFooter,
                      static_cast<int>(drivers.drivers.size()), drivers.drivers.data(), nullptr,
                      DriverCallback, nullptr, nullptr, CreateSystem, nullptr, &purpose);
    if (command != Command::kShutdown || status != 0) return status;
    // PAPPL's shutdown only asks: the server ends once its jobs have.
    if (WaitServerGone(kShutdownSeconds)) return 0;
    std::fprintf(stderr, "%s: The server still runs %d seconds after it was asked to stop.\n",
                 kBaseName, kShutdownSeconds);
    return 1;
}
