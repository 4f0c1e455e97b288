#!/usr/bin/env bash
# Starts kivra under a virtual display on the sample project and saves a PNG of the main window
# in each view mode: OUT_DIR/main-mode0.png ... main-mode3.png (default OUT_DIR: screenshots/).
set -euo pipefail
cd "$(dirname "$0")/.."
out="${1:-screenshots}"
mkdir -p "$out"
for tool in xvfb-run import; do
    if ! command -v "$tool" >/dev/null; then
        sudo=(); [ "$(id -u)" -ne 0 ] && sudo=(sudo)
        DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq xvfb xauth imagemagick >/dev/null
    fi
done
[ -x build/src/kivra ] || { cmake --preset default >/dev/null && cmake --build --preset default; }

config=$(mktemp -d)
trap 'rm -rf "$config"' EXIT
for mode in 0 1 2 3; do
    # The stored view mode is applied at start-up.
    printf '[QTM_FORM]\r\nTerrMode=%s\r\n' "$mode" > "$config/Kivra.ini"
    XDG_CONFIG_HOME="$config" xvfb-run -a -s "-screen 0 1024x768x24" bash -c "
        build/src/kivra samples/Sample.vbp & pid=\$!
        sleep 3
        import -window root -crop 760x560+0+0 +repage '$out/main-mode$mode.png'
        kill \$pid" 2>/dev/null
    echo "$out/main-mode$mode.png"
done
