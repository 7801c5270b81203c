// zolvern-decode IN.bin OUT.pbm: decodes printer bytes into a bitmap preview and prints a
// one-line summary. Exit status 1 when some bytes were not understood (the preview then
// holds what came before them), 2 for a wrong call or a file that cannot be read or written;
// --help prints how to call it and what the summary says, --version the build's version, both
// with status 0.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "printer_decode.h"

namespace {

constexpr int kUndecodable = 1;
constexpr int kCannotRun = 2;

void PrintUsage(std::FILE* to, const char* program) {
    std::fprintf(to, "usage: %s printer-bytes out.pbm\n", program);
}

// Asked for, the help goes to standard output: it is the answer, not a complaint.
void PrintHelp(const char* program) {
    PrintUsage(stdout, program);
    std::printf("       %s --version\n", program);
    std::printf(
        "\nDraws the dots that printer command bytes written by the zolvern filter print into\n"
        "a PBM bitmap, and sums the job up in one line:\n"
        "  width         widest image row in dots\n"
        "  rows, dots    rows drawn and printed dots among them\n"
        "  images        image commands (GS v 0, 1F 28 50, 1F 28 4A, 1A 21, BITMAP)\n"
        "  cuts, drawer_kicks, label_prints   commands of those kinds\n"
        "  events        the job's shape in order: I a run of image commands, C a cut,\n"
        "                D a drawer kick, P a label print (\"ICIC\": two images, each cut)\n"
        "\nExit status: 0 every byte understood, 1 some bytes not understood (the bitmap holds\n"
        "what came before them), 2 a wrong call or a file that cannot be read or written.\n");
}

int FileError(const char* what, const char* path) {
    std::fprintf(stderr, "zolvern-decode: cannot %s %s: %s\n", what, path, std::strerror(errno));
    return kCannotRun;
}

// The whole file; false when it cannot be opened or read (a directory among them).
bool ReadFile(const char* path, std::vector<unsigned char>* bytes) {
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr) return false;
    unsigned char buffer[65536];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        bytes->insert(bytes->end(), buffer, buffer + n);
    }
    const bool ok = std::ferror(file) == 0;
    std::fclose(file);
    return ok;
}

bool WriteFile(const char* path, const std::string& data) {
    std::FILE* file = std::fopen(path, "wb");
    if (file == nullptr) return false;
    const bool written = std::fwrite(data.data(), 1, data.size(), file) == data.size();
    return std::fclose(file) == 0 && written;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        PrintHelp(argv[0]);
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("zolvern-decode %s\n", ZOLVERN_VERSION);
        return 0;
    }
    if (argc != 3) {
        PrintUsage(stderr, argv[0]);
        return kCannotRun;
    }
    std::vector<unsigned char> bytes;
    if (!ReadFile(argv[1], &bytes)) return FileError("read", argv[1]);
    DecodedJob job = DecodePrinterBytes(bytes.data(), bytes.size());
    if (!WriteFile(argv[2], ToPbm(job))) return FileError("write", argv[2]);
    size_t dots = 0;
    for (const auto& row : job.rows) {
        for (bool dot : row) dots += dot;
    }
    std::printf(
        "width=%d rows=%zu dots=%zu images=%d cuts=%d drawer_kicks=%d label_prints=%d events=%s\n",
        job.width, job.rows.size(), dots, job.image_commands, job.cuts, job.drawer_kicks,
        job.label_prints, job.events.empty() ? "-" : job.events.c_str());
    if (!job.error.empty()) {
        std::fprintf(stderr, "%s\n", job.error.c_str());
        return kUndecodable;
    }
    return 0;
}
