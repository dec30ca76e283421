# shellcheck shell=bash
# Sourced by the scripts that configure a build folder.
#
# zp_generator DIR: sets the array zp_generator_args to the generator options
# for configuring DIR: Ninja when it is installed and DIR was never
# configured; nothing otherwise, so that a folder configured before keeps the
# generator it was made with (CMake cannot change it in place; remove the
# folder to change it).
zp_generator() {
  # shellcheck disable=SC2034  # read by the caller
  zp_generator_args=()
  if [[ ! -f $1/CMakeCache.txt ]] && command -v ninja >/dev/null 2>&1; then
    # shellcheck disable=SC2034
    zp_generator_args=(-G Ninja)
  fi
}
