"""Jobs that fail in a private cupsd: the filter's reason must reach the administrator in
`lpstat -l` and in the cupsd error log, since filters run as a user that cannot write the
filter's own log."""

import os
import re
import subprocess
import sys
import tempfile
import time

from cups_harness import Listener, PrivateCups

RASTER = "document-format=application/vnd.cups-raster"


def make_raster(maker, workdir, name, bits, cut_short=0):
    path = os.path.join(workdir, name)
    subprocess.run([maker, "64", "40", str(bits), path], check=True, timeout=60)
    if cut_short:
        os.truncate(path, os.path.getsize(path) - cut_short)
    os.chmod(path, 0o644)
    return path


def wait_finished(cups, job, timeout=60):
    """Waits until the job has left the queue's active list; returns its lpstat -l lines."""
    deadline = time.time() + timeout
    while time.time() < deadline:
        listing = cups.run("lpstat", "-W", "all", "-l", "-o").stdout
        block = re.search(r"^%s\s.*?(?=^\S|\Z)" % re.escape(job), listing, re.M | re.S)
        if block and ("Alerts: job-completed-with-errors" in block.group(0) or
                      cups.job_state(job) == "completed"):
            return block.group(0)
        time.sleep(0.2)
    raise TimeoutError("job %s did not end: %s" % (job, cups.job_lines(job)))


def main():
    filter_binary, ppd_dir, maker = sys.argv[1:4]
    if os.geteuid() != 0:
        print("SKIP: a private cupsd runs its filters as lp only when started as root")
        return 77
    listener = Listener()
    cups = PrivateCups(filter_binary)
    errors = []
    try:
        with tempfile.TemporaryDirectory() as workdir:
            os.chmod(workdir, 0o755)
            cups.add_queue("receipt", os.path.join(ppd_dir, "zolvern-80mm-receipt.ppd"),
                           listener.port)
            cases = [
                (make_raster(maker, workdir, "one-bit.ras", 1),
                 "Page 1 needs 8 bits per pixel, got 1"),
                (make_raster(maker, workdir, "short.ras", 8, cut_short=700),
                 "Page 1 raster cut short"),
            ]
            for path, reason in cases:
                job = cups.submit("receipt", path, [RASTER])
                status = wait_finished(cups, job)
                if "Status: %s\n" % reason not in status:
                    errors.append("lpstat -l for %s: %r, expected the status %r" %
                                  (os.path.basename(path), status, reason))
                tag = "[Job %s]" % job.rsplit("-", 1)[1]
                logged = [line for line in cups.error_log().splitlines()
                          if line.startswith("E ") and tag in line and reason in line]
                if not logged:
                    errors.append("no error-log line %r for job %s" % (reason, job))
                print("%s: %s" % (os.path.basename(path), status.strip().replace("\n\t", " | ")))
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
