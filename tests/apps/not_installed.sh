#!/usr/bin/env bash
# Usage: not_installed.sh ACCOUNTING — without the installation key the program ends at
# once with the message and a failure code, and writes no log-in values.
set -u
prog=$1
. "$(dirname "$0")/sandbox.sh"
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
