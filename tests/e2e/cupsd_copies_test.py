"""Copies and cuts as a receipt user meets them: `lp -n 2` of a PDF, a PNG and a text file
through a private cupsd with the receipt PPD. Each copy must come out cut when a page cut is
chosen, and never two cuts back to back; the decoder gives the job's shape (I image, C cut)."""

import os
import struct
import sys
import tempfile
import zlib

from cups_harness import Listener, PrivateCups, decode, make_pdf

MM = 72 / 25.4


def write_png(path, width, height):
    """An 8-bit gray PNG: white with a black bar across the middle third."""
    rows = b""
    for y in range(height):
        dark = height // 3 <= y < 2 * height // 3
        rows += b"\x00" + bytes([0 if dark and 10 <= x < width - 10 else 255
                                 for x in range(width)])

    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height,
                                                                      8, 0, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


def make_documents(workdir):
    one = os.path.join(workdir, "one.pdf")
    make_pdf(one, "0 setgray 20 700 120 40 rectfill showpage\n", 80 * MM, 297 * MM)
    two = os.path.join(workdir, "two.pdf")
    make_pdf(two, "0 setgray 20 700 120 40 rectfill showpage\n"
                  "0 setgray 20 700 60 80 rectfill showpage\n", 80 * MM, 297 * MM)
    png = os.path.join(workdir, "bar.png")
    write_png(png, 200, 60)
    text = os.path.join(workdir, "note.txt")
    with open(text, "w") as f:
        f.write("Table 4\n2 x coffee\n")
    for path in (one, two, png, text):
        os.chmod(path, 0o644)
    return one, two, png, text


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
            one, two, png, text = make_documents(workdir)
            cups.add_queue("receipt", os.path.join(ppd_dir, "zolvern-80mm-receipt.ppd"),
                           listener.port)
            cases = [
                (one, ["copies=2", "CutAfterPage=Full"], "ICIC"),
                (png, ["copies=2", "CutAfterPage=Partial"], "ICIC"),
                (text, ["copies=2", "CutAfterPage=Full", "CutAfterJob=Full"], "ICIC"),
                (two, ["copies=2", "CutAfterPage=Partial", "CutAfterJob=Partial"], "ICICICIC"),
                (two, ["copies=2", "CutAfterJob=Partial"], "IC"),
                (png, ["CashDrawer=Drawer2", "CutAfterJob=Full"], "DIC"),
            ]
            # Queue defaults set by the administrator, and a job that overrides them; the
            # defaults' cut pair too is settled into one cut.
            cases = [case + ((),) for case in cases] + [
                (one, [], "IC", ("CutAfterJob=Partial",)),
                (one, ["CutAfterJob=None"], "I", ("CutAfterJob=Partial",)),
                (two, [], "ICIC", ("CutAfterPage=Full", "CutAfterJob=Full")),
            ]
            for index, (path, options, expected, defaults) in enumerate(cases):
                if defaults:
                    cups.run("lpadmin", "-p", "receipt",
                             *[arg for d in defaults for arg in ("-o", d)])
                job = cups.submit("receipt", path, options)
                data = listener.wait_jobs(index + 1)
                cups.wait_completed(job)
                summary, _, _ = decode(decoder, data, workdir, bitmap=False)
                shape = summary.get("events")
                what = "%s %s (queue defaults: %s)" % (os.path.basename(path), " ".join(options),
                                                       " ".join(defaults) or "none")
                print("%s: %s" % (what, shape))
                if shape != expected:
                    errors.append("%s: %s, expected %s" % (what, shape, expected))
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
