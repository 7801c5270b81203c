# The two commands a newcomer needs:
#   make run   — prints the bundled sample receipt through the filter chain (80 mm PPD)
#                and writes the printer bytes plus a preview of what will print into out/
#   make test  — installs what is missing, builds natively (ASan/UBSan) and for Windows,
#                and runs every test (native and under Wine) inside a private network namespace,
#                then each fuzz target for a quarter of a minute (the long runs are make fuzz)
.PHONY: run test test-stages package-and-fuzz test-native test-windows windows-build windows-tests test-package \
  package-build package-tests test-fuzz fuzz fuzz-build fuzz-runs velkar release package bench \
  install clean

# Builds use every core; tests run as many at a time as their own lines say.
JOBS ?= $(shell nproc)
# Most native tests wait on cupsd, ptys, listeners and timeouts rather than compute: four at a
# time keep two cores busy.
NATIVE_TEST_JOBS ?= 4
# Seconds each fuzz target runs for under `make fuzz` (make fuzz FUZZ_SECONDS=3600).
FUZZ_SECONDS ?= 300

# The sample needs the filter, the PPDs and the decoder, nothing else.
run:
	scripts/install-deps
	cmake --preset release >/dev/null
	cmake --build --preset release -j $(JOBS) --target zolvern zolvern_ppds zolvern-decode
	scripts/run-sample build/release out
	@echo "velkar.exe, the Windows configuration program: make velkar (see README)"

# Every stage's wall time is printed at the end (build/stage-times), whether the run passed or not.
test:
	@rm -f build/stage-times
	@$(MAKE) --no-print-directory test-stages; rc=$$?; \
	  echo "make test, wall time per stage:"; cat build/stage-times; exit $$rc

# The Windows tests leave cores idle while Wine starts and draws, so the package and fuzz
# stages run beside them, one after the other, on the cores they leave (each stage's
# output is shown whole when it ends). The package tests, which mostly wait on a private cupsd,
# run beside the fuzz runs, which last as many seconds whatever else runs. A failure anywhere
# stops the run.
test-stages:
	$(MAKE) --no-print-directory test-native
	$(MAKE) --no-print-directory windows-build
	$(MAKE) --no-print-directory -j 2 -Orecurse windows-tests package-and-fuzz

package-and-fuzz:
	$(MAKE) --no-print-directory package-build
	$(MAKE) --no-print-directory fuzz-build
	$(MAKE) --no-print-directory -j 2 -Orecurse package-tests fuzz-runs FUZZ_SECONDS=$(TEST_FUZZ_SECONDS)

# Seconds each fuzz target runs for inside make test; make fuzz runs them for FUZZ_SECONDS.
TEST_FUZZ_SECONDS ?= 15

test-native:
	scripts/stage "packages (apt)" scripts/install-deps --windows --package --fuzz
	cmake --preset asan
	scripts/stage "native build (asan)" cmake --build --preset asan -j $(JOBS)
	scripts/stage "native tests" scripts/in-netns ctest --preset asan -j $(NATIVE_TEST_JOBS) --timeout 600

test-windows: windows-build
	$(MAKE) --no-print-directory windows-tests

windows-build:
	scripts/install-deps --windows
	cmake --preset mingw
	scripts/stage "Windows build (mingw)" cmake --build --preset mingw -j $(JOBS)
	cmake --preset mingw32
	scripts/stage "Windows 32-bit build (mingw32)" cmake --build --preset mingw32 -j $(JOBS)
	scripts/check-imports build/mingw32/velkar/app/velkar.exe build/mingw32/velkar/cli/velkar-cli.exe

# Two at a time: tests/wine/wine-run gives each its own prefix, display and COM1.
windows-tests:
	scripts/stage "Windows tests (Wine)" scripts/in-netns ctest --preset mingw -j 2 --timeout 600; \
	  rc=$$?; tests/wine/wine-run --stop; exit $$rc

# The .deb packages as shipped: the hardened package build, checked by hardening-check and lintian.
test-package: package-build
	$(MAKE) --no-print-directory package-tests

package-build:
	scripts/install-deps --package
	cmake --preset package >/dev/null
	scripts/stage "package build" cmake --build --preset package -j $(JOBS)

package-tests:
	scripts/stage "package tests" scripts/in-netns ctest --preset package --timeout 900

test-fuzz:
	$(MAKE) --no-print-directory fuzz FUZZ_SECONDS=$(TEST_FUZZ_SECONDS)

# The libFuzzer targets (clang, ASan + UBSan, build/fuzz), each for FUZZ_SECONDS, two at a
# time. The corpora grow in build/fuzz/fuzz/work/<target>/corpus from run to run; a finding
# fails the run and leaves its input in .../artifacts/ with the command that replays it.
fuzz: fuzz-build
	$(MAKE) --no-print-directory fuzz-runs

fuzz-build:
	scripts/install-deps --fuzz
	cmake --preset fuzz >/dev/null
	scripts/stage "fuzz build" cmake --build --preset fuzz -j $(JOBS)

fuzz-runs:
	scripts/stage "fuzz runs ($(FUZZ_SECONDS) s each)" env FUZZ_SECONDS=$(FUZZ_SECONDS) ctest --preset fuzz -j $(JOBS) --timeout $$(($(FUZZ_SECONDS) + 300)); \
	  rc=$$?; cat build/fuzz/fuzz/work/*/summary; exit $$rc

# velkar.exe and velkar-cli.exe for 64-bit and 32-bit Windows.
velkar:
	scripts/install-deps --windows
	cmake --preset mingw >/dev/null
	cmake --build --preset mingw -j $(JOBS) --target velkar velkar-cli
	cmake --preset mingw32 >/dev/null
	cmake --build --preset mingw32 -j $(JOBS)
	@echo "64-bit: build/mingw/velkar/app/velkar.exe   32-bit: build/mingw32/velkar/app/velkar.exe"
	@echo "Under Wine (searches the network at start, so in a namespace with loopback only):"
	@echo "  scripts/in-netns tests/wine/wine-run build/mingw/velkar/app/velkar.exe"

# The download for technicians: build/mingw/velkar-<version>-windows.zip with both builds of
# velkar.exe and velkar-cli.exe (x64/, x86/), README.txt and the licence.
release: velkar
	cd build/mingw && cpack

# Debian packages in build/package: zolvern (the filter, its PPDs, zolvern-decode) and
# velkar-cli, built with dpkg-buildflags' hardening and checked by lintian (info tags too).
# The packager sets the Maintainer in one place: cmake --preset package -DCPACK_PACKAGE_CONTACT=...
package:
	scripts/install-deps --package
	cmake --preset package >/dev/null
	cmake --build --preset package -j $(JOBS)
	rm -f build/package/*.deb
	cd build/package && cpack
	lintian --allow-root --info --fail-on error,warning build/package/*.deb

bench:
	scripts/install-deps
	cmake --preset release >/dev/null
	cmake --build --preset release -j $(JOBS)
	bench/run build/release

install:
	scripts/install-deps
	cmake --preset release >/dev/null
	cmake --build --preset release -j $(JOBS)
	cmake --install build/release

clean:
	rm -rf build out
