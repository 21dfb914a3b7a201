#!/bin/bash
# Checks a built Debian package of Korvane: the files a desktop install needs are in it, and it declares the
# libraries the programs run with. Usage: tools/check_package.sh korvane_VERSION_ARCH.deb
set -u
deb=${1:?usage: check_package.sh PACKAGE.deb}
failures=0
fail() { echo "check_package: $*" >&2; failures=$((failures + 1)); }

contents=$(dpkg-deb --contents "$deb") || { echo "check_package: cannot read $deb" >&2; exit 1; }
for path in ./usr/bin/korvane ./usr/bin/korvane-cli ./usr/share/applications/korvane.desktop \
            ./usr/share/icons/hicolor/scalable/apps/korvane.svg ./usr/share/mime/packages/korvane.xml; do
  grep -q " $path\$" <<<"$contents" || fail "missing $path"
done
# Nothing of the build's own: no tests, benchmarks, static libraries or headers.
unexpected=$(awk '{print $NF}' <<<"$contents" | grep -v -E '^\./(usr/?|usr/bin/?|usr/share/?|usr/share/(applications|icons|icons/hicolor|icons/hicolor/scalable|icons/hicolor/scalable/apps|mime|mime/packages|doc|doc/korvane)/?)$' \
  | grep -v -E '^\./usr/bin/korvane(-cli)?$|/korvane\.(desktop|svg|xml)$|^\./usr/share/doc/korvane/')
[ -z "$unexpected" ] || fail "unexpected files: $unexpected"

[ "$(dpkg-deb --field "$deb" Package)" = korvane ] || fail "package name is not korvane"
depends=$(dpkg-deb --field "$deb" Depends)
for library in libc6 libstdc++6; do
  grep -q "$library" <<<"$depends" || fail "Depends lacks $library: $depends"
done
if grep -q libqt6 <<<"$depends"; then
  for library in libqt6core6 libqt6gui6 libqt6widgets6 qt6-qpa-plugins; do
    grep -q "$library" <<<"$depends" || fail "Depends lacks $library: $depends"
  done
else
  for library in libqt5core5a libqt5gui5 libqt5widgets5; do
    grep -q "$library" <<<"$depends" || fail "Depends lacks $library: $depends"
  done
fi

# The desktop entry inside the package is the one that validates.
if command -v desktop-file-validate >/dev/null; then
  work=$(mktemp -d)
  dpkg-deb --extract "$deb" "$work"
  desktop-file-validate "$work/usr/share/applications/korvane.desktop" || fail "the desktop entry does not validate"
  rm -rf "$work"
fi

if [ "$failures" -gt 0 ]; then
  echo "check_package: $deb has $failures fault(s)" >&2
  exit 1
fi
echo "check_package: $deb holds the programs, desktop entry, icon and log type; Depends: $depends"
