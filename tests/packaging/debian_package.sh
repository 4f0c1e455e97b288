#!/usr/bin/env bash
# Builds the Debian package from a build tree with CPack and lets lintian judge it: no error
# may remain (warnings are printed). Exit 77 where lintian or dpkg-shlibdeps is missing.
# Usage: debian_package.sh BUILD_DIR
set -euo pipefail
build=$1
for tool in lintian dpkg-shlibdeps; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool missing (apt-get install lintian dpkg-dev)"; exit 77; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$build" && cpack -G DEB -B "$work" >/dev/null)
deb=$(ls "$work"/*.deb)
echo "package: $(basename "$deb")"
contents=$(dpkg-deb -c "$deb" | awk '{print $6}')
for path in ./usr/bin/kivra ./usr/bin/kivradoc ./usr/share/kivra/Kivra.html \
    ./usr/share/applications/io.github.kivradev.Kivra.desktop ./usr/share/metainfo/io.github.kivradev.Kivra.metainfo.xml \
    ./usr/share/icons/hicolor/scalable/apps/kivra.svg ./usr/share/mime/packages/kivra.xml \
    ./usr/share/bash-completion/completions/kivradoc ./usr/share/man/man1/kivra.1.gz ./usr/share/man/man1/kivradoc.1.gz \
    ./usr/share/doc/kivra/copyright ./usr/share/doc/kivra/changelog.gz; do
    grep -qx -- "$path" <<<"$contents" || { echo "FAIL: the package lacks $path"; exit 1; }
done
dpkg-deb -f "$deb" Depends | grep -q 'libqt6widgets6' || { echo "FAIL: no computed dependencies"; exit 1; }
# The diagrams: Graphviz's library brings the layout plugins kivra loads by their path, and the
# window draws them with Qt SVG.
for dependency in libgvc6 libqt6svgwidgets6; do
    dpkg-deb -f "$deb" Depends | grep -q "$dependency" || { echo "FAIL: no dependency on $dependency"; exit 1; }
done
# Root or not, lintian's verdict is the same; its remark about running as root is no finding.
lintian --fail-on error --display-info "$deb" 2>&1 | grep -v 'running with root privileges' || true
lintian --fail-on error "$deb" >/dev/null 2>&1 || { echo "FAIL: lintian reports errors"; exit 1; }
echo "PASS: lintian reports no error"
