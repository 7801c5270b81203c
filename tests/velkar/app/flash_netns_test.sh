#!/usr/bin/env bash
# The Flash page's identifier under the network adapters a PC can have: each case in a network
# namespace of its own, one whose only adapter besides loopback has a known MAC address, one
# with loopback only. Runs only when started inside a namespace with only loopback
# (scripts/in-netns), as root; wine-run restarts Wine's server inside each namespace.
# usage: flash_netns_test.sh WINE_RUN TEST_EXE
set -euo pipefail
wine_run=$1
test_exe=$2
skip=77
mac=02:56:4B:46:4C:01

if [ -z "${VELKAR_FLASH_CASE:-}" ]; then
  if ip -o link show | awk -F': ' '{print $2}' | grep -qv '^lo$'; then
    echo "not inside a network namespace with only loopback; run through scripts/in-netns"
    exit $skip
  fi
  if [ "$(id -u)" -ne 0 ]; then
    echo "making network namespaces needs root"
    exit $skip
  fi
  VELKAR_FLASH_CASE=adapter unshare -n -- "$0" "$@"
  VELKAR_FLASH_CASE=none unshare -n -- "$0" "$@"
  exit 0
fi

ip link set lo up
if [ "$VELKAR_FLASH_CASE" = adapter ]; then
  # A veth pair is the link this kernel lets a namespace make. NetBIOS lists only interfaces
  # with an IPv4 address, so the addressed end is the PC's first and only adapter; its peer
  # stays down, so nothing can leave it.
  ip link add v0 address $mac type veth peer name v1
  ip addr add 10.201.0.1/24 dev v0
  ip link set v0 up
  export VELKAR_FLASH_MAC=$mac filter='FlashPageNetns.UuidCarriesTheAdapterMacAndThePressTime'
else
  export VELKAR_FLASH_MAC=none filter='FlashPageNetns.RefusedWithoutAnAdapter'
fi
out=$(mktemp)
trap 'rm -f "$out"' EXIT
status=0
"$wine_run" "$test_exe" --gtest_filter="$filter" 2>&1 | tee "$out" || status=$?
# A case that skipped itself tested nothing.
if grep -q '\[  SKIPPED \]' "$out"; then
  echo "$filter skipped"
  exit 1
fi
grep -q '\[  PASSED  \] 1 test' "$out" || exit 1
exit $status
