#!/usr/bin/env bash
# The desktop entry and the AppStream metadata as the desktop's tools read them.
# Usage: desktop_metadata.sh desktop|appstream DATA_DIR VERSION   (exit 77: the tool is missing)
set -euo pipefail
what=$1 data=$2 version=$3
id=io.github.kivradev.Kivra
case $what in
desktop)
    command -v desktop-file-validate >/dev/null || { echo "SKIP: desktop-file-validate missing (apt-get install desktop-file-utils)"; exit 77; }
    desktop-file-validate "$data/$id.desktop"
    grep -qx 'MimeType=text/x-vb-project;' "$data/$id.desktop"
    grep -q 'pattern="\*.vbp"' "$data/kivra-mime.xml"
    echo "PASS: $id.desktop is valid and offers Kivra for *.vbp"
    ;;
appstream)
    command -v appstreamcli >/dev/null || { echo "SKIP: appstreamcli missing (apt-get install appstream)"; exit 77; }
    appstreamcli validate --no-net "$data/$id.metainfo.xml"
    # The newest release named there is the one being built.
    grep -q "<release version=\"$version\"" "$data/$id.metainfo.xml" ||
        { echo "FAIL: the metainfo's newest release is not $version"; exit 1; }
    echo "PASS: $id.metainfo.xml is valid and names release $version"
    ;;
esac
