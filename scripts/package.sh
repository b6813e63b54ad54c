#!/usr/bin/env bash
# Builds the Debian package that users install: a release build with clang and Debian's
# hardening flags in build/package, then cpack. Install it with
#   sudo apt install ./build/package/vtxmgr_*.deb
# Arguments go to cmake at configure time (e.g. -DCMAKE_CXX_COMPILER_LAUNCHER=ccache).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
build=build/package
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
CFLAGS="$(dpkg-buildflags --get CFLAGS) $(dpkg-buildflags --get CPPFLAGS)" \
CXXFLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)" \
LDFLAGS="$(dpkg-buildflags --get LDFLAGS)" \
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DVTX_BENCH=OFF "$@" >/dev/null
cmake --build "$build" -j "$(nproc)" --target vtx_installed_files
(cd "$build" && cpack -G DEB)
