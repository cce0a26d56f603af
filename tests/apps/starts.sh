#!/usr/bin/env bash
# Usage: starts.sh PROGRAM — it must still run after 3 s with nothing on stderr.
set -u
prog=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export LEDGERWICK_CONFIG_DIR=$tmp/config XDG_CONFIG_HOME=$tmp/xdg-config XDG_DATA_HOME=$tmp/xdg-data
export XDG_RUNTIME_DIR=$tmp/runtime QT_QPA_PLATFORM=offscreen
mkdir -p "$LEDGERWICK_CONFIG_DIR" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
"$prog" >"$tmp/out" 2>"$tmp/err" </dev/null &
pid=$!
sleep 3
if ! kill -0 "$pid" 2>/dev/null; then
  wait "$pid"; echo "$prog ended early with code $?"; cat "$tmp/err"; exit 1
fi
kill -TERM "$pid"; wait "$pid" 2>/dev/null
if [ -s "$tmp/err" ]; then
  echo "$prog wrote to stderr:"; cat "$tmp/err"; exit 1
fi
echo "$prog ran for 3 s quietly"
