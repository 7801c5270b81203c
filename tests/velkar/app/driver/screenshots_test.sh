#!/usr/bin/env bash
# Screenshots of velkar.exe's windows as PNG files in OUT_DIR, made by the driver's
# Screenshots test (BMP files) and converted here.
# usage: screenshots_test.sh WINE_RUN DRIVER_EXE OUT_DIR
set -euo pipefail
wine_run=$1
driver=$2
out=$3

rm -rf "$out"
mkdir -p "$out"
VELKAR_SCREENSHOT_DIR=$out "$wine_run" "$driver" --gtest_filter='Screenshots.*'

status=0
for bmp in "$out"/*.bmp; do
  png=${bmp%.bmp}.png
  /usr/bin/convert "$bmp" "$png"
  rm "$bmp"
  # A failed capture comes out black or in a single colour.
  colours=$(/usr/bin/identify -format %k "$png")
  if [ "$colours" -lt 8 ]; then
    echo "$(basename "$png"): only $colours colours"
    status=1
  fi
done
echo "$(ls "$out"/*.png | wc -l) screenshots in $out"
exit $status
