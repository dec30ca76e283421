#!/usr/bin/env bash
# Installs the Debian packages that are missing, then configures and builds.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

mapfile -t wanted < <(sed 's/#.*//' "$root/scripts/packages.txt" | tr -s ' \t' '\n' | grep -v '^$')
missing=()
for pkg in "${wanted[@]}"; do
  dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || missing+=("$pkg")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  as_root=()
  [ "$(id -u)" -eq 0 ] || as_root=(sudo)
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y "${missing[@]}"
fi

# shellcheck source=scripts/generator.sh
source "$root/scripts/generator.sh"
zp_generator "$root/build"
cmake -S "$root" -B "$root/build" "${zp_generator_args[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DZP_BUILD_BENCH=OFF
cmake --build "$root/build" -j"$(nproc)"
