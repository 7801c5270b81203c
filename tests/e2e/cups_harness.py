"""A private cupsd with its own socket and directories, a loopback listener standing in for
a printer on a raw TCP port, and helpers to make PDFs and decode what the printer got."""

import os
import shutil
import socket
import stat
import subprocess
import tempfile
import threading
import time

SYSTEM_SERVER_BIN = "/usr/lib/cups"


class Listener:
    """Accepts connections on 127.0.0.1 and keeps the bytes of each one."""

    def __init__(self, preferred_port=9100):
        # Two tests may reach for the preferred port at once: with address reuse both binds
        # succeed and the second listen fails, so a failed bind or listen takes any free port.
        try:
            self.sock = self._listening_socket(preferred_port)
        except OSError:
            self.sock = self._listening_socket(0)
        self.port = self.sock.getsockname()[1]
        self.jobs = []
        self.first_bytes = threading.Event()
        self.reading = threading.Event()
        self.reading.set()
        self.lock = threading.Condition()
        threading.Thread(target=self._serve, daemon=True).start()

    @staticmethod
    def _listening_socket(port):
        sock = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        try:
            sock.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
            # A small window, like a printer's, so a stalled printer soon stalls the sender.
            sock.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 32768)
            sock.bind(("127.0.0.1", port))
            sock.listen(4)
        except OSError:
            sock.close()
            raise
        return sock

    def _serve(self):
        while True:
            try:
                conn, _ = self.sock.accept()
            except OSError:
                return
            data = bytearray()
            while True:
                self.reading.wait()
                chunk = conn.recv(65536)
                if not chunk:
                    break
                data += chunk
                self.first_bytes.set()
            conn.close()
            with self.lock:
                self.jobs.append(bytes(data))
                self.lock.notify_all()

    def wait_jobs(self, count, timeout=120):
        deadline = time.time() + timeout
        with self.lock:
            while len(self.jobs) < count:
                left = deadline - time.time()
                if left <= 0:
                    raise TimeoutError("printer got %d of %d jobs" % (len(self.jobs), count))
                self.lock.wait(left)
            return self.jobs[count - 1]

    def close(self):
        self.sock.close()


class PrivateCups:
    """cupsd under a temporary directory, reachable only through its own socket (and, when
    asked, a loopback TCP port)."""

    def __init__(self, filter_binary=None, tcp_port=None):
        """tcp_port: also listen on 127.0.0.1 at that port, for queues whose ipp:// device
        URI points at another queue of this cupsd."""
        self.tcp_port = tcp_port
        self.dir = tempfile.mkdtemp(prefix="zolvern-cupsd-")
        os.chmod(self.dir, 0o755)  # filters run as lp and must reach their files
        self.sock = os.path.join(self.dir, "cups.sock")
        self._make_server_bin(filter_binary)
        self._write_conf()
        self.env = dict(os.environ, CUPS_SERVER=self.sock)
        self.proc = subprocess.Popen(
            ["cupsd", "-f", "-c", self._path("cupsd.conf"), "-s", self._path("cups-files.conf")],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        for _ in range(200):
            if os.path.exists(self.sock):
                return
            time.sleep(0.05)
        raise RuntimeError("cupsd did not start: " + self.error_log())

    def _path(self, *parts):
        return os.path.join(self.dir, *parts)

    def _make_server_bin(self, filter_binary):
        # cupsd runs only root-owned filters from its ServerBin: link the system programs and
        # copy ours in with the right owner and mode.
        for sub in ("filter", "backend", "daemon", "cgi-bin", "monitor", "notifier", "driver"):
            os.makedirs(self._path("bin", sub))
            system = os.path.join(SYSTEM_SERVER_BIN, sub)
            if os.path.isdir(system):
                for name in os.listdir(system):
                    os.symlink(os.path.join(system, name), self._path("bin", sub, name))
        # An instrumented filter reports the libcups leak listed there; it is not the filter's.
        shutil.copy(os.path.join(os.path.dirname(os.path.abspath(__file__)), "lsan.supp"),
                    self._path("lsan.supp"))
        os.chmod(self._path("lsan.supp"), 0o644)
        if filter_binary is not None:
            target = self._path("bin", "filter", "zolvern")
            shutil.copy(filter_binary, target)
            os.chmod(target, 0o755)
        for sub in ("etc", "etc/ppd", "spool", "spool/tmp", "cache", "state", "log"):
            os.makedirs(self._path(sub), exist_ok=True)
        os.chmod(self._path("spool"), 0o710)
        os.chmod(self._path("spool/tmp"), 0o1777)

    def _write_conf(self):
        with open(self._path("cupsd.conf"), "w") as f:
            if self.tcp_port is not None:
                f.write("Listen 127.0.0.1:%d\n" % self.tcp_port)
            f.write("Listen %s\nBrowsing No\nBrowseLocalProtocols none\nWebInterface No\n"
                    "LogLevel debug\nDefaultAuthType None\nJobKillDelay 20\n"
                    "<Location />\nOrder allow,deny\nAllow all\n</Location>\n" % self.sock)
        with open(self._path("cups-files.conf"), "w") as f:
            f.write("ServerRoot {d}/etc\nServerBin {d}/bin\nRequestRoot {d}/spool\n"
                    "TempDir {d}/spool/tmp\nCacheDir {d}/cache\nStateDir {d}/state\n"
                    "ErrorLog {d}/log/error_log\nAccessLog {d}/log/access_log\n"
                    "PageLog {d}/log/page_log\nFileDevice Yes\nUser lp\nGroup lp\n"
                    "SystemGroup root\nSetEnv LSAN_OPTIONS suppressions={d}/lsan.supp\n"
                    .format(d=self.dir))

    def run(self, *args, check=True):
        return subprocess.run(list(args), env=self.env, check=check, capture_output=True,
                              text=True, timeout=120)

    def add_queue(self, name, ppd, port):
        self.run("lpadmin", "-p", name, "-E", "-v",
                 "socket://127.0.0.1:%d/?snmp=false" % port, "-P", ppd)

    def submit(self, queue, path, options=()):
        args = ["lp", "-d", queue]
        for option in options:
            args += ["-o", option]
        out = self.run(*(args + [path])).stdout
        # "request id is Q-12 (1 file(s))"
        return out.split()[3]

    def job_state(self, job):
        for which in ("completed", "not-completed"):
            listing = self.run("lpstat", "-W", which, "-o").stdout
            if any(line.split()[:1] == [job] for line in listing.splitlines()):
                return which
        return None

    def wait_completed(self, job, timeout=120):
        deadline = time.time() + timeout
        while time.time() < deadline:
            if self.job_state(job) == "completed":
                return
            time.sleep(0.2)
        raise TimeoutError("job %s not finished: %s" % (job, self.job_lines(job)))

    def job_lines(self, job):
        """The error log lines of one job, without the page header dump."""
        tag = "[Job %s]" % job.rsplit("-", 1)[1]
        return "\n".join(line for line in self.error_log().splitlines()
                         if tag in line and " = " not in line)[-8000:]

    def error_log(self):
        try:
            with open(self._path("log", "error_log"), errors="replace") as f:
                return f.read()
        except OSError:
            return ""

    def stop(self):
        self.proc.terminate()
        try:
            self.proc.wait(timeout=20)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()
        shutil.rmtree(self.dir, ignore_errors=True)


def make_pdf(path, postscript, width_pt, height_pt):
    """Renders a PostScript program to a PDF page of the given size with Ghostscript."""
    ps = path + ".ps"
    with open(ps, "w") as f:
        f.write("%%!PS\n<< /PageSize [%.2f %.2f] >> setpagedevice\n" % (width_pt, height_pt))
        f.write(postscript)
    subprocess.run(["gs", "-q", "-dBATCH", "-dNOPAUSE", "-dSAFER", "-sDEVICE=pdfwrite",
                    "-sOutputFile=" + path, ps], check=True, timeout=120)
    os.remove(ps)


def decode(decoder, data, workdir, bitmap=True):
    """Runs the printer-byte decoder; returns (summary dict, PBM width, rows as bit lists,
    which are left empty when bitmap is false)."""
    raw = os.path.join(workdir, "printer.bin")
    pbm = os.path.join(workdir, "printer.pbm")
    with open(raw, "wb") as f:
        f.write(data)
    result = subprocess.run([decoder, raw, pbm], capture_output=True, text=True, timeout=120)
    if result.returncode != 0:
        raise AssertionError("undecodable printer bytes: " + result.stderr)
    summary = {k: int(v) if v.lstrip("-").isdigit() else v
               for k, v in (item.split("=") for item in result.stdout.split())}
    if not bitmap:
        return summary, summary["width"], []
    with open(pbm, "rb") as f:
        header = f.readline(), f.readline()
        width, height = (int(v) for v in header[1].split())
        stride = (width + 7) // 8
        bits = f.read()
    rows = []
    for y in range(height):
        line = bits[y * stride:(y + 1) * stride]
        rows.append([(line[x // 8] >> (7 - x % 8)) & 1 for x in range(width)])
    return summary, width, rows


def dark_box(rows):
    """Bounding box (left, top, right, bottom) of the printed dots, or None."""
    top = bottom = left = right = None
    for y, row in enumerate(rows):
        xs = [x for x, dot in enumerate(row) if dot]
        if not xs:
            continue
        top = y if top is None else top
        bottom = y
        left = xs[0] if left is None else min(left, xs[0])
        right = xs[-1] if right is None else max(right, xs[-1])
    return None if top is None else (left, top, right, bottom)
