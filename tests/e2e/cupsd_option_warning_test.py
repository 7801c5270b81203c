"""Option values the PPD cannot take, given to jobs through a private cupsd: each must reach
the administrator as exactly one WARNING line in the job's log, naming the option, the value
and what is used instead, and the job must print with that: the choice in force, or the
nearest label size the printer takes."""

import os
import re
import sys
import tempfile

from cups_harness import Listener, PrivateCups, decode, make_pdf

MM = 72 / 25.4

# PPD, page (mm), options, the values that must be warned about with what is used instead,
# and what the printer must get (decoder counts, or the TSPL lines).
JOBS = [
    ("zolvern-80mm-receipt.ppd", (80, 100),
     ["ImageBinarizationAlgorithm=7", "CutAfterPage=Bogus", "PaperSaveTop=abc"],
     {"ImageBinarizationAlgorithm=7": "using 0 (Ordered Dither)",
      "CutAfterPage=Bogus": "using None (No)", "PaperSaveTop=abc": "using 24 (3 mm)"},
     {"events": "I", "cuts": 0}),
    ("zolvern-4in-label-tspl.ppd", (200, 30), ["TSPL.DENSITY=99", "PageSize=Custom.200x30mm"],
     {"TSPL.DENSITY=99": "using -1 (Printer Setting)",
      "PageSize=Custom.200x30mm": "using 108.0 x 30.0 mm"},
     {"tspl": [b"SIZE 104 mm,30 mm"], "no_tspl": [b"DENSITY"]}),
    ("zolvern-4in-label-tspl.ppd", (50, 5), ["PageSize=Custom.50x5mm"],
     {"PageSize=Custom.50x5mm": "using 50.0 x 10.0 mm"}, {"tspl": [b"SIZE 50 mm,10 mm"]}),
    # Valid values: no warning at all.
    ("zolvern-4in-label-tspl.ppd", (60, 40), ["PageSize=Custom.60x40mm", "TSPL.DENSITY=10"], {},
     {"tspl": [b"SIZE 60 mm,40 mm", b"DENSITY 10"]}),
]


def warnings_of(cups, job):
    tag = "[Job %s]" % job.rsplit("-", 1)[1]
    return [line for line in cups.error_log().splitlines()
            if line.startswith("W ") and tag in line]


def check_job(cups, listener, ppd_dir, decoder, workdir, index, job_spec):
    ppd, (w, h), options, warned, printed = job_spec
    queue = "q%d" % index
    cups.add_queue(queue, os.path.join(ppd_dir, ppd), listener.port)
    pdf = os.path.join(workdir, "page%d.pdf" % index)
    make_pdf(pdf, "0 setgray 20 10 40 20 rectfill showpage\n", w * MM, h * MM)
    os.chmod(pdf, 0o644)
    job = cups.submit(queue, pdf, options)
    data = listener.wait_jobs(index + 1)
    cups.wait_completed(job)
    name = "%s %s" % (ppd, " ".join(options))
    errors = []
    lines = warnings_of(cups, job)
    for value, used in warned.items():
        ours = [line for line in lines if value in line]
        if len(ours) != 1 or used not in ours[0]:
            errors.append("%s: warning lines %r, expected one saying %r" % (value, ours, used))
    if not warned and lines:
        errors.append("warnings for valid values: %r" % lines)
    summary, _, _ = decode(decoder, data, workdir, bitmap=False)
    for key in ("events", "cuts"):
        if key in printed and summary[key] != printed[key]:
            errors.append("%s=%s, expected %s" % (key, summary[key], printed[key]))
    for text in printed.get("tspl", []):
        if text + b"\r\n" not in data:
            errors.append("no %r line in %r" % (text, re.findall(rb"[A-Z]+ [^\r]*\r\n", data)))
    for text in printed.get("no_tspl", []):
        if text in data:
            errors.append("%r sent" % text)
    print("%s: %s" % (name, "; ".join(line.split("] ", 2)[-1] for line in lines) or "-"))
    return ["%s: %s" % (name, e) for e in errors]


def main():
    filter_binary, ppd_dir, decoder = sys.argv[1:4]
    if os.geteuid() != 0:
        print("SKIP: a private cupsd runs its filters as lp only when started as root")
        return 77
    listener = Listener()
    cups = PrivateCups(filter_binary)
    errors = []
    try:
        with tempfile.TemporaryDirectory() as workdir:
            os.chmod(workdir, 0o755)
            for index, job_spec in enumerate(JOBS):
                errors += check_job(cups, listener, ppd_dir, decoder, workdir, index, job_spec)
    finally:
        if errors:
            print(cups.error_log()[-6000:])
        cups.stop()
        listener.close()
    for e in errors:
        print("FAIL", e)
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())
