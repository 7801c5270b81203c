"""zolvern-app against the filter: the same page bitmap and options, printed to the application
with ipptool (PWG raster of each type a client sends, and a PNG), must reach the printer as
the same bytes the filter writes for it, on every model; and the job's options must mark the
PPD as the filter's options do. A JPEG prints its picture."""

import os
import subprocess
import sys

from app_harness import AppTest, run_filter, write_png

# Driver, raster type, width x height x pages, job attributes, the filter's options for them.
CASES = [
    ("zolvern-80mm-receipt", "black_8", (576, 300, 2), [], ""),
    ("zolvern-80mm-receipt", "sgray_8", (600, 260, 1),
     [("keyword", "image-binarization-algorithm", "error-diffusion"),
      ("keyword", "cut-after-job", "partial-cut"), ("keyword", "cash-drawer", "drawer-1")],
     "ImageBinarizationAlgorithm=2 CutAfterJob=Partial CashDrawer=Drawer1"),
    ("zolvern-80mm-receipt", "black_8", (576, 500, 1),
     [("keyword", "image-cmd-conversion-algorithm", "jbig-raster"),
      ("keyword", "paper-save-middle", "6-mm"), ("keyword", "cut-after-page", "full-cut")],
     "ImageCmdConversionAlgorithm=2 PaperSaveMiddle=48 CutAfterPage=Full"),
    ("zolvern-80mm-receipt", "black_8", (576, 240, 1),
     [("keyword", "image-cmd-conversion-algorithm", "run-length-raster"),
      ("keyword", "image-upside-down-print", "on")],
     "ImageCmdConversionAlgorithm=1 ImageUpsideDownPrint=1"),
    ("zolvern-58mm-receipt", "sgray_8", (384, 200, 2),
     [("keyword", "cut-after-page", "full-cut"), ("keyword", "cut-after-job", "full-cut")],
     "CutAfterPage=Full CutAfterJob=Full"),
    ("zolvern-4in-label-tspl", "black_8", (812, 400, 1),
     [("keyword", "tspl-density", "8"), ("collection", "media-col", "{ MEMBER keyword media-tracking mark }"),
      ("keyword", "tspl-speed", "4-in-s")],
     "TSPL.DENSITY=8 TSPL.PAPERTYPE=2 TSPL.SPEED=4"),
    ("zolvern-80mm-label-jpl", "sgray_8", (576, 400, 2),
     [("keyword", "jpl-imagecompression", "jbig"), ("keyword", "jpl-finishprintcut", "full-cut"),
      ("keyword", "image-binarization-algorithm", "threshold")],
     "JPL.IMAGECOMPRESSION=2 JPL.FINISHPRINTCUT=2 ImageBinarizationAlgorithm=1"),
    ("zolvern-2in-label", "black_8", (384, 240, 1), [], ""),
    # print-darkness (from printer-darkness-configured 50) and print-speed choose the nearest
    # density and speed of the PPD; the vendor attribute, when the job gives it, wins.
    ("zolvern-4in-label-tspl", "black_8", (812, 300, 1),
     [("integer", "print-darkness", "50"), ("integer", "print-speed", "10160")],
     "TSPL.DENSITY=15 TSPL.SPEED=4"),
    ("zolvern-4in-label-tspl", "black_8", (812, 300, 1),
     [("integer", "print-darkness", "50"), ("keyword", "tspl-density", "6")], "TSPL.DENSITY=6"),
    ("zolvern-80mm-label-jpl", "black_8", (576, 300, 1),
     [("integer", "print-darkness", "-40"), ("integer", "print-speed", "5080")],
     "JPL.DENSITY=0 JPL.SPEED=2"),
    # Apple raster, as phones send it.
    ("zolvern-80mm-receipt", "apple:sgray_8", (576, 300, 2),
     [("keyword", "image-binarization-algorithm", "error-diffusion")],
     "ImageBinarizationAlgorithm=2"),
]


def decoded(decoder, data, workdir):
    path = os.path.join(workdir, "printed.bin")
    with open(path, "wb") as f:
        f.write(data)
    r = subprocess.run([decoder, path, os.path.join(workdir, "printed.pbm")],
                       capture_output=True, text=True)
    return r.returncode, r.stdout.strip()


def main():
    app_bin, filter_bin, ppd_dir, raster_tool, decoder = sys.argv[1:6]
    test = AppTest(app_bin, ppd_dir, log_tail=4000)
    app, listener, failures = test.app, test.listener, test.failures
    machine_log = "/var/log/cups/zolvern_log"

    def machine_log_size():
        return os.path.getsize(machine_log) if os.path.exists(machine_log) else None

    log_before = machine_log_size()
    with test:
        drivers = sorted({c[0] for c in CASES})
        for d in drivers:
            app.add_printer(d, d, f"socket://127.0.0.1:{listener.port}")
        jobs = 0
        for index, (driver, kind, (w, h, pages), attrs, options) in enumerate(CASES):
            pwg = os.path.join(app.root, f"case{index}.pwg")
            ras = os.path.join(app.root, f"case{index}.ras")
            subprocess.run([raster_tool, kind, str(w), str(h), str(pages), pwg, ras], check=True)
            fmt = "image/urf" if kind.startswith("apple:") else "image/pwg-raster"
            status, job = app.print_file(driver, pwg, fmt, attrs)
            if status != "successful-ok":
                failures.append(f"case {index}: Print-Job answered {status}")
                continue
            got = listener.wait_job(jobs)
            jobs += 1
            state = app.wait_job_done(driver, job)
            rc, want = run_filter(filter_bin, os.path.join(ppd_dir, driver + ".ppd"), ras, options)
            code, summary = decoded(decoder, got, app.root)
            label = f"case {index} ({driver}, {kind}, {options or 'defaults'})"
            if rc != 0 or got != want:
                failures.append(f"{label}: {len(got)} bytes from the application, {len(want)} "
                                f"from the filter (filter status {rc})")
            elif state.get("job-state") != "completed" or code != 0:
                failures.append(f"{label}: job {state}, decoder {code} {summary}")
            else:
                print(f"{label}: {len(got)} bytes, the filter's; {summary}")

        # An image: PAPPL scales it onto the page; at the label's size in dots and
        # print-scaling=fill the page is the image, pixel for pixel.
        pgm = os.path.join(app.root, "label.pgm")
        pwg = os.path.join(app.root, "label.pwg")
        ras = os.path.join(app.root, "label.ras")
        png = os.path.join(app.root, "label.png")
        # The 2-inch model's default label, 50 x 30 mm, is 399 x 239 dots at 203 dpi.
        subprocess.run([raster_tool, "black_1", "399", "239", "1", pwg, ras, pgm], check=True)
        write_png(png, pgm)
        status, job = app.print_file("zolvern-2in-label", png, "image/png",
                                     [("keyword", "print-scaling", "fill")])
        if status != "successful-ok":
            failures.append(f"PNG: Print-Job answered {status}")
        else:
            got = listener.wait_job(jobs)
            jobs += 1
            app.wait_job_done("zolvern-2in-label", job)
            rc, want = run_filter(filter_bin, os.path.join(ppd_dir, "zolvern-2in-label.ppd"), ras)
            if got != want:
                failures.append(f"PNG: {len(got)} bytes from the application, {len(want)} from "
                                "the filter")
            else:
                print(f"PNG on the 2-inch label: {len(got)} bytes, the filter's")

        # A JPEG (lossy, so not held to the filter's bytes): a black box on the 2-inch label,
        # drawn by Ghostscript at the label's size in dots.
        jpeg = os.path.join(app.root, "box.jpg")
        ps = os.path.join(app.root, "box.ps")
        with open(ps, "w") as f:
            f.write("%!PS\n0 setgray 36 36 72 36 rectfill showpage\n")
        subprocess.run(["gs", "-q", "-dBATCH", "-dNOPAUSE", "-dSAFER", "-sDEVICE=jpeggray",
                        "-r203", "-g399x239", "-dJPEGQ=95", "-sOutputFile=" + jpeg, ps],
                       check=True, timeout=60)
        status, job = app.print_file("zolvern-2in-label", jpeg, "image/jpeg",
                                     [("keyword", "print-scaling", "fill")])
        got = listener.wait_job(jobs) if status == "successful-ok" else b""
        jobs += 1
        state = app.wait_job_done("zolvern-2in-label", job) if job else {}
        code, summary = decoded(decoder, got, app.root)
        # 1 x 0.5 in at 203 dpi is about 203 x 102 dots.
        dots = int(summary.split("dots=")[1].split()[0]) if "dots=" in summary else 0
        if (state.get("job-state") != "completed" or code != 0 or "label_prints=1" not in summary
                or abs(dots - 203 * 102) > 203 * 102 // 10):
            failures.append(f"JPEG: {status} {state} {code} {summary}")
        else:
            print(f"JPEG on the 2-inch label: {summary}")
        # The application logs through PAPPL: the filter's own log file is not touched.
        if machine_log_size() != log_before:
            failures.append(f"the application wrote {machine_log}")
    return test.result()


if __name__ == "__main__":
    sys.exit(main())
