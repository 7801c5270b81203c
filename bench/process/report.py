"""Turns the lines of spawn_runs into the tables of bench/README.md and checks the speed and
memory targets. usage: report.py RESULTS.tsv LOAD_BEFORE LOAD_AFTER"""

import sys

# Page sizes of the two pages (dots), for the rows-per-second figures.
PAGES = {"receipt": (576, 837), "long": (576, 16000)}

TITLES = {"receipt": "Receipt, 576 x 837 dots (one page)",
          "long": "Long page, 576 x 16,000 dots"}

# (page, case, reference, limit): case / reference <= limit, both medians.
RATIO_TARGETS = [
    ("receipt", "zolvern dither + GS v 0", "rastertolabel, 1-bit page", 0.8),
    ("receipt", "zolvern dither + JBIG", "pbmtojbg85", 0.9),
    ("long", "zolvern dither + GS v 0", "rastertolabel, 1-bit page", 0.5),
    ("long", "zolvern dither + JBIG", "pbmtojbg85", 0.7),
]
# (page, case, limit in ms): whole-process wall time.
TIME_TARGETS = [("receipt", "zolvern error diffusion + GS v 0", 7.0)]
# (page, case, rows per second at least).
RATE_TARGETS = [("long", "zolvern error diffusion + GS v 0", 300000)]
# Peak RSS of every zolvern case of the page, MB.
RSS_TARGETS = {"receipt": 10.0, "long": 16.0}


def read(path):
    results = {}
    with open(path) as f:
        for line in f:
            label, runs, wall, wall_min, cpu, cpu_min, rss, faults = line.rstrip("\n").split("\t")
            page, case = label.split("/", 1)
            results.setdefault(page, {})[case] = {
                "runs": int(runs), "wall": float(wall), "wall_min": float(wall_min),
                "cpu": float(cpu), "cpu_min": float(cpu_min), "rss": int(rss) / 1024.0,
                "faults": float(faults)}
    return results


def met(ok):
    return "yes" if ok else "**no**"


def main():
    results = read(sys.argv[1])
    print("Load average (1 min) before: %s, after: %s; 2 cores." % (sys.argv[2], sys.argv[3]))
    for page, cases in results.items():
        runs = next(iter(cases.values()))["runs"]
        print()
        print("#### %s, %d interleaved runs" % (TITLES[page], runs))
        print()
        print("| Case | Wall median (ms) | Wall fastest (ms) | CPU median (ms) "
              "| Peak RSS (MB) | Minor faults |")
        print("|---|---:|---:|---:|---:|---:|")
        for case, r in cases.items():
            print("| %s | %.1f | %.1f | %.1f | %.1f | %.0f |" % (
                case, r["wall"], r["wall_min"], r["cpu"], r["rss"], r["faults"]))
    earlier = [(page, case[len("before: "):]) for page, cases in results.items()
               for case in cases if case.startswith("before: ")]
    if earlier:
        print()
        print("#### This build against the earlier one (same rounds)")
        print()
        print("| Page and case | Earlier wall (ms) | This wall (ms) | Earlier CPU (ms) "
              "| This CPU (ms) | Earlier RSS (MB) | This RSS (MB) |")
        print("|---|---:|---:|---:|---:|---:|---:|")
        for page, case in earlier:
            a, b = results[page]["before: " + case], results[page]["zolvern " + case]
            print("| %s: %s | %.1f | %.1f | %.1f | %.1f | %.1f | %.1f |" % (
                page, case, a["wall"], b["wall"], a["cpu"], b["cpu"], a["rss"], b["rss"]))
    print()
    print("#### Targets")
    print()
    print("| Target | Wall median | CPU median | Met (wall) |")
    print("|---|---:|---:|---|")
    for page, case, ref, limit in RATIO_TARGETS:
        a, b = results[page][case], results[page][ref]
        wall, cpu = a["wall"] / b["wall"], a["cpu"] / b["cpu"]
        print("| %s: %s <= %.1f x %s | %.2f x | %.2f x | %s |" % (
            page, case, limit, ref, wall, cpu, met(wall <= limit)))
    for page, case, limit in TIME_TARGETS:
        r = results[page][case]
        print("| %s: %s <= %.0f ms | %.1f ms | %.1f ms | %s |" % (
            page, case, limit, r["wall"], r["cpu"], met(r["wall"] <= limit)))
    for page, case, rate in RATE_TARGETS:
        r, rows = results[page][case], PAGES[page][1]
        wall, cpu = rows / (r["wall"] / 1000), rows / (r["cpu"] / 1000)
        print("| %s: %s >= %dk rows/s | %.0fk rows/s | %.0fk rows/s | %s |" % (
            page, case, rate // 1000, wall / 1000, cpu / 1000, met(wall >= rate)))
    for page, limit in RSS_TARGETS.items():
        zolvern = {c: r for c, r in results[page].items() if c.startswith("zolvern ")}
        worst = max(zolvern, key=lambda c: zolvern[c]["rss"])
        print("| %s: peak RSS <= %.0f MB in every zolvern case | %.1f MB (%s) | | %s |" % (
            page, limit, zolvern[worst]["rss"], worst, met(zolvern[worst]["rss"] <= limit)))


if __name__ == "__main__":
    main()
