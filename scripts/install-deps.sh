#!/usr/bin/env bash
# Installs from Debian's packages whatever the build, the program and the tests
# need and the machine lacks; does nothing when everything is there.
set -euo pipefail

PACKAGES=(cmake ninja-build g++ lld pkg-config qt6-base-dev googletest libgtest-dev libgmock-dev
          libbenchmark-dev fonts-liberation2 fontconfig locales
          libsqlite3-dev sqlite3 libsodium-dev
          libqt6sql6-odbc unixodbc tdsodbc libsqliteodbc
          libxlsxwriter-dev python3 python3-openpyxl python3-xlrd
          qt6-translations-l10n
          xvfb xauth openbox xdotool x11-utils)
# qt6-translations-l10n: the toolkit's Spanish buttons and dialogs.
# xvfb, openbox, xdotool, x11-utils: the tests that need a real window manager
# (stacking, the close box, titles as the desktop shows them).

SUDO=""
[[ $(id -u) -ne 0 ]] && SUDO="sudo"

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The tests also run under a Spanish system locale: the program must not depend on it.
if ! locale -a 2>/dev/null | grep -qi '^es_ES\.utf-\?8$'; then
  $SUDO sed -i 's/^# *\(es_ES\.UTF-8 UTF-8\)/\1/' /etc/locale.gen
  grep -q '^es_ES\.UTF-8 UTF-8' /etc/locale.gen || echo 'es_ES.UTF-8 UTF-8' | $SUDO tee -a /etc/locale.gen >/dev/null
  $SUDO locale-gen >/dev/null
fi
