#!/usr/bin/env bash
# Usage: second_instance.sh ACCOUNTING LWDB — the first instance logs in as the demo
# user with two arguments; a second one started with one URL hands it over and ends
# with code 0, showing nothing; the first records "activate" and opens the decoded URL.
set -u
prog=$1
lwdb=$2
. "$(dirname "$0")/sandbox.sh"
first=
cleanup() { [ -n "$first" ] && kill "$first" 2>/dev/null; wait 2>/dev/null; rm -rf "$tmp"; }
trap cleanup EXIT
export QT_LOGGING_RULES="lw.ipc.info=true;lw.shell.info=true"
password=demo-test-pw
LEDGERWICK_DEMO_PASSWORD=$password "$lwdb" -S local -d Ledgerwick -U admin create --demo >/dev/null || exit 1
"$lwdb" -S local -d Ledgerwick -U admin register --program-dir "$(dirname "$prog")" || exit 1

"$prog" admin "$password" >"$tmp/first.out" 2>"$tmp/first.err" </dev/null &
first=$!
socket() { compgen -G "$XDG_RUNTIME_DIR/Ledgerwick.$first.*" >/dev/null; }
for _ in $(seq 1 120); do
  socket && break
  if ! kill -0 "$first" 2>/dev/null; then echo "the first instance ended:"; cat "$tmp/first.err"; exit 1; fi
  sleep 0.5
done
socket || { echo "no main window socket:"; cat "$tmp/first.err"; exit 1; }
if tr '\0' '\n' </proc/"$first"/cmdline | grep -q "$password"; then
  echo "the password is still in the first instance's arguments"; exit 1
fi

timeout 30 "$prog" "acc://Reports/Sales Summary" >"$tmp/second.out" 2>"$tmp/second.err" </dev/null
code=$?
[ "$code" -eq 0 ] || { echo "the second instance ended with $code:"; cat "$tmp/second.err"; exit 1; }
if [ -s "$tmp/second.out" ] || grep -qv "^lw\." "$tmp/second.err"; then
  echo "the second instance showed something:"; cat "$tmp/second.out" "$tmp/second.err"; exit 1
fi
sleep 1
grep -q 'command name="activate"' "$tmp/first.err" || { echo "no activate:"; cat "$tmp/first.err"; exit 1; }
grep -q "open page acc://Reports/Sales Summary" "$tmp/first.err" || { echo "no page:"; cat "$tmp/first.err"; exit 1; }
grep -q "x-scheme-handler/acc" "$XDG_DATA_HOME/applications/ledgerwick-acc.desktop" || { echo "no acc entry"; exit 1; }
echo "handed over"
