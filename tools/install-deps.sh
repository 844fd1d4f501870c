#!/usr/bin/env bash
# Installs the Debian 12 packages the build, the tests and the benches need
# (ledger: the comparison of bench/books --vs-ledger; poppler-utils: tests
# read printed PDF files back; xvfb, x11-utils: the start test sees korvo's
# windows on a display of its own). Idempotent:
# does nothing when every package is already present.
set -euo pipefail

packages=(
  cmake make g++ pkg-config
  libgtest-dev libgmock-dev
  zlib1g-dev libminizip-dev libdeflate-dev unzip
  libexpat1-dev
  qt6-base-dev libgl-dev
  qt6-multimedia-dev
  libsodium-dev
  fonts-liberation
  fonts-lohit-deva
  unixodbc-dev odbcinst libsqliteodbc
  cups-client
  libzxing-dev
  poppler-utils
  xvfb x11-utils
  ledger
)

# One query for every package (a package dpkg does not know is just missing).
declare -A have=()
while read -r name want flag state; do
  if [ "$want $flag $state" = "install ok installed" ]; then have[$name]=1; fi
done < <(dpkg-query -W -f='${Package} ${Status}\n' "${packages[@]}" 2>/dev/null || true)
missing=()
for p in "${packages[@]}"; do
  if [ -z "${have[$p]:-}" ]; then missing+=("$p"); fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

# As root apt-get runs directly; any other user goes through sudo (which asks
# for the user's password when its rules want one).
as_root=()
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null 2>&1; then
    echo "install-deps: missing packages (${missing[*]}); run as root, or install sudo and give this user its rights" >&2
    exit 1
  fi
  as_root=(sudo)
fi

"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
