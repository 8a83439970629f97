#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test through
# ctest (GUI tests on the offscreen platform); then builds everything again
# with AddressSanitizer and UndefinedBehaviorSanitizer in a folder of its own
# (build-asan) and runs every test there as well. Ends with the skipped tests
# of both runs and their reasons (each test program adds them to
# skipped-tests.txt of its build folder); with CI=true a test that would skip
# for want of something this script installs fails instead.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
status=0
(cd "${BUILD_DIR:-$root/build}" && rm -f skipped-tests.txt && ORVANE_SKIP_LOG=$PWD/skipped-tests.txt QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)" "$@") || status=$?

sanitize_dir=${SANITIZE_BUILD_DIR:-$root/build-asan}
cmake -S "$root" -B "$sanitize_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVANE_SANITIZE=ON >/dev/null
cmake --build "$sanitize_dir" -j"$(nproc)"
(cd "$sanitize_dir" && rm -f skipped-tests.txt && ORVANE_SKIP_LOG=$PWD/skipped-tests.txt QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)" "$@") || status=$?
for dir in "${BUILD_DIR:-$root/build}" "$sanitize_dir"; do
    echo "Skipped tests in $dir:"
    sort "$dir/skipped-tests.txt" 2>/dev/null | sed 's/^/  /' | grep . || echo "  none"
done
exit "$status"
