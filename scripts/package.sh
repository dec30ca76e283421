#!/usr/bin/env bash
# Builds the Debian package: a Release build of the programs in build-package/
# (with Debian's flags), then `cpack -G DEB`. Prints the package's
# path. Needs dpkg-dev for dpkg-shlibdeps, besides what scripts/packages.txt
# lists. Then: sudo dpkg -i build-package/zorvik-pelrin_*.deb
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
out=$root/build-package
jobs=$(nproc)

# shellcheck source=scripts/generator.sh
source "$root/scripts/generator.sh"
zp_generator "$out"
# Debian's compiler and linker flags, with every hardening feature.
flags() { DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get "$1"; }
# Warnings do not stop a package build: another compiler's new warning is no
# fault of the package.
cmake -S "$root" -B "$out" "${zp_generator_args[@]}" -DCMAKE_BUILD_TYPE=Release \
  -DZP_BUILD_TESTS=OFF -DZP_BUILD_BENCH=OFF -DZP_WARNINGS_AS_ERRORS=OFF \
  -DCMAKE_CXX_FLAGS="$(flags CPPFLAGS) $(flags CXXFLAGS)" -DCMAKE_EXE_LINKER_FLAGS="$(flags LDFLAGS)"
cmake --build "$out" -j"$jobs"
rm -f "$out"/zorvik-pelrin_*.deb
(cd "$out" && cpack -G DEB >&2)
ls "$out"/zorvik-pelrin_*.deb
