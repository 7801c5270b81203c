#!/usr/bin/env python3
"""The Windows release archive, made by CPack from the built trees, holds exactly the expected
files: each program of the right kind for its folder, both carrying the archive's version.

windows_zip_test.py CPACK CPACK_CONFIG VERSION X86_VELKAR_EXE LICENCE(0|1)
Exits 77 (skipped) when the 32-bit programs have not been built."""
import os
import struct
import subprocess
import sys
import tempfile
import zipfile

MACHINE_AMD64, MACHINE_I386 = 0x8664, 0x14C
MAGIC_PE32, MAGIC_PE32_PLUS = 0x10B, 0x20B
SUBSYSTEM_GUI, SUBSYSTEM_CONSOLE = 2, 3
FIXED_FILE_INFO_SIGNATURE = struct.pack("<I", 0xFEEF04BD)

FOLDERS = {"x64": (MACHINE_AMD64, MAGIC_PE32_PLUS), "x86": (MACHINE_I386, MAGIC_PE32)}
PROGRAMS = {"velkar.exe": SUBSYSTEM_GUI, "velkar-cli.exe": SUBSYSTEM_CONSOLE}

failures = []


def check(condition, text):
    if not condition:
        failures.append(text)


def pe_header(data):
    """(machine, optional-header magic, subsystem) of a PE image, or None."""
    if data[:2] != b"MZ" or len(data) < 0x40:
        return None
    pe = struct.unpack_from("<I", data, 0x3C)[0]
    if data[pe:pe + 4] != b"PE\0\0":
        return None
    machine = struct.unpack_from("<H", data, pe + 4)[0]
    optional = pe + 24
    magic, = struct.unpack_from("<H", data, optional)
    subsystem, = struct.unpack_from("<H", data, optional + 68)
    return machine, magic, subsystem


def file_version(data):
    """The file version of the first VS_FIXEDFILEINFO, as a dotted text, or None."""
    at = data.find(FIXED_FILE_INFO_SIGNATURE)
    if at < 0:
        return None
    ms, ls = struct.unpack_from("<II", data, at + 8)
    return "%d.%d.%d.%d" % (ms >> 16, ms & 0xFFFF, ls >> 16, ls & 0xFFFF)


def resource_version(version):
    """The four numbers a version resource can hold: parts above 16 bits become 0."""
    return ".".join(p if int(p) <= 0xFFFF else "0" for p in version.split("."))


def main():
    cpack, config, version, x86_velkar, licence = sys.argv[1:6]
    if not os.path.exists(x86_velkar):
        print("SKIP: the 32-bit programs are not built (preset mingw32)")
        return 77
    with tempfile.TemporaryDirectory() as out:
        run = subprocess.run([cpack, "--config", config, "-B", out], capture_output=True, text=True)
        if run.returncode != 0:
            print(run.stdout, run.stderr)
            return 1
        name = "velkar-%s-windows.zip" % version
        archives = sorted(f for f in os.listdir(out) if f.endswith(".zip"))
        check(archives == [name], "archives made: %s, expected %s" % (archives, name))
        if name not in archives:
            return report()
        with zipfile.ZipFile(os.path.join(out, name)) as archive:
            entries = archive.namelist()
            print("\n".join(entries))
            files = sorted(e for e in entries if not e.endswith("/"))
            folders = sorted(e for e in entries if e.endswith("/"))
            expected = ["README.txt"] + ["%s/%s" % (f, p) for f in FOLDERS for p in PROGRAMS]
            if licence == "1":
                expected.append("LICENSE.txt")
            check(files == sorted(expected), "files %s, expected %s" % (files, sorted(expected)))
            check(set(folders) <= {"x64/", "x86/"}, "unexpected folders %s" % folders)
            for folder, (machine, magic) in FOLDERS.items():
                for program, subsystem in PROGRAMS.items():
                    entry = "%s/%s" % (folder, program)
                    if entry not in entries:
                        continue
                    data = archive.read(entry)
                    check(pe_header(data) == (machine, magic, subsystem),
                          "%s: machine, magic, subsystem %s, expected %s" %
                          (entry, pe_header(data), (machine, magic, subsystem)))
                    if program == "velkar.exe":
                        check(file_version(data) == resource_version(version),
                              "%s: version resource %s, expected %s" %
                              (entry, file_version(data), resource_version(version)))
                        text = ("V" + version).encode("utf-16-le")
                        check(text in data, "%s: no version text V%s" % (entry, version))
            if "README.txt" in entries:
                readme = archive.read("README.txt")
                check(readme.replace(b"\r\n", b"").find(b"\n") < 0, "README.txt: a line without CR")
                check(version.encode() in readme, "README.txt does not name version %s" % version)
    return report()


def report():
    for text in failures:
        print("FAIL:", text)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
