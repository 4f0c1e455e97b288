#!/usr/bin/env bash
# The VS Code extension: its grammar read by vscode-textmate (the engine VS Code uses) on the
# table of cases and every fixture, then packaged as a .vsix by @vscode/vsce, whose contents are
# checked. Skipped, with the reason, where npm or its registry cannot be had.
#   vscode_test.sh EXTENSION_DIR FIXTURES_DIR OUT_DIR
set -euo pipefail
extension=$(realpath "$1")
fixtures=$(realpath "$2")
out="$3"
if ! command -v npm >/dev/null || ! command -v node >/dev/null; then
    echo "SKIPPED: npm and node are missing (apt-get install npm)"
    exit 77
fi
cd "$extension"
if [ ! -d node_modules/vscode-textmate ] || [ ! -d node_modules/@vscode/vsce ]; then
    if ! npm ci --no-audit --no-fund --silent >/dev/null 2>&1; then
        echo "SKIPPED: npm could not install the extension's packages (no registry?)"
        exit 77
    fi
fi
node test/grammar.test.js "$fixtures"
mkdir -p "$out"
cp ../../LICENSE LICENSE
npx --no-install vsce package --allow-missing-repository --out "$out/kivra-vb.vsix" >"$out/vsce.log" 2>&1 || {
    cat "$out/vsce.log"
    exit 1
}
listing=$(unzip -l "$out/kivra-vb.vsix")
for file in extension/package.json extension/extension.js extension/language-configuration.json \
    extension/syntaxes/vb6.tmLanguage.json extension/node_modules/vscode-languageclient/package.json; do
    grep -q " $file\$" <<<"$listing" || { echo "the .vsix lacks $file"; exit 1; }
done
if grep -q " extension/test/" <<<"$listing"; then
    echo "the .vsix holds the tests"
    exit 1
fi
echo "VS Code extension: grammar as expected, $out/kivra-vb.vsix packaged"
