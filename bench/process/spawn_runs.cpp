// spawn_runs RUNS CASES.tsv: runs every case of CASES.tsv RUNS times, interleaved (each round
// runs each case once, the order turned by one case every round, after one warm-up round that
// is not counted), and prints one tab-separated line per case:
//   label  runs  wall median  wall min  cpu median  cpu min  peak RSS (kB)  minor faults median
// Times are milliseconds; cpu is the child's user + system time, which the load of other
// processes on the machine disturbs much less than the wall time.
//
// A case line is: label TAB ppd-or-dash TAB program TAB argument ...; the PPD goes into the
// child's environment. Standard output and error go to /dev/null. This runner is small on
// purpose: the peak RSS the kernel reports for a child also covers the parent's pages up to
// the exec, so a large parent (an interpreter) would hide a small child's figure.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct Case {
    std::string label;
    std::string ppd;
    std::vector<std::string> argv;
    std::vector<double> wall_ms;
    std::vector<double> cpu_ms;
    std::vector<double> faults;
    long peak_kb = 0;
};

double Milliseconds(const timeval& t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; }

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

bool ReadCases(const char* path, std::vector<Case>* cases) {
    std::ifstream in(path);
    if (!in) return false;
    for (std::string line; std::getline(in, line);) {
        if (line.empty()) continue;
        std::vector<std::string> fields;
        std::stringstream split(line);
        for (std::string field; std::getline(split, field, '\t');) fields.push_back(field);
        if (fields.size() < 3) return false;
        Case c;
        c.label = fields[0];
        c.ppd = fields[1];
        c.argv.assign(fields.begin() + 2, fields.end());
        cases->push_back(c);
    }
    return !cases->empty();
}

// One run of `c`; false when it could not be started or did not exit with status 0.
bool RunOnce(Case& c, bool record) {
    std::vector<char*> argv;
    for (std::string& a : c.argv) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<char*> env;
    for (char** e = environ; *e != nullptr; ++e)
        if (std::strncmp(*e, "PPD=", 4) != 0) env.push_back(*e);
    std::string ppd = "PPD=" + c.ppd;
    if (c.ppd != "-") env.push_back(ppd.data());
    env.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    timespec start{}, end{};
    clock_gettime(CLOCK_MONOTONIC, &start);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), env.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        std::fprintf(stderr, "%s: cannot start: %s\n", argv[0], std::strerror(spawned));
        return false;
    }
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid) return false;
    clock_gettime(CLOCK_MONOTONIC, &end);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s: failed (status %d)\n", c.label.c_str(), status);
        return false;
    }
    if (record) {
        c.wall_ms.push_back((end.tv_sec - start.tv_sec) * 1e3 +
                            (end.tv_nsec - start.tv_nsec) / 1e6);
        c.cpu_ms.push_back(Milliseconds(usage.ru_utime) + Milliseconds(usage.ru_stime));
        c.faults.push_back(static_cast<double>(usage.ru_minflt));
        c.peak_kb = std::max(c.peak_kb, usage.ru_maxrss);
    }
    return true;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc != 3 || std::atoi(argv[1]) <= 0) {
        std::fprintf(stderr, "usage: %s runs cases.tsv\n", argv[0]);
        return 2;
    }
    const int runs = std::atoi(argv[1]);
    std::vector<Case> cases;
    if (!ReadCases(argv[2], &cases)) {
        std::fprintf(stderr, "%s: no cases read\n", argv[2]);
        return 2;
    }
    const size_t n = cases.size();
    for (int round = -1; round < runs; ++round) {
        for (size_t k = 0; k < n; ++k) {
            Case& c = cases[(k + static_cast<size_t>(round < 0 ? 0 : round)) % n];
            if (!RunOnce(c, round >= 0)) return 1;
        }
    }
    for (const Case& c : cases) {
        std::printf("%s\t%d\t%.3f\t%.3f\t%.3f\t%.3f\t%ld\t%.0f\n", c.label.c_str(), runs,
                    Median(c.wall_ms), *std::min_element(c.wall_ms.begin(), c.wall_ms.end()),
                    Median(c.cpu_ms), *std::min_element(c.cpu_ms.begin(), c.cpu_ms.end()),
                    c.peak_kb, Median(c.faults));
    }
    return 0;
}
