"""zolvern-app printing to a serial printer (its serial: device scheme) on one end of a socat
pty pair: the other end receives the filter's bytes for the page. No real serial port is
opened."""

import os
import select
import shutil
import subprocess
import sys
import time

from app_bad_input_test import make_png
from app_harness import AppTest, run_filter


def read_all(fd, quiet=0.5, timeout=30):
    """What arrives at the pty until it has been quiet for `quiet` seconds after the first
    byte."""
    data = bytearray()
    deadline = time.time() + timeout
    while time.time() < deadline:
        ready, _, _ = select.select([fd], [], [], quiet)
        if not ready:
            if data:
                break
            continue
        try:
            chunk = os.read(fd, 65536)
        except OSError:
            break
        data += chunk
    return bytes(data)


def main():
    app_bin, filter_bin, ppd_dir, raster_tool, _decoder = sys.argv[1:6]
    if shutil.which("socat") is None:
        print("socat is not installed")
        return 77
    test = AppTest(app_bin, ppd_dir, listener=False)
    app, failures = test.app, test.failures
    links = [os.path.join(app.root, "printer-port"), os.path.join(app.root, "our-end")]
    socat = subprocess.Popen(["socat", f"pty,raw,echo=0,link={links[0]}",
                              f"pty,raw,echo=0,link={links[1]}"],
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    test.closing(lambda: (socat.terminate(), socat.wait()))
    with test:
        for _ in range(100):
            if all(os.path.exists(p) for p in links):
                break
            time.sleep(0.05)
        port = os.open(links[1], os.O_RDWR | os.O_NOCTTY | os.O_NONBLOCK)
        device = os.path.realpath(links[0])
        app.add_printer("till", "zolvern-58mm-receipt", f"serial://{device}?baud=115200")
        refused = app.cli("add", "-d", "file", "-m", "zolvern-58mm-receipt", "-v",
                          "serial:///etc/passwd")
        pwg, ras = os.path.join(app.root, "page.pwg"), os.path.join(app.root, "page.ras")
        subprocess.run([raster_tool, "sgray_8", "384", "300", "1", pwg, ras], check=True)
        status, job = app.print_file("till", pwg, "image/pwg-raster",
                                     [("keyword", "cut-after-job", "full-cut")])
        got = read_all(port)
        state = app.wait_job_done("till", job)
        _, want = run_filter(filter_bin, os.path.join(ppd_dir, "zolvern-58mm-receipt.ppd"), ras,
                             "CutAfterJob=Full")
        print(f"serial: {len(got)} bytes, the filter's {len(want)}; job {state}")
        if got != want or state.get("job-state") != "completed":
            failures.append("the serial printer did not get the filter's bytes")
        # A file that is not a terminal is no serial printer: it is not opened, and the job
        # waits as for any printer that does not answer (then is cancelled here).
        if refused.returncode == 0:
            png = os.path.join(app.root, "dot.png")
            make_png(png)
            status, job = app.print_file("file", png, "image/png")
            time.sleep(1.5)
            state = app.job_attributes("file", job)
            print(f"serial:///etc/passwd: job {state}")
            if state.get("job-state") == "completed" or "not a serial port" not in app.log_text():
                failures.append("serial:///etc/passwd was taken for a serial port")
            app.cli("cancel", "-d", "file", "-a")
            app.cli("delete", "-d", "file")
        os.close(port)
    return test.result()


if __name__ == "__main__":
    sys.exit(main())
