#!/usr/bin/env bash
# Makes sure the Debian packages the project builds and runs with are installed.
# As root it installs what is missing; otherwise it prints the exact command and stops.
set -euo pipefail

SP_PACKAGES=(
  g++ cmake make ninja-build pkg-config
  libsqlite3-dev nlohmann-json3-dev libfmt-dev libcli11-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libsdl2-mixer-dev libfontconfig-dev libpng-dev libnotify-dev libcairo2-dev
  desktop-file-utils appstream
  fonts-dejavu-core fonts-wqy-microhei fonts-noto-color-emoji
)

sp_missing_packages() {
  local pkg
  for pkg in "${SP_PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
      printf '%s\n' "$pkg"
    fi
  done
}

sp_ensure_packages() {
  local missing
  mapfile -t missing < <(sp_missing_packages)
  [ "${#missing[@]}" -eq 0 ] && return 0
  if [ "$(id -u)" -eq 0 ]; then
    echo "Installing missing packages: ${missing[*]}" >&2
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
  else
    echo "Missing packages. Install them with:" >&2
    echo "sudo apt-get install -y ${missing[*]}" >&2
    exit 1
  fi
}

# Configures a preset. A build folder set up by another generator (the presets used Make before
# Ninja) is configured afresh instead of failing.
sp_configure() {
  local cache="build/$1/CMakeCache.txt"
  if [ -f "$cache" ] && ! grep -q '^CMAKE_GENERATOR:INTERNAL=Ninja$' "$cache"; then
    rm -rf "$cache" "build/$1/CMakeFiles"
  fi
  cmake --preset "$1" >/dev/null
}
