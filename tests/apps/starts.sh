#!/usr/bin/env bash
# Usage: starts.sh PROGRAM — it must still run after 3 s with nothing on stderr.
set -u
prog=$1
. "$(dirname "$0")/sandbox.sh"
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
