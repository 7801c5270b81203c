"""zolvern-app's web interface (PAPPL's, on localhost): the printer's defaults page offers every
vendor attribute with its choices and the PPD's default chosen, a default saved there reaches
the next job, the test page button prints the application's own page, and headless Chromium screenshots the pages (screenshots/ beside this test's
build directory, for a person to look at)."""

import http.cookiejar
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import urllib.error
import urllib.parse
import urllib.request

from app_harness import IPP_ATTRIBUTE_LINE, AppTest, Listener, free_port

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "e2e"))
from cups_harness import decode  # noqa: E402

# Every page of the web interface. "Add Printer" lists the devices of every scheme, DNS-SD
# among them: on a machine without avahi-daemon (as here) it must not take the server down.
# The application offers no network or security page (PAPPL's WEB_NETWORK and WEB_SECURITY
# are off: the machine's own tools set those).
PAGES = [("system", "/"), ("add-printer", "/addprinter"), ("system-config", "/config"),
         ("printer", "/till"), ("printer-config", "/till/config"),
         ("defaults", "/till/printing"), ("media", "/till/media"), ("jobs", "/till/jobs"),
         ("logs", "/logs")]
VENDOR = ["image-binarization-algorithm", "paper-save-top", "cash-drawer", "cut-after-page",
          "cut-after-job", "image-cmd-conversion-algorithm"]


def screenshot(chromium, url, path, home):
    profile = tempfile.mkdtemp(prefix="chromium.", dir=home)
    args = [chromium, "--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
            "--disable-background-networking", "--disable-component-update", "--disable-sync",
            f"--user-data-dir={profile}", "--window-size=1024,1000", f"--screenshot={path}", url]
    if os.geteuid() == 0:
        args.insert(1, "--no-sandbox")
    env = dict(os.environ, HOME=home)
    r = subprocess.run(args, capture_output=True, text=True, timeout=120, env=env)
    shutil.rmtree(profile, ignore_errors=True)
    return r.returncode


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n":
        return None
    return struct.unpack(">II", head[16:24])


def print_test_page(browser, base, printer):
    """The printer page's Print Test Page button, as a person presses it."""
    page = browser.open(f"{base}/{printer}", timeout=30).read().decode()
    token = re.search(r'name="session" value="([^"]+)"', page)
    request = urllib.request.Request(f"{base}/{printer}/", data=urllib.parse.urlencode(
        {"session": token.group(1) if token else "", "action": "print-test-page"}).encode())
    browser.open(request, timeout=30).read()


def job_states(app, printer):
    """The job-state of each of the printer's jobs, in job order."""
    text = ("{\n  OPERATION Get-Jobs\n  GROUP operation-attributes-tag\n"
            "  ATTR charset attributes-charset utf-8\n"
            "  ATTR naturalLanguage attributes-natural-language en\n"
            "  ATTR uri printer-uri $uri\n  ATTR keyword which-jobs all\n"
            "  ATTR keyword requested-attributes job-id,job-state\n}\n")
    jobs = {}
    job_id = None
    for line in app.ipptool(printer, text, verbose=True).stdout.splitlines():
        m = IPP_ATTRIBUTE_LINE.match(line)
        if m and m.group(1) == "job-id":
            job_id = int(m.group(3))
        elif m and m.group(1) == "job-state" and job_id is not None:
            jobs[job_id] = m.group(3)
    return [jobs[k] for k in sorted(jobs)]


def main():
    app_bin, _filter, ppd_dir, raster_tool, decoder = sys.argv[1:6]
    chromium = shutil.which("chromium")
    if chromium is None:
        print("chromium is not installed")
        return 77
    out_dir = os.path.join(os.getcwd(), "screenshots")
    os.makedirs(out_dir, exist_ok=True)
    test = AppTest(app_bin, ppd_dir, log_tail=0)
    app, listener, expect = test.app, test.listener, test.expect
    with test:
        app.add_printer("till", "zolvern-80mm-receipt", f"socket://127.0.0.1:{listener.port}")
        app.add_printer("labels", "zolvern-4in-label-tspl", f"socket://127.0.0.1:{listener.port}")
        base = f"http://localhost:{app.port}"
        # One browser: the form's token belongs to the session its cookie names.
        browser = urllib.request.build_opener(
            urllib.request.HTTPCookieProcessor(http.cookiejar.CookieJar()))
        html = browser.open(base + "/till/printing", timeout=30).read().decode()
        for name in VENDOR:
            select = re.search(r'<select name="%s">(.*?)</select>' % re.escape(name), html, re.S)
            expect(f"the defaults page offers {name}", select is not None)
        selected = re.search(r'<select name="cut-after-job">.*?<option value="([^"]+)" selected',
                             html, re.S)
        expect("cut-after-job's default is the PPD's", selected and selected.group(1) == "no",
               selected.group(1) if selected else "none selected")
        expect("the choices read as the PPD's texts", "Partial Cut" in html and
               "Error Diffusion" in html)

        # A darkness the page offers is marked: a browser sends the first choice, 0, for a
        # list with none marked, and saving any default there would lose the darkness.
        labels = browser.open(base + "/labels/printing", timeout=30).read().decode()
        darkness = re.search(r'<select name="print-darkness">(.*?)</select>',
                             labels, re.S)
        marked = darkness and re.search(r'<option value="(\d+)" selected', darkness.group(1))
        expect("the darkness list marks the configured darkness",
               marked is not None and int(marked.group(1)) > 0,
               darkness.group(1)[:300] if darkness else "no darkness list")

        # Saving a default through the form, as a person would (the form's session token
        # comes with the page).
        token = re.search(r'name="session" value="([^"]+)"', html)
        form = {"session": token.group(1) if token else ""}
        for name in VENDOR:
            m = re.search(r'<select name="%s">.*?<option value="([^"]+)" selected' %
                          re.escape(name), html, re.S)
            if m:
                form[name] = m.group(1)
        form["cut-after-job"] = "full-cut"
        request = urllib.request.Request(base + "/till/printing",
                                         data=urllib.parse.urlencode(form).encode())
        reply = browser.open(request, timeout=30).read().decode()
        expect("the form saves the defaults", "Changes saved." in reply,
               re.sub(r"\s+", " ", re.sub(r"<[^>]+>", " ", reply))[:300])
        pwg = os.path.join(app.root, "page.pwg")
        subprocess.run([raster_tool, "sgray_8", "576", "200", "1", pwg, pwg + ".ras"], check=True)
        status, job = app.print_file("till", pwg, "image/pwg-raster")
        data = listener.wait_job(0)
        expect("a job then ends with a full cut", data.endswith(bytes.fromhex("1d564100")),
               data[-8:].hex())

        # The test page: drawn by the application for the loaded roll, printed as a spooled
        # raster through the same steps as any job.
        print_test_page(browser, base, "till")
        data = test_page = listener.wait_job(1)
        summary, width, rows = decode(decoder, data, app.root)
        framed = bool(rows) and all(r[0] and r[-1] for r in rows[len(rows) // 4:len(rows) // 2])
        expect("the test page: the 72 mm frame, 6 cm long, with the job's full cut",
               width == 576 and framed and abs(len(rows) - 480) <= 2 and
               data.endswith(bytes.fromhex("1d564100")), f"{summary}")

        # Two test pages asked for while the printer is off: each keeps its own page until
        # the printer answers, then both print.
        port = free_port()
        app.add_printer("off", "zolvern-80mm-receipt", f"socket://127.0.0.1:{port}")
        for _ in range(2):
            print_test_page(browser, base, "off")
        late = Listener(port)
        states = []
        deadline = time.time() + 40
        while time.time() < deadline:
            states = job_states(app, "off")
            if len(states) == 2 and all(s in ("completed", "aborted") for s in states):
                break
            time.sleep(0.2)
        time.sleep(0.5)
        with late.cond:
            printed = b"".join(late.jobs)
        late.close()
        # Its own defaults: no cut after the job, where the first printer's is a full cut.
        half = len(printed) // 2
        expect("two test pages for a printer that was off both print",
               states == ["completed", "completed"] and printed[:half] == printed[half:] and
               abs(half - len(test_page)) <= 4,
               f"jobs {states}, {len(printed)} bytes for test pages of {len(test_page)}")

        for name, path in PAGES:
            png = os.path.join(out_dir, f"app-{name}.png")
            if os.path.exists(png):
                os.remove(png)
            try:
                status = browser.open(base + path, timeout=60).status
            except urllib.error.HTTPError as e:
                status = e.code
            expect(f"{path} is a page", status == 200, f"HTTP {status}")
            rc = screenshot(chromium, base + path, png, os.path.join(app.root, "home"))
            size = png_size(png) if os.path.exists(png) else None
            big_enough = os.path.exists(png) and os.path.getsize(png) > 5000
            expect(f"screenshot of {path}", rc == 0 and size == (1024, 1000) and big_enough,
                   f"{png} {size}")
            expect(f"the server still runs after {path}", app.proc.poll() is None,
                   f"exit status {app.proc.poll()}")
        # The devices sub-command lists the same devices in a process of its own.
        devices = subprocess.run([app_bin, "devices"], env=app.env, capture_output=True,
                                 text=True, timeout=120)
        expect("zolvern-app devices lists the devices", devices.returncode == 0,
               f"exit status {devices.returncode}: {devices.stderr[-300:]}")
    return test.result()


if __name__ == "__main__":
    sys.exit(main())
