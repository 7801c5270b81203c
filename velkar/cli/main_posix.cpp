/*
 * Passes the arguments after the program name to RunCliMain.
 */
#include <string>
#include <vector>

#include "velkar/cli/cli_run.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return RunCliMain(args);
}
