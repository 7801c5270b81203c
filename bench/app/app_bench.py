"""Whole-path figures of the printer application (part of bench/run): the time from Print-Job
to the last byte at a loopback printer for the receipt and the long page, side by side with
the filter process alone and with cupsd running the filter, and the application's resident
memory idle and while printing.

app_bench.py BUILD_DIR RUNS RECEIPT.pwg RECEIPT.ras LONG.pwg LONG.ras

Run as root, the filter appends to /var/log/cups/zolvern_log: bench/run runs this inside the
mount namespace it gives the filter runs, in which that directory is a scratch one."""

import http.client
import os
import statistics
import struct
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tests", "zolvern", "app"))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tests", "e2e"))

from app_harness import App, Listener  # noqa: E402

RECEIPT_PPD = "zolvern-80mm-receipt"
TARGET_RATIO = 1.2  # the receipt through the application, against the filter process alone
TARGET_IDLE_KB = 16 * 1024


def rss_kb(pid, field):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith(field + ":"):
                return int(line.split()[1])
    return 0


def ipp_attribute(tag, name, value):
    name, value = name.encode(), value.encode()
    return (struct.pack(">BH", tag, len(name)) + name + struct.pack(">H", len(value)) + value)


def print_job_request(uri, document):
    """An IPP/2.0 Print-Job request with its document: what a client sends, made here so that
    no client process start is timed."""
    attrs = (ipp_attribute(0x47, "attributes-charset", "utf-8") +
             ipp_attribute(0x48, "attributes-natural-language", "en") +
             ipp_attribute(0x45, "printer-uri", uri) +
             ipp_attribute(0x42, "requesting-user-name", "bench") +
             ipp_attribute(0x49, "document-format", "image/pwg-raster"))
    return struct.pack(">BBHI", 2, 0, 0x0002, 1) + b"\x01" + attrs + b"\x03" + document


def time_app(app, listener, pwg, runs, jobs):
    with open(pwg, "rb") as f:
        body = print_job_request(app.uri("bench"), f.read())
    times = []
    for _ in range(runs):
        start = time.perf_counter()
        connection = http.client.HTTPConnection("127.0.0.1", app.port, timeout=60)
        connection.request("POST", "/ipp/print/bench", body,
                           {"Content-Type": "application/ipp"})
        reply = connection.getresponse().read()
        listener.wait_job(jobs)
        times.append(time.perf_counter() - start)
        connection.close()
        jobs += 1
        if reply[2:4] != b"\x00\x00":
            raise SystemExit(f"Print-Job answered status 0x{reply[2:4].hex()}")
    return times, jobs


def time_filter(filter_bin, ppd, ras, runs):
    times = []
    env = dict(os.environ, PPD=ppd)
    for _ in range(runs):
        with open(os.devnull, "wb") as out:
            start = time.perf_counter()
            subprocess.run([filter_bin, "1", "bench", "page", "1", "", ras], stdout=out,
                           stderr=subprocess.DEVNULL, env=env, check=True)
            times.append(time.perf_counter() - start)
    return times


def time_cupsd(filter_bin, ppd, ras, runs):
    """lp to the last byte at the listener, through a private cupsd running the filter on
    the raster (document-format application/vnd.cups-raster: the filter alone)."""
    if os.geteuid() != 0:
        return None
    from cups_harness import PrivateCups
    listener = Listener()
    cups = PrivateCups(filter_bin)
    try:
        cups.run("lpadmin", "-p", "bench", "-E", "-v",
                 f"socket://127.0.0.1:{listener.port}/?snmp=false", "-P", ppd)
        times = []
        for i in range(runs):
            start = time.perf_counter()
            cups.run("lp", "-d", "bench", "-o", "document-format=application/vnd.cups-raster",
                     ras)
            listener.wait_job(i, timeout=120)
            times.append(time.perf_counter() - start)
        return times
    finally:
        cups.stop()
        listener.close()


def ms(values):
    return "%.1f ms" % (statistics.median(values) * 1000) if values else "-"


def main():
    build, runs, receipt_pwg, receipt_ras, long_pwg, long_ras = sys.argv[1:7]
    runs = int(runs)
    filter_bin = os.path.join(build, "zolvern", "filter", "zolvern")
    ppd = os.path.join(build, "ppd", RECEIPT_PPD + ".ppd")
    listener = Listener()
    app = App(os.path.join(build, "zolvern", "app", "zolvern-app"),
              os.path.join(build, "ppd"), log_level="warn").start()
    try:
        app.add_printer("bench", RECEIPT_PPD, f"socket://127.0.0.1:{listener.port}")
        # One job first: PAPPL and the PPD warm, as a server that has printed before.
        jobs = time_app(app, listener, receipt_pwg, 1, 0)[1]
        time.sleep(1)
        pid = app.proc.pid
        idle = rss_kb(pid, "VmRSS")
        rows = []
        for name, pwg, ras in (("receipt 576 x 837", receipt_pwg, receipt_ras),
                               ("long page 576 x 16,000", long_pwg, long_ras)):
            app_times, jobs = time_app(app, listener, pwg, runs, jobs)
            filter_times = time_filter(filter_bin, ppd, ras, runs)
            cupsd_times = time_cupsd(filter_bin, ppd, ras, min(runs, 5))
            rows.append((name, app_times, filter_times, cupsd_times))
        peak = rss_kb(pid, "VmHWM")
    finally:
        app.stop()
        listener.close()
        app.remove()
    print("\nPrinter application (dither + GS v 0, 80 mm receipt PPD; medians of %d runs)" % runs)
    print("| Page | zolvern-app: Print-Job to last byte | filter process alone | cupsd + filter: lp to last byte | app / filter |")
    print("|---|---|---|---|---|")
    for name, a, f, c in rows:
        ratio = statistics.median(a) / statistics.median(f)
        print(f"| {name} | {ms(a)} | {ms(f)} | {ms(c or [])} | {ratio:.2f} |")
    receipt_ratio = statistics.median(rows[0][1]) / statistics.median(rows[0][2])
    print(f"\nzolvern-app resident memory: idle {idle / 1024:.1f} MB, peak while printing "
          f"{peak / 1024:.1f} MB")
    print("Targets: receipt through the application within %.1f x the filter process: %s; "
          "idle RSS <= 16 MB: %s" % (TARGET_RATIO,
                                     "met" if receipt_ratio <= TARGET_RATIO else "not met",
                                     "met" if idle <= TARGET_IDLE_KB else "not met"))
    return 0


if __name__ == "__main__":
    sys.exit(main())
