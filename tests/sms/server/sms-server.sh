#!/usr/bin/env bash
# A throwaway SMS service database server on 127.0.0.1, for the tests and for
# trying the program by hand:
#   sms-server.sh start DIR   data folder DIR/data, a free port; writes DIR/server.env
#                             and prints the port and the demo SMS account
#   sms-server.sh stop DIR    stops the server started in DIR and removes its data
#                             and every file that holds a password
# server.env holds SMS_TEST_PORT, SMS_TEST_SOCKET (root's socket),
# SMS_TEST_PASSWORD (the password of the account sms_enduser), SMS_TEST_CA (the
# authority of the server's TLS certificate), SMS_TEST_OTHER_CA (one that
# did not sign it) and SMS_DEMO_ID / SMS_DEMO_PASSWORD (an SMS account to log
# in with by hand: 1,000 messages left, bought by one charge).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cmd=${1:?start or stop}
dir=${2:?server folder}
mkdir -p "$dir"
dir=$(cd "$dir" && pwd)

server_pid() {
    [ -s "$dir/mariadbd.pid" ] && cat "$dir/mariadbd.pid"
}

stop_server() {
    local pid
    pid=$(server_pid) || return 0
    if kill "$pid" 2>/dev/null; then
        for _ in $(seq 300); do
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.1
        done
        kill -0 "$pid" 2>/dev/null && kill -9 "$pid" 2>/dev/null || true
    fi
    rm -f "$dir/mariadbd.pid"
}

port_in_use() {
    (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null
}

# The socket path must stay short (sun_path holds 108 bytes).
socket_path() {
    local s="$dir/s.sock"
    if [ ${#s} -gt 100 ]; then
        mkdir -p "${TMPDIR:-/tmp}"
        s=$(mktemp -u "${TMPDIR:-/tmp}/orvane-sms-XXXXXX.sock")
    fi
    echo "$s"
}

# A certificate authority of its own and a server certificate for 127.0.0.1.
make_certificates() {
    local t="$dir/tls"
    rm -rf "$t"
    mkdir -p "$t"
    for ca in ca other-ca; do
        openssl req -x509 -newkey rsa:2048 -nodes -days 3 -subj "/CN=orvane test $ca" \
            -keyout "$t/$ca.key" -out "$t/$ca.pem" 2>/dev/null
    done
    openssl req -newkey rsa:2048 -nodes -subj "/CN=127.0.0.1" -keyout "$t/server.key" -out "$t/server.csr" 2>/dev/null
    echo "subjectAltName=IP:127.0.0.1,DNS:localhost" >"$t/ext"
    openssl x509 -req -in "$t/server.csr" -CA "$t/ca.pem" -CAkey "$t/ca.key" -CAcreateserial -days 3 \
        -extfile "$t/ext" -out "$t/server.pem" 2>/dev/null
}

start_server() {
    stop_server
    rm -rf "$dir/data" "$dir/tmp" "$dir/server.env" "$dir/error.log"
    make_certificates
    command -v mariadbd >/dev/null || PATH=$PATH:/usr/sbin
    local user
    user=$(id -un)
    # Temporary tables go to a folder of this server's own: in the /tmp that
    # every other server and test program shares, the setup has failed now
    # and then ("Could not remove temporary table '/tmp/#sql-temptable-...'").
    mkdir -p "$dir/tmp"
    mariadb-install-db --no-defaults --datadir="$dir/data" --tmpdir="$dir/tmp" --user="$user" \
        --auth-root-authentication-method=normal --skip-test-db >"$dir/install.log" 2>&1 ||
        { echo "mariadb-install-db failed:" >&2; head -n 5 "$dir/install.log" >&2; exit 1; }
    local socket port pid
    socket=$(socket_path)
    for _ in $(seq 20); do
        port=$((20000 + RANDOM % 40000))
        port_in_use "$port" && continue
        rm -f "$socket"
        mariadbd --no-defaults --datadir="$dir/data" --tmpdir="$dir/tmp" --socket="$socket" --port="$port" \
            --bind-address=127.0.0.1 --user="$user" --pid-file="$dir/mariadbd.pid" \
            --log-error="$dir/error.log" --skip-name-resolve --skip-log-bin \
            --innodb-buffer-pool-size=32M --innodb-log-file-size=16M \
            --innodb-flush-log-at-trx-commit=2 --max-connections=60 \
            --character-set-server=utf8mb4 --ssl-ca="$dir/tls/ca.pem" --ssl-cert="$dir/tls/server.pem" \
            --ssl-key="$dir/tls/server.key" >/dev/null 2>&1 &
        pid=$!
        for _ in $(seq 300); do
            if ! kill -0 "$pid" 2>/dev/null; then pid=; break; fi
            mariadb-admin --no-defaults --socket="$socket" -uroot ping >/dev/null 2>&1 && break
            sleep 0.1
        done
        [ -n "$pid" ] && break
        grep -q "already in use" "$dir/error.log" 2>/dev/null || { cat "$dir/error.log" >&2; exit 1; }
    done
    [ -n "${pid:-}" ] || { echo "no free port for the SMS test server" >&2; exit 1; }
    echo "$pid" >"$dir/mariadbd.pid"

    local password demo_password
    password=$(LC_ALL=C tr -dc 'a-z0-9' </dev/urandom | head -c 11 || true)
    demo_password=$(LC_ALL=C tr -dc 'a-z0-9' </dev/urandom | head -c 8 || true)
    mariadb --no-defaults --socket="$socket" -uroot <"$here/sms_sk.sql"
    { echo "SET @enduser_password = '$password';"; cat "$here/enduser.sql"; } |
        mariadb --no-defaults --socket="$socket" -uroot
    # The demo account: its count agrees with the balance rule (carried over 0 + charged 1,000 - sent 0).
    mariadb --no-defaults --socket="$socket" -uroot sms_sk <<SQL
INSERT INTO smsuser (userid, userpw, restcnt, iwolcnt) VALUES ('demo', '$demo_password', 1000, 0);
INSERT INTO smsfill (userid, regtime, regtype, casecnt, bigo) VALUES ('demo', NOW()+0, '0', 1000, '');
SQL
    umask 077
    cat >"$dir/server.env" <<ENV
SMS_TEST_PORT=$port
SMS_TEST_SOCKET=$socket
SMS_TEST_PASSWORD=$password
SMS_TEST_CA=$dir/tls/ca.pem
SMS_TEST_OTHER_CA=$dir/tls/other-ca.pem
SMS_DEMO_ID=demo
SMS_DEMO_PASSWORD=$demo_password
ENV
    echo "SMS test server on 127.0.0.1:$port (pid $pid, folder $dir)"
    echo "  Setup.ini [SMS]: Host=127.0.0.1, Port=$port, Password=SMS_TEST_PASSWORD of $dir/server.env"
    echo "  demo SMS account: id demo, password $demo_password (1000 messages left)"
}

case "$cmd" in
start) start_server ;;
stop)
    stop_server
    rm -rf "$dir/data" "$dir/tmp" "$dir/tls"
    rm -f "$dir/server.env" # the passwords
    ;;
*)
    echo "usage: $0 start|stop DIR" >&2
    exit 2
    ;;
esac
