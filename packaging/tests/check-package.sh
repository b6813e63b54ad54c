#!/usr/bin/env bash
# The Debian package of a build: cpack makes it, it holds exactly the installed files, its
# dependencies come from dpkg-shlibdeps, lintian finds no error or warning in it, and its desktop
# entry and AppStream metadata pass their validators. The package stays in OUT_DIR for the
# capability check.
# Usage: packaging/tests/check-package.sh BUILD_DIR OUT_DIR INSTALLED_FILES VERSION
set -euo pipefail
build="$(cd "$1" && pwd)"
out="$2"
expected="$3"
version="$4"
fail() { echo "check-package: $*" >&2; exit 1; }

rm -rf "$out"
mkdir -p "$out"
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$out" > "$out/cpack.log" 2>&1 ||
  { cat "$out/cpack.log" >&2; fail "cpack failed"; }
debs=("$out"/vtxmgr_"$version"_*.deb)
[ -f "${debs[0]}" ] && ((${#debs[@]} == 1)) || fail "no single vtxmgr_${version}_*.deb in $out"
deb="${debs[0]}"

# The package is the install under /usr: the same files, nothing more (no test program).
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $6 }' | sed 's|^\./usr/||' | sort > "$out/files"
sort "$expected" | diff -u - "$out/files" || fail "the package's files differ from $expected"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = vtxmgr ] || fail "package name $(field Package)"
[ "$(field Version)" = "$version" ] || fail "package version $(field Version), project $version"
depends="$(field Depends)"
for dependency in libc6 libqt6widgets6 libqt6network6 libcap2-bin; do
  grep -qE "(^|, )$dependency( |,|$)" <<< "$depends" || fail "Depends lacks $dependency: $depends"
done

contents="$out/contents"
dpkg-deb -x "$deb" "$contents"
changelog_version="$(zcat "$contents/usr/share/doc/vtxmgr/changelog.gz" | head -1 |
  sed -n 's/^vtxmgr (\([^)]*\)).*/\1/p')"
[ "$changelog_version" = "$version" ] || fail "the changelog's newest entry is $changelog_version"
metainfo="$(find "$contents/usr/share/metainfo" -name '*.metainfo.xml')"
release="$(grep -o '<release version="[^"]*"' "$metainfo" | head -1 | cut -d'"' -f2)"
[ "$release" = "$version" ] || fail "the metainfo's newest release is $release"

desktop-file-validate "$contents"/usr/share/applications/*.desktop ||
  fail "desktop-file-validate refuses the desktop entry"
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli refuses the metainfo"

# Info tags are shown too, so that the log tells what lintian noticed.
lintian --display-info --pedantic --fail-on error,warning "$deb" ||
  fail "lintian reports errors or warnings"
echo "check-package: $(basename "$deb") built and checked"
