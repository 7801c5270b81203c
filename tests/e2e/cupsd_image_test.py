"""PNG and JPEG jobs on every label PPD through a private cupsd. The print system's image
filter sends only the scaled picture, with the label's size and the picture's place in the
page header (for a custom size, a page cut to the picture); the printer must still be told the
label's own size, the size a PDF of that label gives, and the picture must sit where the image
filter put it: centred on a stock label, at the top-left corner of a custom one."""

import os
import re
import struct
import subprocess
import sys
import tempfile

from cups_harness import Listener, PrivateCups, dark_box, decode

DPI = 203
MM = 72 / 25.4

# PPD, page size option (None: the PPD's default), label width x length in points, printable
# width in dots, command form. Custom sizes hold the picture at their top-left corner.
CASES = [
    ("zolvern-4in-label-tspl.ppd", None, (288, 432), 832, "tspl"),
    ("zolvern-4in-label-tspl.ppd", "1.25x2.25Rotated.Fullbleed", (162, 90), 832, "tspl"),
    ("zolvern-4in-label-tspl.ppd", "Custom.60x40mm", (60 * MM, 40 * MM), 832, "tspl"),
    ("zolvern-80mm-label-jpl.ppd", None, (80 * MM, 50 * MM), 576, "jpl"),
    ("zolvern-80mm-label-jpl.ppd", "1.25x2.25Rotated.Fullbleed", (162, 90), 576, "jpl"),
    ("zolvern-2in-label.ppd", None, (50 * MM, 30 * MM), 384, "label"),
    ("zolvern-2in-label.ppd", "1x2Rotated.Fullbleed", (144, 72), 384, "label"),
]

# A square picture: a black frame around white, so the printed dots span the whole picture.
SIDE, FRAME = 240, 16


def write_pictures(workdir):
    pgm = os.path.join(workdir, "picture.pgm")
    with open(pgm, "wb") as f:
        f.write(b"P5\n%d %d\n255\n" % (SIDE, SIDE))
        for y in range(SIDE):
            edge_row = y < FRAME or y >= SIDE - FRAME
            f.write(bytes(0 if edge_row or x < FRAME or x >= SIDE - FRAME else 255
                          for x in range(SIDE)))
    paths = []
    for tool, name in (("pnmtopng", "picture.png"), ("pnmtojpeg", "picture.jpg")):
        path = os.path.join(workdir, name)
        with open(path, "wb") as out:
            subprocess.run([tool, pgm], stdout=out, check=True, timeout=60)
        os.chmod(path, 0o644)
        paths.append(path)
    return paths


def dots(points):
    """Points to dots as a PDF page of that size is rendered: nearest, halves down."""
    exact = points * DPI / 72
    whole = int(exact)
    return whole + 1 if exact - whole > 0.5 else whole


def single(value):
    return struct.unpack("f", struct.pack("f", value))[0]


def tspl_size(width_dots, rows):
    """The SIZE line's millimetres for a bitmap of that many dots across (whole bytes)."""
    bytes_per_row = (width_dots + 7) // 8
    return (int(single(bytes_per_row * 8 / DPI) * 25.4 + 0.5),
            int(single(rows / DPI) * 25.4 + 0.5))


def told_size(form, data, summary):
    """What the printer is told the label is: (width, length) in the form's own units."""
    if form == "tspl":
        sizes = re.findall(rb"SIZE (\d+) mm,(\d+) mm\r\n", data)
        return tuple(int(v) for v in sizes[0]) if len(sizes) == 1 else sizes
    if form == "label":
        at = data.find(b"\x1a\x5b\x01")
        return struct.unpack_from("<HH", data, at + 7) if at >= 0 else None
    return summary["width"], summary["rows"]  # JPL: the raster commands' width and rows


def expected_size(form, label_w, label_h):
    if form == "tspl":
        return tspl_size(label_w, label_h)
    return (label_w + 7) // 8 * 8, label_h


def check(cups, listener, ppd_dir, decoder, workdir, index, case, picture):
    ppd, size_option, (width_pt, length_pt), printable, form = case
    queue = "q%d" % index
    cups.add_queue(queue, os.path.join(ppd_dir, ppd), listener.port)
    options = ["PageSize=" + size_option] if size_option else []
    job = cups.submit(queue, picture, options)
    data = listener.wait_jobs(index + 1)
    cups.wait_completed(job)
    summary, width, rows = decode(decoder, data, workdir)
    page_w, label_h = dots(width_pt), dots(length_pt)
    label_w = min(page_w, printable)  # a wider label is cropped to the head's centre
    name = "%s %s %s" % (ppd, size_option or "(default)", os.path.basename(picture))
    errors = []
    told, expected = told_size(form, data, summary), expected_size(form, label_w, label_h)
    if told != expected:
        errors.append("label size %s, expected %s" % (told, expected))
    if len(rows) != label_h:
        errors.append("%d rows printed, the label has %d" % (len(rows), label_h))
    box = dark_box(rows)
    if box is None:
        return errors + ["nothing printed"]
    left, top, right, bottom = box
    # The square picture fills the label's shorter side and is centred on the longer one.
    side = min(page_w, label_h)
    centred = not (size_option or "").startswith("Custom.")
    if abs(bottom - top + 1 - side) > 3:
        errors.append("picture rows %d..%d, expected %d high" % (top, bottom, side))
    picture_left = (page_w - side) / 2 * centred - (page_w - label_w) // 2
    if abs(left - picture_left) > 3 or abs(right - left + 1 - min(side, label_w)) > 3:
        errors.append("picture columns %d..%d, expected from %d, %d wide" %
                      (left, right, picture_left, min(side, label_w)))
    if abs(top - (label_h - side) / 2 * centred) > 3:
        errors.append("picture starts at row %d, expected %d" %
                      (top, (label_h - side) / 2 * centred))
    print("%s: told %s, picture at %d,%d..%d,%d on %d x %d" %
          (name, told, left, top, right, bottom, label_w, label_h))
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
            index = 0
            for picture in write_pictures(workdir):
                for case in CASES:
                    errors += check(cups, listener, ppd_dir, decoder, workdir, index, case,
                                    picture)
                    index += 1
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
