#!/usr/bin/env bash
# Downloads a 256 MB file from a private nginx on 127.0.0.1 with xingmu-download (Linux
# Release build) and with `curl -s -o`, alternately, and prints the ratio of the median wall
# times (xingmu-download / curl). Not a test: it prints a figure.
# Usage: bench/download-vs-curl/run.sh [build-dir] [runs]
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
BUILD=${1:-$ROOT/build/linux}
RUNS=${2:-7}
TOOL=$BUILD/tools/xingmu-download/xingmu-download
[ -x "$TOOL" ] || { echo "build $TOOL first (cmake --preset linux)"; exit 1; }
WORK=$(mktemp -d /tmp/xm-bench.XXXXXX)
STATE=$WORK/state; DOCROOT=$WORK/docroot; OUT=$WORK/out
mkdir -p "$STATE" "$DOCROOT" "$OUT"
touch "$STATE/lease"
cleanup() {
  rm -f "$STATE/lease"
  for _ in $(seq 100); do [ -f "$STATE/stopped" ] && break; sleep 0.1; done
  [ -n "${SERVER:-}" ] && wait "$SERVER" 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT
head -c $((256 * 1024 * 1024)) /dev/urandom > "$DOCROOT/big.bin"
python3 "$ROOT/tests/servers/serve.py" "$STATE" "$DOCROOT" /usr/sbin/nginx </dev/null >"$STATE/serve.log" 2>&1 &
SERVER=$!
for _ in $(seq 100); do [ -f "$STATE/ports" ] && break; sleep 0.1; done
PORT=$(sed -n 's/^nginx=//p' "$STATE/ports")
URL=http://127.0.0.1:$PORT/big.bin

time_it() { # prints the wall time of one command in seconds
  local start end
  start=$(date +%s.%N); "$@" >/dev/null; end=$(date +%s.%N)
  echo "$end - $start" | bc -l
}
# Removing a 256 MB file costs the file system time after rm returns: settle before each run
# so that neither side pays for the other's clean-up.
settle() { rm -f "$OUT"/*; sync; sleep 1; }
cat "$DOCROOT/big.bin" >/dev/null # warm the page cache for nginx
xm=(); cu=()
for i in $(seq "$RUNS"); do
  settle
  xm+=("$(time_it "$TOOL" "$URL" "$OUT/xm.bin")")
  cmp -s "$OUT/xm.bin" "$DOCROOT/big.bin" || { echo "xingmu-download produced a different file"; exit 1; }
  settle
  cu+=("$(time_it curl -s -o "$OUT/curl.bin" "$URL")")
done
median() { printf '%s\n' "$@" | sort -g | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
MX=$(median "${xm[@]}"); MC=$(median "${cu[@]}")
printf 'xingmu-download median %.3f s, curl median %.3f s over %d runs of 256 MB\n' "$MX" "$MC" "$RUNS"
printf 'ratio xingmu-download/curl: %.3f\n' "$(echo "$MX / $MC" | bc -l)"
