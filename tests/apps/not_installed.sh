#!/usr/bin/env bash
# Usage: not_installed.sh ACCOUNTING — without the installation key the program ends at
# once with the message and a failure code, and writes no log-in values.
set -u
prog=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export LEDGERWICK_CONFIG_DIR=$tmp/config XDG_CONFIG_HOME=$tmp/xdg-config XDG_DATA_HOME=$tmp/xdg-data
export XDG_RUNTIME_DIR=$tmp/runtime QT_QPA_PLATFORM=offscreen
mkdir -p "$LEDGERWICK_CONFIG_DIR" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
timeout 60 "$prog" >"$tmp/out" 2>"$tmp/err" </dev/null
code=$?
if [ "$code" -eq 0 ] || [ "$code" -eq 124 ]; then
  echo "expected a failure code, got $code"; cat "$tmp/err"; exit 1
fi
if ! grep -q "Application is not properly installed. Exiting now." "$tmp/err"; then
  echo "the message is missing:"; cat "$tmp/err"; exit 1
fi
if grep -rqs "Database Name" "$LEDGERWICK_CONFIG_DIR"; then
  echo "log-in values were written"; exit 1
fi
echo "ended with code $code and the message"
