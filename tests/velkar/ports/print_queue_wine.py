"""Runs the print-queue test executable under Wine against a private cupsd: Wine's winspool
lists the cupsd's queues when CUPS_SERVER points at it. Two raw queues, "Idle" and "Küche"
(a name beyond ASCII), end at a loopback TCP port that the test itself listens on.

usage: print_queue_wine.py <test.exe> [gtest arguments]"""

import os
import shutil
import socket
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "e2e"))
from cups_harness import PrivateCups  # noqa: E402

WINE_RUN = os.path.join(HERE, "..", "..", "wine", "wine-run")
QUEUES = ("Idle", "Küche")  # the names print_queue_test_win.cpp expects


def free_loopback_port():
    # The test binds it again under Wine; inside the test's own network namespace nothing
    # else takes it in between.
    with socket.socket(socket.AF_INET, socket.SOCK_STREAM) as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def main():
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    if os.geteuid() != 0:
        print("SKIP: a private cupsd runs its backends as lp only when started as root")
        return 77
    for tool in ("cupsd", "lpadmin"):
        if shutil.which(tool) is None:
            print("SKIP: %s is not installed" % tool)
            return 77
    port = free_loopback_port()
    cups = PrivateCups()
    try:
        for queue in QUEUES:
            # ?snmp=false: without it every job waits seconds for an SNMP answer.
            cups.run("lpadmin", "-p", queue, "-E", "-v",
                     "socket://127.0.0.1:%d/?snmp=false" % port, "-m", "raw")
        env = dict(os.environ, CUPS_SERVER=cups.sock, VELKAR_TEST_PRINTER_PORT=str(port))
        result = subprocess.run([WINE_RUN] + sys.argv[1:], env=env, timeout=600)
        if result.returncode != 0:
            print(cups.error_log()[-4000:])
        return result.returncode
    finally:
        cups.stop()


if __name__ == "__main__":
    sys.exit(main())
