#!/usr/bin/env bash
# The running program's network search against printers in a second network namespace.
# Runs only when started inside a namespace with only loopback (scripts/in-netns), and then
# makes its own: a veth pair to a peer namespace where the responder answers as two printers,
# and a host name that resolves to this side's address, as a PC's name does on a real network
# (the program searches from the addresses its host name resolves to). Wine's sockets live in
# the wineserver, which wine-run restarts inside this namespace.
# usage: search_netns_test.sh WINE_RUN DRIVER_EXE RESPONDER
set -euo pipefail
wine_run=$1
driver=$2
responder=$3
skip=77

if [ -z "${VELKAR_SEARCH_INSIDE:-}" ]; then
  if ip -o link show | awk -F': ' '{print $2}' | grep -qv '^lo$'; then
    echo "not inside a network namespace with only loopback; run through scripts/in-netns"
    exit $skip
  fi
  if [ "$(id -u)" -ne 0 ]; then
    echo "making network namespaces needs root"
    exit $skip
  fi
  VELKAR_SEARCH_INSIDE=1 exec unshare -n -m -u -- "$0" "$@"
fi

ip link set lo up
peer=velkar-drive-search-$$
work=$(mktemp -d)
responder_pid=
cleanup() {
  [ -n "$responder_pid" ] && kill "$responder_pid" 2>/dev/null
  ip netns del "$peer" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

ip netns add "$peer"
ip link add v0 type veth peer name v1 netns "$peer"
ip addr add 10.200.0.1/24 dev v0
ip link set v0 up
ip -n "$peer" addr add 10.200.0.2/24 dev v1
ip -n "$peer" addr add 10.200.0.3/24 dev v1
ip -n "$peer" link set v1 up
ip -n "$peer" link set lo up

hostname velkar-search-pc
printf '127.0.0.1 localhost\n10.200.0.1 velkar-search-pc\n' >"$work/hosts"
mount --bind "$work/hosts" /etc/hosts

ip netns exec "$peer" "$responder" "$work/requests" "$work/ready" \
  10.200.0.2=name:RECEIPT-1 10.200.0.3=name: &
responder_pid=$!
for _ in $(seq 100); do [ -e "$work/ready" ] && break; sleep 0.05; done
[ -e "$work/ready" ] || { echo "the responder did not start"; exit 1; }

VELKAR_SEARCH_NETWORK=1 "$wine_run" "$driver" --gtest_filter='Search.*'

# Two searches (at start and the button), each one request from this side's address.
requests=$(cut -d' ' -f1,2 "$work/requests" | tr '\n' ';')
if [ "$requests" != "10.200.0.1 65520;10.200.0.1 65520;" ]; then
  echo "requests seen by the responder: $requests"
  exit 1
fi
