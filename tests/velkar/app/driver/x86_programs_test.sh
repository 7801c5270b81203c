#!/usr/bin/env bash
# The 32-bit programs as a technician on a 32-bit Windows gets them, under Wine's 32-bit loader:
# the 64-bit driver starts the 32-bit velkar.exe (the only velkar.exe in a folder of their own)
# through its start-up, the port dialog's self-test, the Basic page's Set button over TCP and
# every way out; the 32-bit velkar-cli's dry runs print what the 64-bit one's print.
# usage: x86_programs_test.sh WINE_RUN DRIVER_EXE VELKAR32_EXE CLI32_EXE CLI64_EXE
set -uo pipefail
wine_run=$1 driver=$2 velkar32=$3 cli32=$4 cli64=$5
skip=77

for exe in "$velkar32" "$cli32"; do
  if [ ! -f "$exe" ]; then
    echo "$exe is missing: build the mingw32 preset first (make test does)"
    exit 1
  fi
done
if [ ! -x /usr/lib/wine/wine ]; then
  echo "Wine's 32-bit loader is missing: scripts/install-deps --windows installs wine32"
  exit 1
fi
if ! /usr/lib/wine/wine --version >/dev/null 2>&1; then
  echo "this machine's kernel runs no 32-bit programs (Wine's 32-bit loader will not start)"
  exit $skip
fi

dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cp "$driver" "$dir/velkar_driver_test.exe"
cp "$velkar32" "$dir/velkar.exe"
status=0
"$wine_run" "$dir/velkar_driver_test.exe" \
  --gtest_filter='Program.EveryWayOutEndsWithCodeZero:SettingsWindow.PagesKeepTheirValuesAndReportInTheirOwnStatusLine' \
  >"$dir/driver.out" 2>&1 || status=1
cat "$dir/driver.out"
grep -q '\[  PASSED  \] 2 tests' "$dir/driver.out" || status=1

# The dry runs of a page with a number, a choice and a press, and of the Basic page.
dry_runs=("--dry-run blackmark --mode on --search-distance 250 --test-print"
  "--dry-run basic --code-page cp866 --buzzer false")
for run in "${dry_runs[@]}"; do
  # shellcheck disable=SC2086 # each run is a command line
  "$wine_run" "$cli32" $run >"$dir/x86.txt" 2>"$dir/x86.err"
  x86=$?
  # shellcheck disable=SC2086
  "$wine_run" "$cli64" $run >"$dir/x64.txt" 2>"$dir/x64.err"
  x64=$?
  if [ $x86 -ne 0 ] || [ $x64 -ne 0 ] || [ ! -s "$dir/x64.txt" ] || ! cmp -s "$dir/x86.txt" "$dir/x64.txt"; then
    echo "velkar-cli $run: 32-bit exit $x86, 64-bit exit $x64"
    cat "$dir/x86.txt" "$dir/x86.err" "$dir/x64.txt" "$dir/x64.err"
    status=1
  else
    echo "velkar-cli $run: the same $(wc -l <"$dir/x64.txt") lines from both"
  fi
done
exit $status
