#!/usr/bin/env bash
# Installs the Debian 12 packages the project builds, runs and tests with,
# when any of them is missing. Needs root (or sudo).
set -euo pipefail

packages=(
    cmake g++ make pkg-config git
    qt6-base-dev libgl-dev
    libsqlcipher-dev libsodium-dev libxlsxwriter-dev libzip-dev
    libmariadb-dev mariadb-server openssl libsmbclient-dev samba
    libgtest-dev
    qt6-translations-l10n fonts-nanum fonts-noto-cjk xvfb xauth
    # what the tests start or load:
    # dbus-daemon, pdftotext, unzip, the CUPS client library Qt's print support loads
    dbus-daemon poppler-utils unzip libcups2
    libreoffice-calc-nogui fonts-crosextra-carlito # opens exported workbooks as a user would, in the tests
    python3-openpyxl # reads exported workbooks back in the tests
    openbox xdotool x11-utils # the desktop tests: a window manager and keys through the X server
)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
echo "Installing: ${missing[*]}"
"${sudo_cmd[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
