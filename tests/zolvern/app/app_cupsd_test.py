"""zolvern-app behind a real cupsd: a driverless queue (lpadmin -m everywhere) on the
application's printer prints a PDF end to end to a loopback listener, a job cancelled in
cupsd does not stop the next, and the application keeps its printers and their defaults
across a restart (PAPPL's state file)."""

import os
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "e2e"))

from app_harness import AppTest  # noqa: E402
from cups_harness import PrivateCups, dark_box, decode, make_pdf  # noqa: E402

MM = 72 / 25.4
DPI = 203
PAGE = (80, 100)  # mm
BOX = (15, 20, 30, 10)  # left, top, width, height in mm
PRINTABLE = 576  # dots: the 80 mm model's MaxPrintableWidth, centred on its 639-dot page


def box_pdf(path, pages=1):
    x, y, w, h = BOX
    page = "0 setgray %.3f %.3f %.3f %.3f rectfill showpage\n" % (
        x * MM, (PAGE[1] - y - h) * MM, w * MM, h * MM)
    make_pdf(path, page * pages, PAGE[0] * MM, PAGE[1] * MM)


def dots(mm):
    return round(mm * DPI / 25.4)


def main():
    if os.geteuid() != 0:
        print("cupsd runs its filters as lp: needs root")
        return 77
    app_bin, _filter, ppd_dir, _raster_tool, decoder = sys.argv[1:6]
    test = AppTest(app_bin, ppd_dir)
    app, listener, expect = test.app, test.listener, test.expect
    with test:
        app.add_printer("till", "zolvern-80mm-receipt", f"socket://127.0.0.1:{listener.port}")
        # The printer's default, kept in the state file: a partial cut after every job.
        r = app.cli("modify", "-d", "till", "-o", "cut-after-job-default=partial-cut")
        expect("zolvern-app modify sets a vendor default", r.returncode == 0, r.stderr)
        cups = PrivateCups()
        test.closing(cups.stop)
        cups.run("lpadmin", "-p", "Till", "-E", "-m", "everywhere", "-v", app.uri("till"))
        pdf = os.path.join(app.root, "box.pdf")
        box_pdf(pdf)
        jobs = 0

        def print_box(what):
            nonlocal jobs
            job = cups.submit("Till", pdf)
            data = listener.wait_job(jobs, timeout=120)
            jobs += 1
            cups.wait_completed(job)
            summary, width, rows = decode(decoder, data, app.root)
            box = dark_box(rows)
            crop = (dots(PAGE[0]) - PRINTABLE) // 2
            x, y, w, h = BOX
            want = (dots(x) - crop, dots(w))
            got = (box[0], box[2] - box[0] + 1) if box else None
            close = got is not None and all(abs(a - b) <= 6 for a, b in zip(got, want))
            expect(f"{what}: the box at its place", width == PRINTABLE and close,
                   f"width {width}, box left/width {got}, want about {want}")
            expect(f"{what}: the default cut after the job", summary.get("cuts") == 1,
                   str(summary))

        print_box("a PDF through the driverless queue")

        # A long job cancelled in cupsd while it prints; the queue goes on with the next.
        long_pdf = os.path.join(app.root, "long.pdf")
        box_pdf(long_pdf, pages=200)
        job = cups.submit("Till", long_pdf)
        r = cups.run("cancel", job, check=False)
        expect("cancel in cupsd", r.returncode == 0, r.stderr)
        deadline = time.time() + 60
        while cups.job_state(job) != "completed" and time.time() < deadline:
            time.sleep(0.2)
        expect("the cancelled job ends", cups.job_state(job) == "completed")
        # What of it reached the printer, if anything, is one connection.
        time.sleep(1)
        with listener.cond:
            jobs = len(listener.jobs)
        print_box("the next job")

        # Restart: the printer and its default come back from the state file.
        expect("the server stops cleanly", app.stop() == 0, app.errors()[-2000:])
        app.start()
        printers = app.cli("printers").stdout.split()
        expect("the printer is back after a restart", printers == ["till"], str(printers))
        print_box("a PDF after the restart")
    return test.result()


if __name__ == "__main__":
    sys.exit(main())
