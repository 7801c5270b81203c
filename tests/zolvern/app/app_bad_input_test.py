"""zolvern-app and what goes wrong: a raster cut short, a document it
cannot print, out-of-range attributes, a printer that refuses the connection and one that goes
away in the middle of a job. Each ends in an IPP error or a failed job with its reason, what
reached the printer is what the filter sends in the same case, and the application goes on
serving: a good job after each prints the filter's bytes."""

import os
import socket
import struct
import subprocess
import sys
import time

from app_harness import AppTest, Listener, free_port, run_filter

DRIVER = "zolvern-80mm-receipt"
# The first page header's NumCopies in a PWG raster file: after the 4-byte sync word, four
# 64-byte texts and 21 32-bit fields.
NUM_COPIES_OFFSET = 4 + 256 + 4 * 21


def make_rasters(tool, root):
    """A good page and the same page cut in the middle of its rows, each as the PWG raster a
    client sends and the K raster the filter takes."""
    pwg, ras = os.path.join(root, "page.pwg"), os.path.join(root, "page.ras")
    subprocess.run([tool, "black_8", "576", "400", "1", pwg, ras], check=True)
    for name in (pwg, ras):
        with open(name, "rb") as f:
            data = f.read()
        with open(name + ".cut", "wb") as f:
            f.write(data[:len(data) // 2])
    big_pwg, big_ras = os.path.join(root, "long.pwg"), os.path.join(root, "long.ras")
    subprocess.run([tool, "black_8", "576", "3000", "1", big_pwg, big_ras], check=True)
    with open(big_pwg, "r+b") as f:
        f.seek(NUM_COPIES_OFFSET)
        f.write(struct.pack(">I", 100))
    return pwg, ras, big_pwg


def main():
    app_bin, filter_bin, ppd_dir, raster_tool, _decoder = sys.argv[1:6]
    ppd = os.path.join(ppd_dir, DRIVER + ".ppd")
    check = AppTest(app_bin, ppd_dir)
    app, listener = check.app, check.listener
    with check:
        app.add_printer("r", DRIVER, f"socket://127.0.0.1:{listener.port}")
        pwg, ras, long_pwg = make_rasters(raster_tool, app.root)
        _, good_bytes = run_filter(filter_bin, ppd, ras)
        _, cut_bytes = run_filter(filter_bin, ppd, ras + ".cut")
        jobs = 0

        def good_job(after):
            nonlocal jobs
            status, job = app.print_file("r", pwg, "image/pwg-raster")
            got = listener.wait_job(jobs)
            jobs += 1
            check.equal(f"a good job after {after}: the filter's bytes", got == good_bytes, True)
            check.equal(f"a good job after {after}: its state",
                        app.wait_job_done("r", job).get("job-state"), "completed")

        # Streamed as it arrives (the document's length given: chunked, PAPPL 1.3 waits out
        # its 30-second timeout for the rest of a raster cut short).
        status, job = app.print_file("r", pwg + ".cut", "image/pwg-raster", length=True)
        state = app.wait_job_done("r", job)
        check.equal("raster cut short, streamed", (state.get("job-state"),
                                                   state.get("job-state-reasons")),
                    ("aborted", "document-format-error"))
        check.equal("raster cut short, streamed: the filter's bytes (no page)",
                    listener.wait_job(jobs) == cut_bytes, True)
        jobs += 1
        good_job("a raster cut short")

        # A document of a format the printer has no filter for: PAPPL 1.3 takes the job and
        # fails it; nothing reaches the printer.
        text = os.path.join(app.root, "note.txt")
        with open(text, "w") as f:
            f.write("not a picture\n")
        status, job = app.print_file("r", text, "text/plain")
        state = app.wait_job_done("r", job)
        check.equal("text/plain", state.get("job-state"), "aborted")
        # PAPPL opens the printer before it looks at the document.
        check.equal("text/plain: nothing reaches the printer", listener.wait_job(jobs), b"")
        jobs += 1
        good_job("a text document")

        # Out of range: print-darkness the printer has none of, a label far beyond the custom
        # range, a vendor keyword that names no choice.
        status, job = app.print_file("r", pwg, "image/pwg-raster",
                                     [("integer", "print-darkness", "500")])
        check.equal("print-darkness=500", status, "client-error-attributes-or-values-not-supported")
        status, job = app.print_file("r", pwg, "image/pwg-raster",
                                     [("keyword", "media", "custom_2000x2000mm")])
        check.equal("media beyond the custom range", status,
                    "successful-ok-ignored-or-substituted-attributes")
        listener.wait_job(jobs)
        jobs += 1
        app.wait_job_done("r", job)
        status, job = app.print_file("r", pwg, "image/pwg-raster",
                                     [("keyword", "cut-after-job", "sideways")])
        check.equal("a vendor keyword of no choice prints as the default",
                    listener.wait_job(jobs) == good_bytes, True)
        jobs += 1
        app.wait_job_done("r", job)
        check.equal("... and says so in the log",
                    "cut-after-job=sideways is not one of the printer's choices" in app.log_text(),
                    True)

        # The printer goes away after 2,000 bytes of a long page, of which the raster asks for
        # a hundred copies (more than the connection's buffers hold): the job fails, the next
        # prints.
        listener.refuse_after = 2000
        status, job = app.print_file("r", long_pwg, "image/pwg-raster")
        state = app.wait_job_done("r", job)
        check.equal("the printer went away mid-job", state.get("job-state"), "aborted")
        listener.wait_job(jobs)
        jobs += 1
        listener.refuse_after = None
        good_job("a printer that went away")

        # The printer goes away before the job's bytes, which a small page sends all at its
        # end (the device's buffer holds them until then): the job fails, it does not complete.
        small = os.path.join(app.root, "small.pwg")
        subprocess.run([raster_tool, "black_8", "576", "40", "1", small, small + ".ras"],
                       check=True)
        with open(small, "rb") as f:
            small_page = f.read()
        gone = socket.socket()
        gone.bind(("127.0.0.1", 0))
        gone.listen(1)
        gone.settimeout(30)
        app.add_printer("gone", DRIVER, f"socket://127.0.0.1:{gone.getsockname()[1]}")

        def printer_gone():
            conn, _ = gone.accept()
            # The application is connected by now, waiting for the rest of the page.
            time.sleep(0.5)
            conn.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
            conn.close()
            time.sleep(0.2)

        job = app.print_held("gone", small_page, 100, printer_gone)
        gone.close()
        state = app.wait_job_done("gone", job)
        check.equal("the printer went away before the last bytes", state.get("job-state"),
                    "aborted")
        check.equal("... and the log says so",
                    "The printer did not take the job's last bytes." in app.log_text(), True)
        good_job("a printer that went away before the last bytes")

        # A printer that refuses the connection: the job waits (PAPPL retries every few
        # seconds, the printer stating why) and prints once the printer listens.
        port = free_port()
        app.add_printer("off", DRIVER, f"socket://127.0.0.1:{port}")
        png = os.path.join(app.root, "dot.png")
        make_png(png)
        status, job = app.print_file("off", png, "image/png")
        time.sleep(1)
        check.equal("a refused connection: the job waits",
                    app.job_attributes("off", job).get("job-state") in ("pending", "processing"),
                    True)
        late = Listener(port)
        got = late.wait_job(0, timeout=40)
        check.equal("... and prints once the printer listens",
                    (app.wait_job_done("off", job).get("job-state"), len(got) > 64),
                    ("completed", True))
        late.close()
        good_job("a refused connection")
        check.equal("the server still runs", app.proc.poll(), None)
    return check.result()


def make_png(path):
    """A small gray PNG: a black square on white."""
    import struct
    import zlib
    w = h = 64
    raw = b"".join(b"\x00" + bytes(0 if 16 <= x < 48 and 16 <= y < 48 else 255 for x in range(w))
                   for y in range(h))

    def chunk(kind, body):
        return (struct.pack(">I", len(body)) + kind + body +
                struct.pack(">I", zlib.crc32(kind + body) & 0xffffffff))

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 0, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


if __name__ == "__main__":
    sys.exit(main())
