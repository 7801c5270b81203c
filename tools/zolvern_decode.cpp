// zolvern-decode IN.bin OUT.pbm: decodes printer bytes into a bitmap preview and prints a
// one-line summary; exit status 1 when some bytes were not understood.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "printer_decode.h"

int main(int argc, char* argv[]) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s printer-bytes out.pbm\n", argv[0]);
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
    DecodedJob job = DecodePrinterBytes(bytes.data(), bytes.size());
    std::ofstream(argv[2], std::ios::binary) << ToPbm(job);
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
        return 1;
    }
    return 0;
}
