"""Prints a PDF through a private cupsd to every shipped PPD and checks, by decoding the bytes
that reached a loopback printer, that the printed box has the expected size and place."""

import os
import sys
import tempfile

from cups_harness import Listener, PrivateCups, dark_box, decode, make_pdf

MM = 72 / 25.4
DPI = 203

# PPD, page size in mm (the PPD's default media), printable width in dots, extra options,
# whether the page is cropped to the printable width, and the decoder counts expected.
MODELS = [
    ("zolvern-58mm-receipt.ppd", (58, 210), 384, ["CutAfterJob=Full"], {"cuts": 1}),
    ("zolvern-80mm-receipt.ppd", (80, 210), 576,
     ["CashDrawer=Drawer1", "CutAfterPage=Partial", "CutAfterJob=Full",
      "ImageCmdConversionAlgorithm=2"], {"events": "DIC"}),
    ("zolvern-4in-label-tspl.ppd", (101.6, 152.4), 832, ["TSPL.DENSITY=8"],
     {"label_prints": 1}),
    ("zolvern-80mm-label-jpl.ppd", (80, 50), 576,
     ["JPL.IMAGECOMPRESSION=1", "JPL.FINISHPRINTCUT=2"], {"cuts": 1}),
    ("zolvern-2in-label.ppd", (50, 30), 384, [], {"label_prints": 1}),
    # Label sizes other than the default: a custom size on each label model, and a stock
    # size wider than the 2-inch head, which is cropped to its centre.
    ("zolvern-4in-label-tspl.ppd", (60, 40), 832, ["PageSize=Custom.60x40mm"],
     {"label_prints": 1}),
    ("zolvern-80mm-label-jpl.ppd", (70, 30), 576, ["PageSize=Custom.70x30mm"], {"events": "I"}),
    ("zolvern-2in-label.ppd", (57.15, 31.75), 384, ["PageSize=1.25x2.25Rotated.Fullbleed"],
     {"label_prints": 1}),
]

# A 20 mm x 10 mm black box whose top-left corner is 15 mm from the left, 5 mm from the top.
BOX = (15, 5, 20, 10)


def box_postscript(page_h_mm):
    x, y, w, h = BOX
    return "0 setgray %.3f %.3f %.3f %.3f rectfill showpage\n" % (
        x * MM, (page_h_mm - y - h) * MM, w * MM, h * MM)


def dots(mm):
    return round(mm * DPI / 25.4)


def check_model(cups, listener, ppd_dir, decoder, workdir, index, model):
    ppd, (page_w, page_h), printable, options, counts = model
    queue = "q%d" % index
    cups.add_queue(queue, os.path.join(ppd_dir, ppd), listener.port)
    pdf = os.path.join(workdir, "page%d.pdf" % index)
    make_pdf(pdf, box_postscript(page_h), page_w * MM, page_h * MM)
    job = cups.submit(queue, pdf, options)
    data = listener.wait_jobs(index + 1)
    cups.wait_completed(job)
    summary, width, rows = decode(decoder, data, workdir)
    page_dots = round(page_w * MM * DPI / 72)
    crop = max(0, (page_dots - printable) // 2)
    expected_width = min(page_dots, printable)
    errors = []
    if width != (expected_width + 7) // 8 * 8:
        errors.append("width %d, expected %d" % (width, expected_width))
    for key, value in counts.items():
        if summary.get(key) != value:
            errors.append("%s=%s, expected %s" % (key, summary.get(key), value))
    box = dark_box(rows)
    x, _, w, h = BOX
    if box is None:
        errors.append("nothing printed")
    else:
        left, top, right, bottom = box
        if abs(left - (dots(x) - crop)) > 3 or abs(right - left + 1 - dots(w)) > 3:
            errors.append("box columns %d..%d, expected from %d, %d wide" %
                          (left, right, dots(x) - crop, dots(w)))
        if abs(bottom - top + 1 - dots(h)) > 3:
            errors.append("box rows %d..%d, expected %d high" % (top, bottom, dots(h)))
        inside = sum(sum(r[left:right + 1]) for r in rows[top:bottom + 1])
        if inside < 0.98 * (right - left + 1) * (bottom - top + 1):
            errors.append("box not solid")
    return ["%s: %s" % (ppd, e) for e in errors]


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
            for index, model in enumerate(MODELS):
                errors += check_model(cups, listener, ppd_dir, decoder, workdir, index, model)
    finally:
        if errors:
            print(cups.error_log()[-6000:])
        cups.stop()
        listener.close()
    for e in errors:
        print("FAIL", e)
    print("checked %d models" % len(MODELS))
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())
