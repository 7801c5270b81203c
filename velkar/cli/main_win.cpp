#include <string>
#include <vector>

#include "velkar/cli/cli_run.h"
#include "velkar/shell/text_utf.h"

// Wide arguments keep file names that the ANSI code page cannot spell.
int wmain(int argc, wchar_t** argv) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.push_back(Utf16ToUtf8(AsU16(argv[i])));
    return RunCliMain(args);
}
