"""zolvern-app and pictures it cannot read: a PNG or JPEG cut short, a document of another
format sent as one, a PNG whose header claims a picture far too large. Each job is taken, then
fails at once with document-format-error, sends nothing to the printer and says why in the
log without flooding it; the same printer then prints a good PNG as the filter's bytes."""

import os
import random
import struct
import subprocess
import sys
import time
import zlib

from app_harness import AppTest, run_filter, write_png

DRIVER = "zolvern-2in-label"
# A failing job ends well within this, not at a timeout.
FAIL_SECONDS = 2.0
# The log of one failed job: a few lines, not a line a row or a loop.
MAX_LOG_GROWTH = 64 * 1024


def png_chunk(kind, body):
    return (struct.pack(">I", len(body)) + kind + body +
            struct.pack(">I", zlib.crc32(kind + body) & 0xffffffff))


def png_file(path, width, height, bit_depth, color_type, rows, chunks=b""):
    """A PNG of the given rows (filter bytes added), with ancillary chunks before its data."""
    raw = b"".join(b"\x00" + row for row in rows)
    header = struct.pack(">IIBBBBB", width, height, bit_depth, color_type, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", header) + chunks +
                png_chunk(b"IDAT", zlib.compress(raw)) + png_chunk(b"IEND", b""))


def other_encodings(root, pgm):
    """The black-and-white picture of a PGM in PNG's other forms: each prints as the 8-bit
    gray one. White is transparent black where the form has transparency."""
    with open(pgm, "rb") as f:
        parts = f.read().split(b"\n", 3)
    width, height = map(int, parts[1].split())
    rows = [parts[3][y * width:(y + 1) * width] for y in range(height)]

    def each(pixel):
        return [b"".join(pixel(v) for v in row) for row in rows]

    def bits(row):
        padded = row + bytes(-len(row) % 8)
        return bytes(sum((padded[i + b] != 0) << (7 - b) for b in range(8))
                     for i in range(0, len(padded), 8))

    forms = [
        ("1-bit gray", 1, 0, [bits(r) for r in rows], b""),
        ("8-bit RGB", 8, 2, each(lambda v: bytes([v] * 3)), b""),
        ("a palette", 8, 3, each(lambda v: bytes([v != 0])),
         png_chunk(b"PLTE", bytes(3) + b"\xff" * 3)),
        ("8-bit RGBA", 8, 6, each(lambda v: bytes([0, 0, 0, 255 - v])), b""),
        ("16-bit gray and alpha", 16, 4, each(lambda v: bytes([0, 0, 255 - v, 255 - v])), b""),
    ]
    made = []
    for name, depth, color_type, form_rows, chunks in forms:
        path = os.path.join(root, f"form{len(made)}.png")
        png_file(path, width, height, depth, color_type, form_rows, chunks)
        made.append((name, path))
    return made


def noisy_png(path, width, height):
    """A gray PNG of random pixels: its compressed rows are most of the file."""
    rng = random.Random(7)
    raw = b"".join(b"\x00" + bytes(rng.getrandbits(8) for _ in range(width))
                   for _ in range(height))
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" +
                png_chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 0, 0, 0, 0)) +
                png_chunk(b"IDAT", zlib.compress(raw)) + png_chunk(b"IEND", b""))


def huge_png(path):
    """A valid PNG header claiming 100000 x 100000 pixels, followed by a few rows."""
    side = 100000
    raw = b"\x00" + bytes(side)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" +
                png_chunk(b"IHDR", struct.pack(">IIBBBBB", side, side, 8, 0, 0, 0, 0)) +
                png_chunk(b"IDAT", zlib.compress(raw * 4)) + png_chunk(b"IEND", b""))


def cut(path, name):
    """The first half of a file."""
    with open(path, "rb") as f:
        data = f.read()
    short = os.path.join(os.path.dirname(path), name)
    with open(short, "wb") as f:
        f.write(data[:len(data) // 2])
    return short


def make_documents(root, raster_tool):
    """The bad documents, each with the format it is sent as and the log line it must cause."""
    noisy = os.path.join(root, "noisy.png")
    noisy_png(noisy, 300, 200)
    jpeg = os.path.join(root, "photo.jpg")
    ps = os.path.join(root, "photo.ps")
    with open(ps, "w") as f:
        f.write("%!PS\n0 1 99 { dup 100 div setgray 2 mul 0 exch 200 2 rectfill } for showpage\n")
    subprocess.run(["gs", "-q", "-dBATCH", "-dNOPAUSE", "-dSAFER", "-sDEVICE=jpeggray",
                    "-r203", "-g399x239", "-dJPEGQ=95", "-sOutputFile=" + jpeg, ps],
                   check=True, timeout=60)
    pwg = os.path.join(root, "page.pwg")
    subprocess.run([raster_tool, "sgray_8", "384", "200", "1", pwg, pwg + ".ras"], check=True)
    huge = os.path.join(root, "huge.png")
    huge_png(huge)
    png_error = "The PNG document cannot be read"
    jpeg_error = "The JPEG document cannot be read"
    return [
        ("a PNG cut short", cut(noisy, "short.png"), "image/png", png_error),
        ("a PWG raster sent as a PNG", pwg, "image/png", png_error),
        ("a PNG claiming 100000 x 100000 pixels", huge, "image/png", png_error),
        ("a JPEG cut short", cut(jpeg, "short.jpg"), "image/jpeg", jpeg_error),
        ("a PNG sent as a JPEG", noisy, "image/jpeg", jpeg_error),
    ]


def main():
    app_bin, filter_bin, ppd_dir, raster_tool, _decoder = sys.argv[1:6]
    check = AppTest(app_bin, ppd_dir)
    app, listener = check.app, check.listener
    with check:
        app.add_printer("l", DRIVER, f"socket://127.0.0.1:{listener.port}")
        supported = app.printer_attributes("l", ["document-format-supported"])
        formats = supported.get("document-format-supported", "").split(",")
        check.equal("the formats the printer takes",
                    all(f in formats for f in ("image/png", "image/jpeg", "image/pwg-raster",
                                               "image/urf")), True)

        # The good picture: the 2-inch model's default label in dots, printed pixel for pixel.
        pgm = os.path.join(app.root, "label.pgm")
        ras = os.path.join(app.root, "label.ras")
        good = os.path.join(app.root, "label.png")
        subprocess.run([raster_tool, "black_1", "399", "239", "1",
                        os.path.join(app.root, "label.pwg"), ras, pgm], check=True)
        write_png(good, pgm)
        _, good_bytes = run_filter(filter_bin, os.path.join(ppd_dir, DRIVER + ".ppd"), ras)
        fill = [("keyword", "print-scaling", "fill")]
        jobs = 0

        for what, document, fmt, error in make_documents(app.root, raster_tool):
            log_before = len(app.log_text())
            status, job = app.print_file("l", document, fmt, fill)
            started = time.time()
            check.equal(f"{what}: Print-Job", status, "successful-ok")
            if job is None:
                continue
            state = app.wait_job_done("l", job, timeout=30)
            took = time.time() - started
            check.equal(f"{what}: the job", (state.get("job-state"),
                                             state.get("job-state-reasons")),
                        ("aborted", "document-format-error"))
            check.expect(f"{what}: fails at once", took < FAIL_SECONDS, f"{took:.1f} s")
            # PAPPL opens the printer before it looks at the document.
            check.equal(f"{what}: nothing reaches the printer", listener.wait_job(jobs), b"")
            jobs += 1
            log = app.log_text()[log_before:]
            check.equal(f"{what}: the log says why, once", log.count(error), 1)
            check.expect(f"{what}: the log does not flood", len(log) < MAX_LOG_GROWTH,
                         f"{len(log)} bytes")

            status, job = app.print_file("l", good, "image/png", fill)
            got = listener.wait_job(jobs) if status == "successful-ok" else b""
            jobs += 1
            check.equal(f"a good PNG after {what}: the filter's bytes", got == good_bytes, True)
            check.equal(f"a good PNG after {what}: its state",
                        app.wait_job_done("l", job).get("job-state") if job else status,
                        "completed")

        # The same picture in PNG's other forms: gray, expanded, composited over white paper.
        for name, path in other_encodings(app.root, pgm):
            status, job = app.print_file("l", path, "image/png", fill)
            got = listener.wait_job(jobs) if status == "successful-ok" else b""
            jobs += 1
            check.equal(f"a PNG of {name}: the filter's bytes", got == good_bytes, True)
            check.equal(f"a PNG of {name}: its state",
                        app.wait_job_done("l", job).get("job-state") if job else status,
                        "completed")
        check.equal("the server still runs", app.proc.poll(), None)
    return check.result()


if __name__ == "__main__":
    sys.exit(main())
