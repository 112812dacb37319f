#!/usr/bin/env bash
# Installs the Debian packages the build needs, or names them when not run as root.
set -euo pipefail
packages=(cmake ninja-build g++ pkg-config nlohmann-json3-dev rapidjson-dev libsqlite3-dev libgtest-dev libgmock-dev
          libbenchmark-dev libicu-dev libpng-dev libcli11-dev libbullet-dev libssl-dev ccache)
missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi
if [ "$(id -u)" -eq 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
else
  echo "Missing packages: ${missing[*]}" >&2
  echo "Install them with: sudo apt-get install ${missing[*]}" >&2
  exit 1
fi
