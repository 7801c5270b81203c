"""Driverless queues on the label models: `lpadmin -m everywhere` on each label printer of
zolvern-app gets a PPD whose default page size is the printer's default label, and a PDF
printed with no options at all comes out at that label's size (the size a TSPL printer is
told, the rows a 1A or JPL label holds)."""

import os
import re
import time
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "e2e"))

from app_harness import AppTest  # noqa: E402
from cups_harness import PrivateCups, decode, make_pdf  # noqa: E402

LABEL_MODELS = ["zolvern-2in-label", "zolvern-4in-label-tspl", "zolvern-80mm-label-jpl"]
PT_PER_MM = 72 / 25.4


def default_label(ppd_path):
    """The PPD's default label, width and length in points."""
    with open(ppd_path, encoding="latin-1") as f:
        text = f.read()
    name = re.search(r"^\*DefaultPageSize: (\S+)", text, re.M).group(1)
    dims = re.search(r'^\*PaperDimension %s/[^:]*: "([\d.]+) ([\d.]+)"' % re.escape(name),
                     text, re.M)
    return float(dims.group(1)), float(dims.group(2))


def main():
    if os.geteuid() != 0:
        print("cupsd runs its filters as lp: needs root")
        return 77
    app_bin, _filter, ppd_dir, _raster_tool, decoder = sys.argv[1:6]
    test = AppTest(app_bin, ppd_dir)
    app, listener, expect = test.app, test.listener, test.expect
    with test:
        cups = PrivateCups()
        test.closing(cups.stop)
        for index, model in enumerate(LABEL_MODELS):
            app.add_printer(model, model, f"socket://127.0.0.1:{listener.port}")
            queue = f"Q{index}"
            cups.run("lpadmin", "-p", queue, "-E", "-m", "everywhere", "-v", app.uri(model))
            width, length = default_label(os.path.join(ppd_dir, model + ".ppd"))
            pdf = os.path.join(app.root, f"{model}.pdf")
            make_pdf(pdf, "0 setgray 10 10 moveto 40 0 rlineto 0 20 rlineto fill\n", width,
                     length)
            # What lpoptions -l shows: the PPD cupsd made for the queue (it makes it in the
            # background once the queue is added).
            path = os.path.join(cups.dir, "etc", "ppd", queue + ".ppd")
            deadline = time.time() + 30
            while not os.path.exists(path) and time.time() < deadline:
                time.sleep(0.2)
            ppd = ""
            if os.path.exists(path):
                with open(path, encoding="latin-1") as f:
                    ppd = f.read()
            default = re.search(r"^\*DefaultPageSize: (\S+)", ppd, re.M)
            choices = re.findall(r"^\*PageSize ([^/:\s]+)", ppd, re.M)
            expect(f"{model}: the driverless PPD's default page size is one of its sizes",
                   default is not None and default.group(1) in choices,
                   f"default {default.group(1) if default else None}, sizes {choices[:6]}")
            job = cups.submit(queue, pdf)
            data = listener.wait_job(index, timeout=120)
            cups.wait_completed(job)
            if b"SIZE " in data:
                m = re.search(rb"SIZE ([\d.]+) mm,\s*([\d.]+) mm", data)
                got = (float(m.group(1)), float(m.group(2))) if m else None
                want = (width / PT_PER_MM, length / PT_PER_MM)
                ok = got is not None and all(abs(a - b) <= 1.5 for a, b in zip(got, want))
                expect(f"{model}: a PDF with no options is told the default label's size", ok,
                       f"SIZE {got}, want about {want}")
            else:
                summary, _width, rows = decode(decoder, data, app.root)
                want = round(length / 72 * 203)
                expect(f"{model}: a PDF with no options prints the default label's length",
                       abs(len(rows) - want) <= 4, f"{len(rows)} rows, want about {want}; "
                       f"{summary}")
    return test.result()


if __name__ == "__main__":
    sys.exit(main())
