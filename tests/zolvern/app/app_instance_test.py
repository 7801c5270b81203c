"""Two zolvern-app servers on one machine: a server listens on both loopback addresses of its
port, and a second one asked for the same port refuses to start and says why, instead of
answering on one address only (CUPS queues pointing at 127.0.0.1 would then reach the first,
or neither); the first goes on serving, and comes back on its port after a restart."""

import os
import socket
import subprocess
import sys
import time

from app_harness import App, AppTest


def answers(host, port):
    family = socket.AF_INET6 if ":" in host else socket.AF_INET
    try:
        with socket.socket(family) as s:
            s.settimeout(2)
            s.connect((host, port))
        return True
    except OSError:
        return False


def main():
    app_bin, _filter, ppd_dir = sys.argv[1:4]
    test = AppTest(app_bin, ppd_dir, listener=False)
    app, expect = test.app, test.expect
    with test:
        expect("the server listens on 127.0.0.1 and ::1",
               answers("127.0.0.1", app.port) and answers("::1", app.port))
        # A second server with state and socket of its own, on the first one's port.
        second = App(app_bin, ppd_dir)
        try:
            r = subprocess.run([app_bin, "server", "-o", f"server-port={app.port}", "-o",
                                "log-file=-"], env=second.env, capture_output=True, text=True,
                               timeout=30)
            refused, said = r.returncode != 0, r.stderr
        except subprocess.TimeoutExpired as e:
            refused, said = False, f"still running after 30 s: {e.stderr}"
        expect("a second server on the same port refuses to start, naming it",
               refused and f"Unable to listen on 127.0.0.1 port {app.port}" in said, said[-400:])
        expect("the first server still serves", app.cli("printers").returncode == 0)
        drivers = app.cli("drivers")
        expect("drivers lists the drivers while the server holds its port",
               drivers.returncode == 0 and "zolvern-80mm-receipt" in drivers.stdout,
               f"exit {drivers.returncode}: {drivers.stderr[-300:]}")

        # A sub-command that finds no server of its own says so at once and starts none
        # (PAPPL would start a private server, which as root takes the machine's printers).
        started = time.time()
        r = second.cli("printers")
        sockets = [n for n in os.listdir(os.path.join(second.root, "tmp")) if n.endswith(".sock")]
        expect("a sub-command without a server fails at once, saying so",
               r.returncode != 0 and "No server is running" in r.stderr and
               time.time() - started < 5 and not sockets,
               f"exit {r.returncode}, {time.time() - started:.1f} s, {r.stderr[-200:]} {sockets}")
        expect("the server stops cleanly", app.stop() == 0, app.errors()[-1000:])
        # The old process is gone; should the kernel still hold its port for a moment, the
        # restart fails loudly (never on another port) and is tried again.
        for attempt in range(5):
            try:
                app.start()
                break
            except AssertionError as e:
                print(f"restart {attempt + 1}: {e}")
                time.sleep(1)
        expect("a restart listens on the same port on both addresses",
               answers("127.0.0.1", app.port) and answers("::1", app.port))
        # shutdown returns once the server has ended.
        r = app.cli("shutdown")
        try:
            app.proc.wait(timeout=2)
            ended = True
        except subprocess.TimeoutExpired:
            ended = False
        expect("shutdown returns once the server has ended", r.returncode == 0 and ended,
               f"exit {r.returncode}, server ended: {ended}, {r.stderr[-200:]}")
    return test.result()


if __name__ == "__main__":
    sys.exit(main())
