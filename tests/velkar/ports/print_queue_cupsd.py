"""Runs the native print-queue test executable against a private cupsd. Every queue ends at
one loopback TCP port that the test itself listens on:
  Küche      socket:// to the port: written to directly, no job in the queue (a name beyond
             ASCII, as queue names may be)
  Stopped    the same, stopped (cupsdisable)
  Rejecting  the same, rejecting jobs (cupsreject)
  Holding    the same, holding one job
  Relay      ipp:// to the queue Target of this cupsd, which prints to the port
  Target     socket:// to the port
  OnSerial   serial: on a stand-in file reached through a link, stopped (never printed to)
  OnParallel parallel:/dev/lp7, stopped (never printed to)

usage: print_queue_cupsd.py <test> [gtest arguments]"""

import os
import shutil
import socket
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "e2e"))
from cups_harness import PrivateCups  # noqa: E402


def free_loopback_port():
    # The test binds it again; inside the test's own network namespace nothing else takes it
    # in between.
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
    for tool in ("cupsd", "lpadmin", "cupsdisable", "cupsreject", "lp"):
        if shutil.which(tool) is None:
            print("SKIP: %s is not installed" % tool)
            return 77
    printer_port = free_loopback_port()
    cups = PrivateCups(tcp_port=free_loopback_port())
    work = tempfile.mkdtemp(prefix="velkar-queues-")
    try:
        # ?snmp=false: without it every job waits seconds for an SNMP answer.
        printer = "socket://127.0.0.1:%d/?snmp=false" % printer_port
        serial_device = os.path.join(work, "serial-device")
        serial_link = os.path.join(work, "serial-link")
        open(serial_device, "w").close()
        os.symlink(serial_device, serial_link)
        queues = {
            "Küche": printer, "Stopped": printer, "Rejecting": printer, "Holding": printer,
            "Target": printer,
            "Relay": "ipp://127.0.0.1:%d/printers/Target" % cups.tcp_port,
            "OnSerial": "serial:%s?baud=115200+parity=even" % serial_link,
            "OnParallel": "parallel:/dev/lp7",
        }
        for name, uri in queues.items():
            cups.run("lpadmin", "-p", name, "-E", "-v", uri, "-m", "raw")
        for name in ("Stopped", "OnSerial", "OnParallel"):
            cups.run("cupsdisable", name)
        cups.run("cupsreject", "Rejecting")
        held = os.path.join(work, "held.prn")
        with open(held, "wb") as f:
            f.write(b"\x12\x54")
        cups.run("lp", "-d", "Holding", "-H", "hold", held)
        env = dict(os.environ, CUPS_SERVER=cups.sock,
                   VELKAR_TEST_PRINTER_PORT=str(printer_port),
                   VELKAR_TEST_RELAY_URI=queues["Relay"],
                   VELKAR_TEST_SERIAL_DEVICE=serial_device,
                   VELKAR_TEST_SERIAL_LINK=serial_link)
        result = subprocess.run(sys.argv[1:], env=env, timeout=600)
        if result.returncode != 0:
            print(cups.error_log()[-6000:])
        return result.returncode
    finally:
        cups.stop()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
