"""CUPS' IPP conformance files (cups-ipp-utils) run with ipptool against every driver's printer.
Every test passes but one, whose unmet expectations are the ones the application cannot meet
honestly: no Identify-Printer action (the command sets have no beeper, light or display),
no page overrides (PAPPL 1.3 has none) and no supply levels (the printers report none). Any
other failure, or another expectation of that test failing, fails this test."""

import os
import re
import subprocess
import sys
import time

from app_harness import AppTest

IPPTOOL_DIR = "/usr/share/cups/ipptool"
FILES = ["ipp-everywhere.test", "ipp-2.0.test", "get-printer-attributes.test"]
KNOWN_FAILURE = "PWG 5100.14 section 5.1/5.2 - Required Operations and Attributes"
KNOWN_UNMET = re.compile(r"EXPECTED: (identify-actions-(default|supported)|overrides-supported|"
                         r"printer-supply(-description)?)\b")
RESULT = re.compile(r"^    (.*?)\s+\[(PASS|FAIL|SKIP)\]$")


def check(output):
    """(passed, failed, skipped, unexplained failure lines)."""
    counts = {"PASS": 0, "FAIL": 0, "SKIP": 0}
    unexplained = []
    current = None
    for line in output.splitlines():
        m = RESULT.match(line)
        if m:
            counts[m.group(2)] += 1
            current = m.group(1) if m.group(2) == "FAIL" else None
            if current is not None and current != KNOWN_FAILURE:
                unexplained.append(line.strip())
            continue
        if current == KNOWN_FAILURE and ("EXPECTED:" in line or "GOT:" in line):
            if "EXPECTED:" in line and not KNOWN_UNMET.search(line):
                unexplained.append(f"{current}: {line.strip()}")
        elif current is not None and ("EXPECTED:" in line or "GOT:" in line):
            unexplained.append(f"  {line.strip()}")
    return counts["PASS"], counts["FAIL"], counts["SKIP"], unexplained


def main():
    app_bin, _filter, ppd_dir, raster_tool, _decoder = sys.argv[1:6]
    if not all(os.path.exists(os.path.join(IPPTOOL_DIR, f)) for f in FILES):
        print("cups-ipp-utils' test files are missing")
        return 77
    test = AppTest(app_bin, ppd_dir, log_tail=0)
    app, failures = test.app, test.failures
    with test:
        drivers = [line.split()[0] for line in app.cli("drivers", check=True).stdout.splitlines()]
        # The print tests send this page: the printer's own kind of raster.
        document = os.path.join(app.root, "document.pwg")
        subprocess.run([raster_tool, "sgray_8", "384", "200", "1", document,
                        os.path.join(app.root, "document.ras")], check=True)
        for d in drivers:
            app.add_printer(d, d, f"socket://127.0.0.1:{test.listener.port}")
        # A printer up for less than a second states printer-up-time 0, which the files refuse.
        time.sleep(1.1)
        for d in drivers:
            for f in FILES:
                r = subprocess.run(["ipptool", "-t", "-T", "30", "-f", document, app.uri(d),
                                    os.path.join(IPPTOOL_DIR, f)],
                                   capture_output=True, text=True, timeout=240)
                passed, failed, skipped, unexplained = check(r.stdout)
                print(f"{d} {f}: {passed} passed, {failed} failed, {skipped} skipped")
                if unexplained or passed == 0:
                    failures.append(f"{d} {f}:\n  " + "\n  ".join(unexplained or [r.stdout]))
    return test.result()


if __name__ == "__main__":
    sys.exit(main())
