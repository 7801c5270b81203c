#!/usr/bin/env python3
"""The .deb packages, made by CPack from the built tree, unpacked into a scratch root: every file
where CUPS and the shell look for it, with the owner and mode cupsd and dpkg expect; the filter
and the PPDs fit together there; the programs run from the package. Made from the package build
(HARDENED 1), every program also passes hardening-check and the packages pass lintian, info and
pedantic tags included.

deb_package_test.py CPACK CPACK_CONFIG VERSION PPD_DIR LICENCE(0|1) VELKAR_CLI(0|1) HARDENED(0|1)
    ZOLVERN_APP(0|1)"""
import os
import stat
import subprocess
import sys
import tempfile

failures = []


def check(condition, text):
    if not condition:
        failures.append(text)


def run(args, **kwargs):
    return subprocess.run(args, capture_output=True, text=True, **kwargs)


def field(deb, name):
    return run(["dpkg-deb", "-f", deb, name]).stdout.strip()


def unpacked_files(root):
    """{path inside the package: mode bits} for every file and directory under root."""
    found = {}
    for here, dirs, files in os.walk(root):
        for name in dirs + files:
            path = os.path.join(here, name)
            found[os.path.relpath(path, root)] = stat.S_IMODE(os.lstat(path).st_mode)
    return found


def scratch_log(command):
    """The command in a mount namespace of its own in which /var/log/cups is an empty tmpfs,
    when root runs it (the filter appends its trace to /var/log/cups/zolvern_log)."""
    if os.geteuid() != 0 or not os.path.isdir("/var/log/cups"):
        return command
    return ["unshare", "--mount", "--propagation", "private", "--", "sh", "-c",
            'mount -t tmpfs -o size=4m tmpfs /var/log/cups && exec "$@"', "sh"] + command


def is_elf(path):
    with open(path, "rb") as f:
        return f.read(4) == b"\x7fELF"


def check_hardening(root, package):
    """Every program as hardening-check sees it. Debian 12's dpkg-buildflags asks for no
    control-flow protection (-fcf-protection), so that one check is not required."""
    for here, _, files in os.walk(root):
        for name in files:
            path = os.path.join(here, name)
            if os.path.islink(path) or not is_elf(path):
                continue
            result = run(["hardening-check", "--quiet", "--nocfprotection", path])
            check(result.returncode == 0, "%s: hardening-check %s:\n%s" %
                  (package, os.path.relpath(path, root), result.stdout + result.stderr))


def check_lintian(debs):
    result = run(["lintian", "--allow-root", "--info", "--pedantic",
                  "--fail-on", "error,warning,info,pedantic"] + debs)
    print("lintian:", result.stdout.strip() or "no tags")
    check(result.returncode == 0, "lintian: %s%s" % (result.stdout, result.stderr))


def check_package(deb, package, version, expected_files, licence):
    """Control fields, owners and the unpacked files with their modes; returns the root."""
    check(field(deb, "Package") == package, "%s: Package %s" % (deb, field(deb, "Package")))
    check(field(deb, "Version") == version, "%s: Version %s" % (deb, field(deb, "Version")))
    check("libc6" in field(deb, "Depends"), "%s: Depends without libc6 (no shlibdeps?)" % deb)
    listing = run(["dpkg-deb", "-c", deb]).stdout.splitlines()
    print("\n".join(listing))
    for line in listing:
        check(line.split()[1] == "root/root", "%s: not owned by root: %s" % (deb, line))
    root = tempfile.mkdtemp(prefix=package + "-root-")
    extract = run(["dpkg", "-x", deb, root])
    check(extract.returncode == 0, "dpkg -x %s: %s" % (deb, extract.stderr))
    expected = dict(expected_files)
    if licence:
        expected["usr/share/doc/%s/copyright" % package] = 0o644
        expected["usr/share/doc/%s/changelog.gz" % package] = 0o644
    if licence:
        with open(os.path.join(root, "usr/share/doc/%s/copyright" % package)) as f:
            copyright = f.read()
        check(copyright.startswith("Format: https://www.debian.org/doc/packaging-manuals/"
                                   "copyright-format/1.0/\n") and
              "\nLicense: Apache-2.0\n" in copyright,
              "%s: copyright file not machine-readable or not Apache-2.0:\n%s" % (package, copyright))
    files = {p: m for p, m in unpacked_files(root).items() if not os.path.isdir(os.path.join(root, p))}
    check(sorted(files) == sorted(expected),
          "%s: files %s, expected %s" % (package, sorted(files), sorted(expected)))
    for path, mode in files.items():
        if path in expected:
            check(mode == expected[path], "%s: %s mode %o, expected %o" % (package, path, mode, expected[path]))
    for path, mode in unpacked_files(root).items():
        if os.path.isdir(os.path.join(root, path)):
            check(mode == 0o755, "%s: directory %s mode %o" % (package, path, mode))
    return root


def check_ppd_filters(root, ppd):
    """Every cupsFilter2 program of the PPD is in root's CUPS filter folder, a program only its
    owner may change. cupstestppd's own check of this reads past the end of a program name
    shorter than eight characters ("zolvern") and then fails at random (CUPS 2.4), so the test
    makes it here."""
    with open(ppd, encoding="utf-8") as f:
        lines = [line for line in f if line.startswith("*cupsFilter2:")]
    check(lines, "%s: no cupsFilter2 line" % ppd)
    for line in lines:
        program = line.split(":", 1)[1].strip().strip('"').split()[-1]
        path = os.path.join(root, "usr/lib/cups/filter", program)
        if not os.path.isfile(path):
            check(False, "%s: cupsFilter2 program %s is not in the package" % (ppd, program))
            continue
        info = os.stat(path)
        check(stat.S_IMODE(info.st_mode) & 0o777 == 0o755,
              "%s: filter %s mode %o" % (ppd, program, stat.S_IMODE(info.st_mode)))
        check(os.geteuid() != 0 or info.st_uid == 0, "%s: filter %s not owned by root" % (ppd, program))


def main():
    cpack, config, version, ppd_dir, licence, velkar_cli, hardened, app = sys.argv[1:9]
    licence, velkar_cli, hardened = licence == "1", velkar_cli == "1", hardened == "1"
    app = app == "1"
    arch = run(["dpkg", "--print-architecture"]).stdout.strip()
    ppds = sorted(f for f in os.listdir(ppd_dir) if f.endswith(".ppd"))
    with tempfile.TemporaryDirectory() as out:
        made = run([cpack, "--config", config, "-B", out])
        if made.returncode != 0:
            print(made.stdout, made.stderr)
            return 1
        debs = sorted(f for f in os.listdir(out) if f.endswith(".deb"))
        wanted = ["zolvern_%s_%s.deb" % (version, arch)]
        if app:
            wanted.append("zolvern-app_%s_%s.deb" % (version, arch))
        if velkar_cli:
            wanted.append("velkar-cli_%s_%s.deb" % (version, arch))
        check(debs == sorted(wanted), "packages made: %s, expected %s" % (debs, sorted(wanted)))
        if hardened:
            check_lintian([os.path.join(out, deb) for deb in debs])

        zolvern = os.path.join(out, wanted[0])
        if os.path.exists(zolvern):
            expected = {"usr/lib/cups/filter/zolvern": 0o755, "usr/bin/zolvern-decode": 0o755,
                        "usr/share/man/man1/zolvern-decode.1.gz": 0o644}
            expected.update({"usr/share/ppd/zolvern/" + p: 0o644 for p in ppds})
            root = check_package(zolvern, "zolvern", version, expected, licence)
            if hardened:
                check_hardening(root, "zolvern")
            # Each PPD passes cupstestppd as installed and names a filter that is there in the
            # unpacked root.
            for ppd in ppds:
                path = os.path.join(root, "usr/share/ppd/zolvern", ppd)
                test = run(["cupstestppd", "-I", "filters", "-R", root, path])
                check(test.returncode == 0, "cupstestppd -R: %s\n%s" % (ppd, test.stdout))
                check_ppd_filters(root, path)
            # The stripped filter runs: called wrongly, it says so on standard error. Its log
            # line goes to a scratch /var/log/cups when root runs it, not the machine's.
            filter_run = run(scratch_log([os.path.join(root, "usr/lib/cups/filter/zolvern")]))
            check(filter_run.returncode == 1 and filter_run.stderr.startswith("ERROR:"),
                  "packaged filter called without arguments: %d %r" %
                  (filter_run.returncode, filter_run.stderr))
            subprocess.run(["rm", "-rf", root])

        app_deb = os.path.join(out, "zolvern-app_%s_%s.deb" % (version, arch))
        if app and os.path.exists(app_deb):
            expected = {"usr/bin/zolvern-app": 0o755, "usr/share/man/man1/zolvern-app.1.gz": 0o644,
                        "lib/systemd/system/zolvern-app.service": 0o644}
            root = check_package(app_deb, "zolvern-app", version, expected, licence)
            depends = field(app_deb, "Depends")
            check("zolvern (= %s)" % version in depends and "libpappl" in depends,
                  "zolvern-app: Depends %s" % depends)
            if hardened:
                check_hardening(root, "zolvern-app")
            shown = run([os.path.join(root, "usr/bin/zolvern-app"), "--version"]).stdout.strip()
            check(shown == version, "packaged zolvern-app --version: %r" % shown)
            subprocess.run(["rm", "-rf", root])

        cli = os.path.join(out, wanted[-1])
        if velkar_cli and os.path.exists(cli):
            expected = {"usr/bin/velkar-cli": 0o755, "usr/share/man/man1/velkar-cli.1.gz": 0o644,
                        "usr/share/bash-completion/completions/velkar-cli": 0o644}
            root = check_package(cli, "velkar-cli", version, expected, licence)
            if hardened:
                check_hardening(root, "velkar-cli")
            shown = run([os.path.join(root, "usr/bin/velkar-cli"), "--version"]).stdout.strip()
            check(shown == "velkar-cli " + version, "packaged velkar-cli --version: %r" % shown)
            subprocess.run(["rm", "-rf", root])
    for text in failures:
        print("FAIL:", text)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
