#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks that every file lands
# where the installed program, the desktop and dpkg look for it.
# Arguments: build folder, source folder, version, Debian revision, ON when
# the window is built.
set -euo pipefail
build=$(cd "$1" && pwd) source=$(cd "$2" && pwd) version=$3 revision=$4 gui=$5
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
cd "$prefix"

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# Nothing but bin/ and share/: no headers or libraries of the layers.
top=$(find . -mindepth 1 -maxdepth 1 -printf '%f\n' | sort | tr '\n' ' ')
[[ $top == "bin share " ]] || fail "the prefix holds $top instead of bin and share"

executables=(zorvik-pelrin-cli)
[[ $gui == ON ]] && executables+=(zorvik-pelrin)
for exe in "${executables[@]}"; do
  [[ -x bin/$exe ]] || fail "bin/$exe is missing or not executable"
done

# The shipped files, as the build's program folder holds them.
shipped=share/zorvik-pelrin
for file in "$source"/assets/Data/*.lng "$source"/assets/Images/*; do
  installed=$shipped/${file#"$source"/assets/}
  cmp -s "$file" "$installed" || fail "$installed is missing or differs"
done
project=$shipped/Data/Velmora.xml
if [[ -f $project ]]; then
  # The starter project's channel reads a sample shipped beside it.
  sample=$(grep -o 'file:Samples/[^]]*' "$project" | head -n 1)
  [[ -n $sample && -f $shipped/${sample#file:} ]] || fail "the starter project's sample '$sample' is not shipped"
  grep -q $'\r$' "$project" || fail "$project does not have the CR LF line ends of a project file"
else
  fail "the starter project $project is missing"
fi

if [[ $gui == ON ]]; then
  # The desktop entry's icon in every size, and its programs in bin/.
  desktop=share/applications/zorvik-pelrin.desktop
  if [[ -f $desktop ]]; then
    icon=$(sed -n 's/^Icon=//p' "$desktop")
    [[ -f share/icons/hicolor/scalable/apps/$icon.svg ]] || fail "no scalable icon '$icon'"
    for size in 16 22 24 32 48 64 128 256; do
      png=share/icons/hicolor/${size}x${size}/apps/$icon.png
      if [[ -f $png ]]; then
        # A PNG's width and height are the big-endian words at bytes 16 and 20.
        read -r width height < <(od -An -tu1 -j16 -N8 "$png" |
          awk '{print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8}')
        [[ "$width x $height" == "$size x $size" ]] || fail "$png is $width x $height"
      else
        fail "$png is missing"
      fi
    done
    for exe in $(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop" | sort -u); do
      [[ -x bin/$exe ]] || fail "the desktop entry starts '$exe', which is not installed"
    done
  else
    fail "$desktop is missing"
  fi

  # The metainfo names the desktop entry and the project's version.
  metainfo=$(ls share/metainfo/*.metainfo.xml 2>/dev/null | head -n 1)
  if [[ -n $metainfo ]]; then
    launchable=$(sed -n 's/.*<launchable type="desktop-id">\(.*\)<\/launchable>.*/\1/p' "$metainfo")
    [[ -f share/applications/$launchable ]] || fail "the metainfo launches '$launchable', which is not installed"
    grep -q "<release version=\"$version\"" "$metainfo" || fail "the metainfo's release is not $version"
  else
    fail "no metainfo in share/metainfo/"
  fi
else
  # Without the window the desktop would offer a program that is not there.
  [[ ! -e share/applications && ! -e share/metainfo && ! -e share/icons ]] ||
    fail "a build without the window installs desktop integration"
fi

# Debian's documents and the manual pages: compressed, without a time stamp.
doc=share/doc/zorvik-pelrin
[[ -f $doc/copyright ]] || fail "$doc/copyright is missing"
compressed=("$doc/changelog.Debian.gz")
for exe in "${executables[@]}"; do
  [[ -f $source/doc/$exe.1 ]] && compressed+=("share/man/man1/$exe.1.gz")
done
for file in "${compressed[@]}"; do
  if ! gzip -t "$file" 2>/dev/null; then
    fail "$file is missing or not gzip"
  elif [[ $(od -An -tu1 -j4 -N4 "$file" | tr -d ' ') != 0000 ]]; then
    fail "$file carries a time stamp"
  fi
done
first=$(gzip -dc "$doc/changelog.Debian.gz" 2>/dev/null | head -n 1)
[[ $first == "zorvik-pelrin ($version-$revision) "* ]] || fail "the changelog starts '$first'"

((failures == 0)) || exit 1
echo "installed layout complete"
