"""Runs the queue commands of the README's section on installing the filter into CUPS exactly as
written (lpinfo, lpadmin, lpoptions, lp, lpstat), against a private cupsd that finds the PPDs
where the install puts them: /usr/share/ppd/zolvern, in a mount namespace of the test's own
whose /usr/share/ppd is a scratch directory, so the machine's is left alone. The one change:
PRINTER:9100 becomes the loopback listener that stands in for the printer. The build and
install commands of that section are the package test's."""

import os
import re
import shutil
import socket
import subprocess
import sys
import tempfile

from cups_harness import Listener, PrivateCups, decode, make_pdf

MM = 72 / 25.4
SECTION = "## Installing the filter into CUPS"
QUEUE_COMMANDS = ("lpinfo ", "lpadmin ", "lpoptions ", "lp ", "lpstat ")


def readme_commands(readme):
    """The section's code lines that run a queue command, without a shell prompt."""
    with open(readme) as f:
        text = f.read()
    section = text.split(SECTION, 1)[1].split("\n## ", 1)[0]
    commands = []
    for line in section.splitlines():
        if not line.startswith("    "):
            continue
        command = line[4:].removeprefix("$ ")
        if command.startswith(QUEUE_COMMANDS):
            commands.append(command)
    return commands


def free_port():
    with socket.socket() as sock:
        sock.bind(("127.0.0.1", 0))
        return sock.getsockname()[1]


def install_ppds(ppd_dir):
    """As the install does, on a scratch /usr/share/ppd."""
    subprocess.run(["mount", "-t", "tmpfs", "zolvern-test", "/usr/share/ppd"], check=True)
    target = "/usr/share/ppd/zolvern"
    os.makedirs(target)
    for name in os.listdir(ppd_dir):
        if name.endswith(".ppd"):
            shutil.copy(os.path.join(ppd_dir, name), target)
            os.chmod(os.path.join(target, name), 0o644)


def run_commands(cups, listener, commands, workdir):
    errors, outputs = [], {}
    for command in commands:
        shell = command.replace("PRINTER:9100", "127.0.0.1:%d" % listener.port)
        run = subprocess.run(["bash", "-c", shell], cwd=workdir, env=cups.env,
                             capture_output=True, text=True, timeout=120)
        outputs[command] = run.stdout
        print("$ %s\n%s%s" % (command, run.stdout[-800:], run.stderr[-400:]))
        if run.returncode != 0:
            errors.append("%r exits %d: %s" % (command, run.returncode, run.stderr.strip()))
    return errors, outputs


def check_results(cups, listener, decoder, workdir, commands, outputs):
    errors = []
    listing = next((out for c, out in outputs.items() if c.startswith("lpinfo -m")), "")
    for c in commands:
        for name in re.findall(r"^lpadmin .*-m (\S+)", c):
            if name not in listing:
                errors.append("lpinfo -m does not list %s" % name)
    options = next((out for c, out in outputs.items() if c.startswith("lpoptions -p Labels")), "")
    for default in (r"^PageSize/.*\*1\.25x2\.25Rotated\.Fullbleed\b", r"^TSPL\.DENSITY/.*\*10\b"):
        if not re.search(default, options, re.M):
            errors.append("lpoptions shows no default matching %r" % default)
    if any(c.startswith("lp -d Receipt") for c in commands):
        data = listener.wait_jobs(1)
        summary, _, _ = decode(decoder, data, workdir, bitmap=False)
        # Two receipts, each cut (the queue's job cut gives way to the page cut).
        if summary["events"] != "ICIC":
            errors.append("the receipt job printed %s, expected ICIC" % summary["events"])
    return errors


def main():
    filter_binary, ppd_dir, decoder, readme = sys.argv[1:5]
    if os.geteuid() != 0:
        print("SKIP: a private cupsd runs its filters as lp only when started as root")
        return 77
    if os.environ.get("ZOLVERN_TEST_MOUNTS") != "private":
        env = dict(os.environ, ZOLVERN_TEST_MOUNTS="private")
        return subprocess.run(["unshare", "--mount", "--propagation", "private", "--",
                               sys.executable] + sys.argv, env=env).returncode
    install_ppds(ppd_dir)
    commands = readme_commands(readme)
    if not any(c.startswith("lpadmin -p Receipt -E") for c in commands):
        print("FAIL the README's section holds no queue to run: %s" % commands)
        return 1
    listener = Listener()
    # The commands reach cupsd over loopback TCP, as on a machine: lpoptions finds no queue
    # URI through the domain socket alone.
    port = free_port()
    cups = PrivateCups(filter_binary, tcp_port=port)
    cups.env["CUPS_SERVER"] = "127.0.0.1:%d" % port
    errors = []
    try:
        with tempfile.TemporaryDirectory() as workdir:
            os.chmod(workdir, 0o755)
            pdf = os.path.join(workdir, "receipt.pdf")
            make_pdf(pdf, "0 setgray 20 500 120 40 rectfill showpage\n", 80 * MM, 150 * MM)
            os.chmod(pdf, 0o644)
            errors, outputs = run_commands(cups, listener, commands, workdir)
            if not errors:
                errors = check_results(cups, listener, decoder, workdir, commands, outputs)
    finally:
        if errors:
            print(cups.error_log()[-4000:])
        cups.stop()
        listener.close()
    for e in errors:
        print("FAIL", e)
    print("ran %d commands of the README" % len(commands))
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())
