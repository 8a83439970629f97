#!/usr/bin/env bash
# Lays out a program folder next to the built programs: the folders the
# programs expect, the installation settings and, when none exists yet, a
# fresh local database from the shipped schema.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
prog=$build/Parlen
mkdir -p "$prog/DBS" "$prog/Image" "$prog/FormIni"
# Setup.ini holds the database password: owner only.
[ -f "$prog/Setup.ini" ] || install -m 600 "$root/install/Setup.ini" "$prog/Setup.ini"
"$prog/orvane-setup" "$prog"
