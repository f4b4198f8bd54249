#!/usr/bin/env bash
# Installs the system packages the build needs, only those that are missing.
# With "runtime", also what the running program shows best with (the emoji
# some menu entries carry).
set -euo pipefail

# libsqlite3-dev: the library looks at its file through SQLite's own handle,
# the system SQLite Qt's driver uses. sqlite3: the tests' other program.
packages=(
    cmake ninja-build g++ pkg-config
    qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite libgl-dev libsqlite3-dev
    libbenchmark-dev sqlite3
)
if [ "${1:-}" = "runtime" ]; then
    packages+=(fonts-noto-color-emoji)
fi

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

echo "Installing: ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
    sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
