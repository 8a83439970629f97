#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test through
# ctest (GUI tests on the offscreen platform); then builds everything again
# with AddressSanitizer and UndefinedBehaviorSanitizer in a folder of its own
# (build-asan) and runs every test there as well.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
status=0
(cd "${BUILD_DIR:-$root/build}" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)" "$@") || status=$?

sanitize_dir=${SANITIZE_BUILD_DIR:-$root/build-asan}
cmake -S "$root" -B "$sanitize_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVANE_SANITIZE=ON >/dev/null
cmake --build "$sanitize_dir" -j"$(nproc)"
(cd "$sanitize_dir" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)" "$@") || status=$?
exit "$status"
