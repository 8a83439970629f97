#!/usr/bin/env bash
# Installs what is missing, builds, lays out the program folder build/Parlen
# with a fresh local database when it has none, and starts orvane.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" --target orvane Tessaly orvane-setup orvane-postdb
"$root/scripts/layout.sh"
exec "${BUILD_DIR:-$root/build}/Parlen/orvane" "$@"
