"""Whole-process measurements: median wall time and peak resident set size of a command run
repeatedly with its output sent to /dev/null. Prints one table row per case."""

import os
import statistics
import subprocess
import sys
import tempfile
import time


def measure(command, env, runs):
    """Median wall seconds and largest peak RSS (kB) over `runs` runs. The peak comes from
    /usr/bin/time: a child forked from this interpreter would report the interpreter's size
    when the command itself stays smaller."""
    times, peaks = [], []
    with tempfile.NamedTemporaryFile("r") as rss:
        for _ in range(runs):
            with open(os.devnull, "wb") as null:
                start = time.perf_counter()
                status = subprocess.call(["/usr/bin/time", "-f", "%M", "-o", rss.name] + command,
                                         env=env, stdout=null, stderr=subprocess.DEVNULL)
                times.append(time.perf_counter() - start)
            if status != 0:
                raise RuntimeError("%s failed with status %d" % (command, status))
            rss.seek(0)
            peaks.append(int(rss.read().split()[-1]))
    return statistics.median(times), max(peaks)


def main():
    # argv: runs, page bytes, then groups of: label, PPD ('-' for none), command...
    # separated by '--'.
    runs, page_bytes = int(sys.argv[1]), int(sys.argv[2])
    cases, current = [], []
    for arg in sys.argv[3:] + ["--"]:
        if arg == "--":
            if current:
                cases.append(current)
            current = []
        else:
            current.append(arg)
    print("| Case | Median time (ms) | Peak RSS (MB) | RSS / 8-bit page |")
    print("|---|---:|---:|---:|")
    for label, ppd, *command in cases:
        env = dict(os.environ)
        if ppd != "-":
            env["PPD"] = ppd
        seconds, peak_kb = measure(command, env, runs)
        print("| %s | %.1f | %.1f | %.2f |" % (label, seconds * 1000, peak_kb / 1024,
                                                 peak_kb * 1024 / page_bytes))
        sys.stdout.flush()


if __name__ == "__main__":
    main()
