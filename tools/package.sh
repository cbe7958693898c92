#!/usr/bin/env bash
# Builds the Debian package of Busy Road from a clean clone of the committed tree (what is not
# committed is not in it), then checks it: lintian (no error allowed) and the AppStream metainfo.
#
#   tools/package.sh [OUTDIR]      the .deb goes into OUTDIR (default: build/deb)
#
# The build is the `package` preset (the game alone, optimised and hardened, installed under
# /usr), made in a temporary folder that is removed afterwards; CPack lays out what
# `cmake --install` installs, strips the binary and asks dpkg-shlibdeps for the runtime
# dependencies. BUSYROAD_JOBS sets the build's parallel jobs (default 3).
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="${1:-$here/build/deb}"
jobs="${BUSYROAD_JOBS:-3}"
mkdir -p "$out"
out="$(cd "$out" && pwd)"

for tool in git cmake cpack dpkg-shlibdeps dpkg-deb lintian appstreamcli gzip; do
  command -v "$tool" >/dev/null || { echo "package: $tool is missing (tools/install-deps.sh)" >&2; exit 1; }
done

work="$(mktemp -d "${TMPDIR:-/tmp}/busyroad-package.XXXXXX")"
trap 'rm -rf "$work"' EXIT
git clone --quiet --no-hardlinks "$here" "$work/src"
echo "package: building $(git -C "$work/src" log -1 --format='%h %s' | cut -c1-72)"

cd "$work/src"
export CCACHE_BASEDIR="$work/src" CCACHE_NOHASHDIR=1
cmake --preset package >/dev/null
cmake --build --preset package -j "$jobs" >"$work/build.log" 2>&1 || { tail -n 40 "$work/build.log" >&2; exit 1; }
(cd build/package && cpack -G DEB -B "$work/cpack" >"$work/cpack.log" 2>&1) || { tail -n 40 "$work/cpack.log" >&2; exit 1; }

deb="$(ls "$work"/cpack/busyroad_*.deb)"
cp "$deb" "$out/"
deb="$out/$(basename "$deb")"
echo "package: $deb"
dpkg-deb --field "$deb" Package Version Architecture Depends | sed 's/^/package:   /'

# The package's own checks: lintian may warn, it must not find an error.
lintian --fail-on error --tag-display-limit 0 "$deb" | sed 's/^/lintian: /' || { echo "package: lintian found errors" >&2; exit 1; }
mkdir "$work/x"
dpkg-deb -x "$deb" "$work/x"
appstreamcli validate --no-net "$work/x/usr/share/metainfo/org.busyroad.BusyRoad.metainfo.xml" | sed 's/^/appstream: /'
echo "package: done"
