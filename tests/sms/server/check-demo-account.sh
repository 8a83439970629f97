#!/usr/bin/env bash
# Checks what sms-server.sh offers for trying the program by hand: `start`
# prints the port and a demo SMS account that can log in (as the program does,
# over TCP as sms_enduser) with 1,000 messages left and one charge; `stop`
# leaves no file holding a password.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
dir=$(mktemp -d "${TMPDIR:-/tmp}/orvane-sms-demo-XXXXXX")
trap '"$here/sms-server.sh" stop "$dir" >/dev/null 2>&1 || true; rm -rf "$dir"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

out=$("$here/sms-server.sh" start "$dir")
echo "$out"
port=$(sed -n 's/^SMS_TEST_PORT=//p' "$dir/server.env")
enduser=$(sed -n 's/^SMS_TEST_PASSWORD=//p' "$dir/server.env")
demo=$(sed -n 's/^SMS_DEMO_PASSWORD=//p' "$dir/server.env")
[ -n "$demo" ] || fail "no demo password in server.env"
grep -q "127.0.0.1:$port" <<<"$out" || fail "the port is not printed"
grep -q "demo SMS account: id demo, password $demo" <<<"$out" || fail "the demo account is not printed"

command -v mariadb >/dev/null || PATH=$PATH:/usr/sbin
row=$(mariadb --no-defaults -h 127.0.0.1 -P "$port" -u sms_enduser "-p$enduser" sms_sk -N -e \
    "SELECT restcnt, (SELECT COUNT(*) FROM smsfill WHERE userid = 'demo' AND casecnt = restcnt) FROM smsuser
     WHERE userid = 'demo' AND userpw = '$demo'")
[ "$row" = "$(printf '1000\t1')" ] || fail "the demo account cannot log in as expected: '$row'"

"$here/sms-server.sh" stop "$dir"
if grep -rqs -e "$demo" -e "$enduser" "$dir"; then
    fail "a file still holds a password: $(grep -rls -e "$demo" -e "$enduser" "$dir")"
fi
echo "demo account checked"
