#!/usr/bin/env bash
# Writes kivradoc's SARIF log of each project and validates it with the SARIF multitool
# (npm's @microsoft/sarif-multitool, which ./dev test installs into .tools/npm): no error may be
# reported. Exit 77 (skipped) where the tool is missing.
#   validate_sarif.sh KIVRADOC TOOLS_DIR PROJECT.vbp...
set -euo pipefail
kivradoc=$1 tools=$2
shift 2
tool="$tools/node_modules/.bin/sarif-multitool"
if [ ! -x "$tool" ]; then
    echo "SKIP: the SARIF multitool is missing ($tool); ./dev test installs it with npm"
    exit 77
fi
binary="$tools/node_modules/@microsoft/sarif-multitool-linux/Sarif.Multitool"
[ -f "$binary" ] && [ ! -x "$binary" ] && chmod u+x "$binary"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
for project in "$@"; do
    log="$work/$(basename "$project" .vbp).sarif"
    "$kivradoc" check "$project" --format sarif -o "$log"
    out=$("$tool" validate "$log" 2>&1) || true
    if printf '%s\n' "$out" | grep -E ': error [A-Z]+[0-9]+' >/dev/null || ! printf '%s\n' "$out" | grep -q 'Analysis completed successfully'; then
        echo "FAIL: $project"
        printf '%s\n' "$out"
        status=1
    else
        echo "PASS: $project ($(grep -c '"ruleId"' "$log") results)"
    fi
done
exit $status
