#!/usr/bin/env python3
"""The administrator's path from the built .deb packages: the zolvern package is made by CPack
and unpacked into a scratch root, and the filter, the PPDs and zolvern-decode from there go
through the private-cupsd tests an administrator's jobs would meet: the README's queue
commands as written, PNG, JPEG and PDF jobs on each label PPD with their label sizes, and bad
option values with their WARNING lines.

deb_admin_test.py CPACK CPACK_CONFIG E2E_DIR README"""
import os
import subprocess
import sys
import tempfile

# Each: the test script in E2E_DIR and whether it takes the README as a fourth argument.
RUNS = [("readme_admin_test.py", True), ("cupsd_image_test.py", False),
        ("cupsd_print_test.py", False), ("cupsd_option_warning_test.py", False)]
SKIPPED = 77


def main():
    cpack, config, e2e_dir, readme = sys.argv[1:5]
    with tempfile.TemporaryDirectory() as out:
        made = subprocess.run([cpack, "--config", config, "-B", out], capture_output=True, text=True)
        if made.returncode != 0:
            print(made.stdout, made.stderr)
            return 1
        debs = [f for f in os.listdir(out) if f.startswith("zolvern_") and f.endswith(".deb")]
        if len(debs) != 1:
            print("FAIL: zolvern package not made:", os.listdir(out))
            return 1
        root = os.path.join(out, "root")
        subprocess.run(["dpkg", "-x", os.path.join(out, debs[0]), root], check=True)
        installed = [os.path.join(root, "usr/lib/cups/filter/zolvern"),
                     os.path.join(root, "usr/share/ppd/zolvern"),
                     os.path.join(root, "usr/bin/zolvern-decode")]
        failed, skipped = [], 0
        for script, takes_readme in RUNS:
            args = [sys.executable, os.path.join(e2e_dir, script)] + installed
            if takes_readme:
                args.append(readme)
            print("==", script, "with the packaged filter, PPDs and decoder", flush=True)
            status = subprocess.run(args).returncode
            if status == SKIPPED:
                skipped += 1
            elif status != 0:
                failed.append(script)
        for script in failed:
            print("FAIL:", script)
        if failed:
            return 1
        return SKIPPED if skipped == len(RUNS) else 0


if __name__ == "__main__":
    sys.exit(main())
