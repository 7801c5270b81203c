"""Cancels a long job in a private cupsd while the filter is writing to a stalled printer:
the filter must get SIGTERM, finish the page in progress, skip the rest and still send the
end-of-job commands, so the printer is left with whole commands and a final cut."""

import os
import re
import sys
import tempfile
import time

from cups_harness import Listener, PrivateCups, decode, make_pdf

MM = 72 / 25.4
PAGES = 4
COPIES = 20
PARTIAL_CUT = bytes([0x1D, 0x56, 0x42, 0x00])


def long_job_postscript():
    # Every page carries a full-width bar at its top and bottom, so that paper saving keeps
    # the whole page and each page prints the same number of rows.
    page = "0 setgray 12 0 205 20 rectfill 12 822 205 20 rectfill showpage\n"
    return page * PAGES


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
            cups.add_queue("receipt", os.path.join(ppd_dir, "zolvern-80mm-receipt.ppd"),
                           listener.port)
            pdf = os.path.join(workdir, "long.pdf")
            make_pdf(pdf, long_job_postscript(), 80 * MM, 297 * MM)
            job = cups.submit("receipt", pdf, ["CutAfterJob=Partial", "copies=%d" % COPIES])
            if not listener.first_bytes.wait(120):
                raise TimeoutError("no bytes reached the printer")
            listener.reading.clear()  # the printer stalls; the filter blocks in a write
            time.sleep(1.5)
            cups.run("cancel", job)
            time.sleep(0.5)
            listener.reading.set()
            data = listener.wait_jobs(1)
            cups.wait_completed(job)
            summary, _, _ = decode(decoder, data, workdir, bitmap=False)
            page_rows = int(re.search(r"cupsHeight = (\d+)", cups.error_log()).group(1))
            copies = summary["rows"] / page_rows
            if not data.endswith(PARTIAL_CUT):
                errors.append("output does not end with the end-of-job cut")
            if copies != int(copies):
                errors.append("%d rows printed: not whole pages of %d" % (summary["rows"], page_rows))
            if not 1 <= copies < PAGES * COPIES:
                errors.append("%d of %d copies printed; the cancel came too late" %
                              (copies, PAGES * COPIES))
            log = cups.job_lines(job)
            stopped = re.search(r"PID \d+ \(\S*/zolvern\) (.*)", log)
            if stopped is None or "signal" in stopped.group(1):
                errors.append("filter did not end by itself: %s" %
                              (stopped.group(1) if stopped else "no exit line"))
            if errors:
                print(log)
            print("printed %d of %d page copies before the cancel; filter %s" %
                  (copies, PAGES * COPIES, stopped.group(1) if stopped else "?"))
    finally:
        cups.stop()
        listener.close()
    for e in errors:
        print("FAIL", e)
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())
