#!/usr/bin/env bash
# Writes the HTML report of a project, of a hostile one and of one with wide tables with kivradoc, then opens them in
# headless Chromium (browser_check.py). Exit 77 (skipped) where no browser can be driven.
set -euo pipefail
kivradoc=$1 project=$2 hostile=$3 wide=$4
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
SOURCE_DATE_EPOCH=0 "$kivradoc" report "$project" -d "$work/report" >/dev/null
SOURCE_DATE_EPOCH=0 "$kivradoc" report "$hostile" -d "$work/hostile" >/dev/null 2>&1
SOURCE_DATE_EPOCH=0 "$kivradoc" report "$wide" -d "$work/wide" >/dev/null
exec /usr/bin/python3 "$here/browser_check.py" "$work/report" "$work/hostile" "$work/wide"
