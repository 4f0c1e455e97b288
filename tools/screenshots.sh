#!/usr/bin/env bash
# Starts kivra under a virtual display on the sample project and saves a PNG of the main window
# in each view mode: OUT_DIR/main-mode0.png ... main-mode3.png (default OUT_DIR: screenshots/),
# the English interface (main-en.png) and the コード診断 window on the checks fixture (code-check.png).
# Then, on the generated benchmark project (../shared/bench/gen_vbproject.py): the control grid
# with its fitted columns (main-grid.png), the open dialog (open-dialog.png) and the progress
# window of a bulk generation of comment files (progress.png).
set -euo pipefail
cd "$(dirname "$0")/.."
out="${1:-screenshots}"
mkdir -p "$out"
for tool in xvfb-run import xdotool; do
    if ! command -v "$tool" >/dev/null; then
        sudo=(); [ "$(id -u)" -ne 0 ] && sudo=(sudo)
        DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq xvfb xauth imagemagick xdotool >/dev/null
    fi
done
[ -x build/src/kivra ] || { cmake --preset default >/dev/null && cmake --build --preset default; }

config=$(mktemp -d)
trap 'rm -rf "$config"' EXIT
for mode in 0 1 2 3; do
    # The stored view mode is applied at start-up.
    printf '[QTM_FORM]\r\nLanguage=ja\r\nTerrMode=%s\r\n' "$mode" > "$config/Kivra.ini"
    XDG_CONFIG_HOME="$config" xvfb-run -a -s "-screen 0 1024x768x24" bash -c "
        build/src/kivra samples/Sample.vbp & pid=\$!
        sleep 3
        import -window root -crop 760x560+0+0 +repage '$out/main-mode$mode.png'
        kill \$pid" 2>/dev/null
    echo "$out/main-mode$mode.png"
done

# The English interface: the main window with the Options menu and its language menu open.
printf '[QTM_FORM]\r\nTerrMode=0\r\nLanguage=en\r\n' > "$config/Kivra.ini"
XDG_CONFIG_HOME="$config" xvfb-run -a -s "-screen 0 1024x768x24" bash -c "
    build/src/kivra samples/Sample.vbp & pid=\$!
    sleep 3
    w=\$(xdotool search --name Orbane | head -1)
    xdotool windowfocus --sync \$w key alt+o; sleep 0.5; xdotool key Up Right; sleep 1
    import -window root -crop 760x560+0+0 +repage '$out/main-en.png'
    kill \$pid" 2>/dev/null
echo "$out/main-en.png"

# The コード診断 window (Ctrl+F8) on the fixture that holds one case of each check.
printf '[QTM_FORM]\r\nLanguage=ja\r\nTerrMode=0\r\n' > "$config/Kivra.ini"
XDG_CONFIG_HOME="$config" xvfb-run -a -s "-screen 0 1280x800x24" bash -c "
    build/src/kivra tests/fixtures/checks/Checks.vbp & pid=\$!
    sleep 3
    w=\$(xdotool search --name Orbane | head -1)
    xdotool windowfocus --sync \$w key ctrl+F8; sleep 2
    d=\$(xdotool search --name 'コード診断' | head -1)
    xdotool windowmove \$d 0 0 windowsize \$d 1100 520; sleep 1
    import -window root -crop 1100x520+0+0 +repage '$out/code-check.png'
    kill \$pid" 2>/dev/null
echo "$out/code-check.png"

gen="${KIVRA_GEN:-../shared/bench/gen_vbproject.py}"
[ -f "$gen" ] || { echo "no project generator at $gen: the larger pictures are left out" >&2; exit 0; }
python3 "$gen" "$config/proj" >/dev/null
mkdir -p "$config/comments"
printf '[QTM_FORM]\r\nLanguage=ja\r\nTerrMode=0\r\nWD=%s/comments/\r\n' "$config" > "$config/Kivra.ini"
XDG_CONFIG_HOME="$config" xvfb-run -a -s "-screen 0 1280x800x24" bash -c "
    build/src/kivra '$config/proj/Big.vbp' & pid=\$!
    sleep 4
    w=\$(xdotool search --name Orbane | head -1)
    xdotool windowsize \$w 1180 700; sleep 1
    import -window root -crop 1180x700+0+0 +repage '$out/main-grid.png'
    xdotool windowfocus --sync \$w key ctrl+o; sleep 2
    import -window root -crop 1024x700+0+0 +repage '$out/open-dialog.png'
    xdotool key Escape; sleep 1
    # The bulk generation: its directory dialog takes the stored directory with Return.
    xdotool windowfocus --sync \$w key alt+f; sleep 0.5; xdotool key a; sleep 1.5
    d=\$(xdotool search --name '保存ﾃﾞｨﾚｸﾄﾘｰ指定' | head -1)
    xdotool windowfocus --sync \$d key Return; sleep 0.8
    import -window root -crop 1180x700+0+0 +repage '$out/progress.png'
    sleep 8
    kill \$pid" 2>/dev/null
printf '%s\n' "$out/main-grid.png" "$out/open-dialog.png" "$out/progress.png"
