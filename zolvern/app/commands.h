#pragma once
// What the command line asks of PAPPL's main loop, read the way it reads it, so that the
// application can do what PAPPL 1.3 does not: refuse a sub-command when no server runs
// (PAPPL would silently start a private one, with the machine's printers as root), and wait
// for a server it asked to shut down.

enum class Command {
    kNeedsServer,  // add, submit, jobs, modify, ...: talks to the running server
    kShutdown,
    kDrivers,  // lists the drivers from a system of its own that never runs
    kOther,    // server, drivers, devices, status, help, a printer named by -u
};

Command CommandOf(int argc, char* argv[]);

// True when a server of this application answers on its local socket (this user's or root's).
bool ServerAnswers();

// Waits up to `seconds` for the server to stop answering; true once it has.
bool WaitServerGone(int seconds);

// The application's name, for its socket, state and messages.
inline constexpr const char* kBaseName = "zolvern-app";
