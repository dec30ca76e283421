#!/usr/bin/env bash
# Runs a validator (the command line given) and fails on its errors and its
# warnings; status 77, a skipped test, when the validator is not installed.
set -uo pipefail
command -v "$1" >/dev/null || {
  echo "$1 is not installed (scripts/packages.txt)"
  exit 77
}
output=$("$@" 2>&1)
status=$?
echo "$output"
((status == 0)) || exit 1
! grep -qiE '(^|[^a-z])(error|warning)' <<<"$output"
