"""zolvern-decode's exit status, which scripts and the tests rely on: 0 for bytes it
understood (and for --help), 1 for bytes it did not, 2 for a wrong call or a file it cannot
read or write."""

import os
import subprocess
import sys
import tempfile


def main():
    decoder = sys.argv[1]  # then the project's version
    errors = []
    with tempfile.TemporaryDirectory() as work:
        good = os.path.join(work, "good.bin")
        with open(good, "wb") as f:
            f.write(b"\x1b\x40" + b"\x1d\x76\x30\x00\x01\x00\x02\x00\x80\x01" + b"\x1d\x56\x41\x00")
        bad = os.path.join(work, "bad.bin")
        with open(bad, "wb") as f:
            f.write(b"\x1b\x40\xee")
        pbm = os.path.join(work, "out.pbm")
        cases = [
            ([good, pbm], 0, "events=IC"),
            ([bad, pbm], 1, ""),
            ([os.path.join(work, "missing.bin"), pbm], 2, "cannot read"),
            ([work, pbm], 2, "cannot read"),  # a directory
            ([good, os.path.join(work, "no-such-dir", "out.pbm")], 2, "cannot write"),
            ([good, "/dev/full"], 2, "cannot write"),
            ([good], 2, "usage"),
            (["--help"], 0, "events"),
            (["--version"], 0, "zolvern-decode %s\n" % sys.argv[2]),
        ]
        for args, status, text in cases:
            run = subprocess.run([decoder] + args, capture_output=True, text=True, timeout=60)
            if run.returncode != status or text not in run.stdout + run.stderr:
                errors.append("%s: status %d (%r), expected %d with %r" %
                              (" ".join(args), run.returncode, run.stdout + run.stderr, status,
                               text))
    for e in errors:
        print("FAIL", e)
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())
