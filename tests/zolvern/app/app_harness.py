"""zolvern-app as a process for the tests: a private state, spool and socket directory, the
printers added through the application's own command line, loopback listeners that capture
what each job sends, and IPP requests made with CUPS' ipptool."""

import os
import re
import shutil
import signal
import socket
import struct
import subprocess
import tempfile
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
IPP_ATTRIBUTE_LINE = re.compile(r"^\s+([a-z0-9-]+) \(([^)]*)\) = (.*)$")


def scratch_log(command):
    """The command in a mount namespace of its own in which /var/log/cups is an empty tmpfs
    when root runs it: the filter appends its trace to /var/log/cups/zolvern_log, and the
    machine's log is left alone."""
    if os.geteuid() != 0 or not os.path.isdir("/var/log/cups"):
        return command
    return ["unshare", "--mount", "--propagation", "private", "--", "sh", "-c",
            'mount -t tmpfs -o size=4m tmpfs /var/log/cups && exec "$@"', "sh"] + command


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class Listener:
    """A loopback TCP listener, the printer: each connection's bytes, in order."""

    def __init__(self, port=0):
        self.sock = socket.socket()
        self.sock.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        self.sock.bind(("127.0.0.1", port))
        self.sock.listen(8)
        self.port = self.sock.getsockname()[1]
        self.jobs = []  # bytes of each closed connection
        self.cond = threading.Condition()
        self.refuse_after = None  # close a connection after this many bytes
        threading.Thread(target=self._serve, daemon=True).start()

    def _serve(self):
        while True:
            try:
                conn, _ = self.sock.accept()
            except OSError:
                return
            data = bytearray()
            with conn:
                while True:
                    chunk = conn.recv(65536)
                    if not chunk:
                        break
                    data += chunk
                    if self.refuse_after is not None and len(data) >= self.refuse_after:
                        conn.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER,
                                        b"\x01\x00\x00\x00\x00\x00\x00\x00")
                        break
            with self.cond:
                self.jobs.append(bytes(data))
                self.cond.notify_all()

    def wait_job(self, index, timeout=30):
        deadline = time.time() + timeout
        with self.cond:
            while len(self.jobs) <= index:
                left = deadline - time.time()
                if left <= 0:
                    raise AssertionError(f"no job {index} reached the listener")
                self.cond.wait(left)
            return self.jobs[index]

    def close(self):
        self.sock.close()


class App:
    """One zolvern-app server with its own directories; stop() ends it by its PID."""

    def __init__(self, app, ppd_dir, root=None, log_level="debug"):
        self.log_level = log_level
        self.app = app
        self.root = root or tempfile.mkdtemp(prefix="zolvern-app-test.")
        self.port = free_port()
        self.env = dict(os.environ)
        for d in ("state", "home", "tmp"):
            os.makedirs(os.path.join(self.root, d), exist_ok=True)
        # PAPPL keeps its state file, spool and domain socket under SNAP_COMMON when it is set
        # (as root), else under HOME and TMPDIR: both are private here.
        self.env.update(SNAP_COMMON=os.path.join(self.root, "state"),
                        HOME=os.path.join(self.root, "home"),
                        XDG_CONFIG_HOME=os.path.join(self.root, "home"),
                        TMPDIR=os.path.join(self.root, "tmp"),
                        ZOLVERN_PPD_DIR=ppd_dir,
                        LSAN_OPTIONS="suppressions=" + os.path.join(HERE, "lsan.supp"))
        self.log = os.path.join(self.root, "app.log")
        self.proc = None

    def start(self):
        server = [self.app, "server", "-o", f"server-port={self.port}", "-o",
                  f"log-file={self.log}", "-o", f"log-level={self.log_level}"]
        self.proc = subprocess.Popen(server, env=self.env, stdout=subprocess.DEVNULL,
                                     stderr=open(os.path.join(self.root, "server.err"), "ab"))
        deadline = time.time() + 30
        while time.time() < deadline:
            if self.proc.poll() is not None:
                raise AssertionError("zolvern-app server ended at start: " + self.errors())
            try:
                with socket.create_connection(("127.0.0.1", self.port), timeout=1):
                    pass
                if self.cli("printers").returncode == 0:
                    return self
            except OSError:
                pass
            time.sleep(0.1)
        raise AssertionError("zolvern-app server did not start")

    def errors(self):
        with open(os.path.join(self.root, "server.err"), errors="replace") as f:
            return f.read()

    def cli(self, *args, check=False):
        r = subprocess.run([self.app, *args], env=self.env, capture_output=True, text=True,
                           timeout=60)
        if check and r.returncode != 0:
            raise AssertionError(f"zolvern-app {' '.join(args)}: {r.stdout}{r.stderr}")
        return r

    def add_printer(self, name, driver, device_uri):
        self.cli("add", "-d", name, "-m", driver, "-v", device_uri, check=True)

    def uri(self, printer):
        return f"ipp://localhost:{self.port}/ipp/print/{printer}"

    def ipptool(self, printer, test_text, file=None, variables=None, timeout=60, verbose=False,
                length=False):
        path = os.path.join(self.root, "request.test")
        with open(path, "w") as f:
            f.write(test_text)
        cmd = ["ipptool", "-tv" if verbose else "-t", "-T", "30"] + (["-L"] if length else [])
        for k, v in (variables or {}).items():
            cmd += ["-d", f"{k}={v}"]
        if file:
            cmd += ["-f", file]
        cmd += [self.uri(printer), path]
        return subprocess.run(cmd, capture_output=True, text=True, timeout=timeout)

    def print_file(self, printer, file, fmt, attributes=(), length=False):
        """Print-Job with job attributes [(syntax, name, value)]: (status, job id or None).
        `length` sends the document with a Content-Length rather than chunked."""
        attrs = "".join(f"  ATTR {s} {n} {v}\n" for s, n, v in attributes)
        group = f"  GROUP job-attributes-tag\n{attrs}" if attrs else ""
        text = ("{\n  NAME \"Print-Job\"\n  OPERATION Print-Job\n"
                "  GROUP operation-attributes-tag\n"
                "  ATTR charset attributes-charset utf-8\n"
                "  ATTR naturalLanguage attributes-natural-language en\n"
                "  ATTR uri printer-uri $uri\n"
                "  ATTR name requesting-user-name test\n"
                f"  ATTR mimeMediaType document-format {fmt}\n"
                f"{group}  FILE $filename\n  DISPLAY job-id\n}}\n")
        r = self.ipptool(printer, text, file=file, verbose=True, length=length)
        self.last_output = r.stdout + r.stderr
        status = re.search(r"status-code = ([a-z-]+)", self.last_output)
        job = re.search(r"job-id \(integer\) = (\d+)", self.last_output)
        return (status.group(1) if status else self.last_output), (int(job.group(1)) if job else None)

    def print_held(self, printer, document, held, release):
        """Print-Job of a PWG raster whose last `held` bytes are sent only once release() has
        returned, the job under way and its printer opened by then: the job's id."""
        def attribute(tag, name, value):
            name, value = name.encode(), value.encode()
            return struct.pack(">BH", tag, len(name)) + name + struct.pack(">H", len(value)) + value
        request = (struct.pack(">BBHI", 2, 0, 0x0002, 1) + b"\x01" +
                   attribute(0x47, "attributes-charset", "utf-8") +
                   attribute(0x48, "attributes-natural-language", "en") +
                   attribute(0x45, "printer-uri", self.uri(printer)) +
                   attribute(0x42, "requesting-user-name", "test") +
                   attribute(0x49, "document-format", "image/pwg-raster") + b"\x03" + document)
        head = (f"POST /ipp/print/{printer} HTTP/1.1\r\nHost: localhost:{self.port}\r\n"
                "Content-Type: application/ipp\r\n"
                f"Content-Length: {len(request)}\r\n\r\n").encode()
        job_id = re.compile(rb"\x21\x00\x06job-id\x00\x04(....)", re.S)
        with socket.create_connection(("127.0.0.1", self.port), timeout=30) as s:
            s.sendall(head + request[:-held])
            release()
            s.sendall(request[-held:])
            reply = b""
            while not job_id.search(reply):
                chunk = s.recv(65536)
                if not chunk:
                    raise AssertionError(f"no job-id in the reply: {reply!r}")
                reply += chunk
            return struct.unpack(">i", job_id.search(reply).group(1))[0]

    def printer_attributes(self, printer, names):
        text = ("{\n  OPERATION Get-Printer-Attributes\n  GROUP operation-attributes-tag\n"
                "  ATTR charset attributes-charset utf-8\n"
                "  ATTR naturalLanguage attributes-natural-language en\n"
                "  ATTR uri printer-uri $uri\n"
                f"  ATTR keyword requested-attributes {','.join(names)}\n}}\n")
        found = {}
        for line in self.ipptool(printer, text, verbose=True).stdout.splitlines():
            m = IPP_ATTRIBUTE_LINE.match(line)
            if m:
                found[m.group(1)] = m.group(3)
        return found

    def job_attributes(self, printer, job_id):
        text = ("{\n  NAME \"Get-Job-Attributes\"\n  OPERATION Get-Job-Attributes\n"
                "  GROUP operation-attributes-tag\n"
                "  ATTR charset attributes-charset utf-8\n"
                "  ATTR naturalLanguage attributes-natural-language en\n"
                "  ATTR uri printer-uri $uri\n"
                f"  ATTR integer job-id {job_id}\n"
                "  ATTR name requesting-user-name test\n"
                "  STATUS successful-ok\n  DISPLAY job-state\n  DISPLAY job-state-reasons\n}\n")
        r = self.ipptool(printer, text)
        found = {}
        for line in r.stdout.splitlines():
            m = IPP_ATTRIBUTE_LINE.match(line)
            if m:
                found[m.group(1)] = m.group(3)
        return found

    def wait_job_done(self, printer, job_id, timeout=30):
        """The job's state once it is no longer pending or processing."""
        deadline = time.time() + timeout
        while time.time() < deadline:
            a = self.job_attributes(printer, job_id)
            if a.get("job-state") in ("completed", "aborted", "canceled"):
                return a
            time.sleep(0.1)
        raise AssertionError(f"job {job_id} did not end")

    def stop(self):
        if self.proc is not None and self.proc.poll() is None:
            self.proc.send_signal(signal.SIGTERM)
            try:
                self.proc.wait(timeout=30)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()
        rc = self.proc.returncode if self.proc else 0
        self.proc = None
        return rc

    def log_text(self):
        try:
            with open(self.log, errors="replace") as f:
                return f.read()
        except OSError:
            return ""

    def remove(self):
        shutil.rmtree(self.root, ignore_errors=True)


class AppTest:
    """What every test of the application does around its own checks: a loopback printer
    (unless `listener` is false) and the server started; `with` the test, the server is
    stopped at its end and the listener and whatever `closing` was given are closed, even when
    the test raises. result() then counts a server that did not end cleanly as a failure,
    prints the failures and the last `log_tail` characters of the server's log, and removes the
    scratch directory when all passed: the test's exit status."""

    def __init__(self, app_bin, ppd_dir, listener=True, log_tail=3000):
        self.listener = Listener() if listener else None
        self.app = App(app_bin, ppd_dir).start()
        self.closers = [self.listener.close] if listener else []
        self.failures = []
        self.log_tail = log_tail
        self.rc = None

    def closing(self, close):
        """`close` is called at the end of the test, after the server has stopped."""
        self.closers.append(close)

    def expect(self, what, ok, detail=""):
        print(("ok   " if ok else "FAIL ") + what + (f": {detail}" if detail else ""))
        if not ok:
            self.failures.append(f"{what}: {detail}")

    def equal(self, what, got, want):
        if got != want:
            self.failures.append(f"{what}: got {got!r}, want {want!r}")
        else:
            print(f"{what}: {got!r}")

    def __enter__(self):
        return self

    def __exit__(self, *_):
        self.rc = self.app.stop()
        for close in self.closers:
            close()
        return False

    def result(self):
        if self.rc != 0:
            self.failures.append(f"the server ended with status {self.rc}: "
                                 f"{self.app.errors()[-3000:]}")
        if self.failures:
            print("\n".join(self.failures))
            if self.log_tail:
                print(self.app.log_text()[-self.log_tail:])
            return 1
        self.app.remove()
        return 0


def run_filter(filter_bin, ppd, raster, options=""):
    """The filter's bytes for a raster, as CUPS runs it (argv[5] the job's options)."""
    env = dict(os.environ, PPD=ppd)
    with open(raster, "rb") as f:
        r = subprocess.run(scratch_log([filter_bin, "1", "test", "title", "1", options]),
                           stdin=f, env=env,
                           capture_output=True, timeout=60)
    return r.returncode, r.stdout


def write_png(path, pgm_path):
    """A gray 8-bit PNG of the pixels of a binary PGM (P5, maxval 255)."""
    import struct
    import zlib
    with open(pgm_path, "rb") as f:
        data = f.read()
    parts = data.split(b"\n", 3)
    width, height = map(int, parts[1].split())
    pixels = parts[3]
    raw = b"".join(b"\x00" + pixels[y * width:(y + 1) * width] for y in range(height))

    def chunk(kind, body):
        return (struct.pack(">I", len(body)) + kind + body +
                struct.pack(">I", zlib.crc32(kind + body) & 0xffffffff))

    png = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 0, 0, 0, 0)) +
           chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))
    with open(path, "wb") as f:
        f.write(png)
