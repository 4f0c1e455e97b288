#!/usr/bin/env bash
# Every option and command that a program's --help names must stand in its manual page.
# Usage: manpage_options.sh PROGRAM PAGE
set -euo pipefail
program=$1 page=$2
help=$(LC_ALL=C.UTF-8 "$program" --help)
# The page's text with roff's escaped minus signs and font changes undone.
text=$(sed -e 's/\\-/-/g' -e 's/\\f[BIRP]//g' -e 's/\\f(\w\w//g' "$page")
missing=0
check() {
    if ! grep -qF -- "$1" <<<"$text"; then
        echo "FAIL: $(basename "$page") lacks $2 '$1'"
        missing=1
    fi
}
# Options: the words beginning with "-" at the start of an indented line or after a blank.
mapfile -t options < <(grep -oE '(^|[[:space:]])--?[a-z][a-z-]*' <<<"$help" | sed 's/^[[:space:]]*//' | sort -u)
for option in "${options[@]}"; do check "$option" option; done
# Commands: the first word of each line of the command section.
mapfile -t commands < <(awk '/^コマンド:/ {on = 1; next} /^$/ {on = 0} on && /^  [a-z]/ {print $1}' <<<"$help")
for command in "${commands[@]}"; do check "$command" command; done
[ "${#options[@]}" -gt 0 ] || { echo "FAIL: no option found in --help"; exit 1; }
[ "$missing" -eq 0 ] && echo "PASS: $(basename "$page") names ${#options[@]} options and ${#commands[@]} commands"
exit "$missing"
