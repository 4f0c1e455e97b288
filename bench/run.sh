#!/usr/bin/env bash
# Whole-process timings of kivradoc on a generated project (outputs to standard output, which
# goes to /dev/null like the floor's; the comment files are written to a directory), against the time it
# takes merely to decode the same files from code page 932 (the floor), plus each peak memory.
#
#   bench/run.sh [RUNS]          RUNS per measurement (default 7), median reported
#
# Environment: KIVRA_BUILD (default build), KIVRA_GEN (the project generator, default
# ../shared/bench/gen_vbproject.py beside the repository), BENCH_ARGS (extra generator options).
set -euo pipefail
cd "$(dirname "$0")/.."
runs="${1:-7}"
build="${KIVRA_BUILD:-build}"
gen="${KIVRA_GEN:-../shared/bench/gen_vbproject.py}"
kivradoc="$build/src/kivradoc"
guiload="$build/bench/guiload"
[ -x "$kivradoc" ] || { echo "build first: ./dev test (or cmake --build --preset default)" >&2; exit 1; }
[ -x /usr/bin/time ] || { echo "needs /usr/bin/time (apt-get install time)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 "$gen" "$work/proj" ${BENCH_ARGS:-} | sed 's/^/project: /'
vbp="$work/proj/Big.vbp"
mapfile -t sources < <(find "$work/proj" -name '*.frm' -o -name '*.bas' | sort)

# The commands measured. They run in turn, round after round, after one warm-up round, so that
# a disturbance of the machine (write-back of the generated files, another process) touches
# them all alike rather than one block of runs.
names=(floor controls tree info comments report json xref check metrics graph)
cmd_floor=(iconv -f CP932 -t UTF-8 "${sources[@]}")
cmd_controls=("$kivradoc" controls "$vbp")
cmd_tree=("$kivradoc" tree "$vbp")
cmd_info=("$kivradoc" info "$vbp")
cmd_comments=("$kivradoc" comments "$vbp" -d "$work/out")
cmd_report=("$kivradoc" report "$vbp" -d "$work/out")
cmd_json=("$kivradoc" json "$vbp")
cmd_xref=("$kivradoc" xref "$vbp")
cmd_check=("$kivradoc" check "$vbp")
cmd_metrics=("$kivradoc" metrics "$vbp")
cmd_graph=("$kivradoc" graph "$vbp")
declare -A times
for round in $(seq 0 "$runs"); do
    for name in "${names[@]}"; do
        declare -n cmd="cmd_$name"
        # The previous run's output is removed and the removal flushed before the clock starts:
        # on a file system mounted with "discard" the freed blocks are trimmed as they are
        # written back, and a run that starts meanwhile waits for that in its own syncs.
        rm -rf "$work/out"
        sync
        start=$EPOCHREALTIME
        "${cmd[@]}" >/dev/null 2>&1 || true
        end=$EPOCHREALTIME
        [ "$round" -gt 0 ] && times[$name]+="$(awk -v a="$start" -v b="$end" 'BEGIN {printf "%.6f", b - a}') "
        unset -n cmd
    done
done
median() { printf '%s\n' ${times[$1]} | sort -g | awk '{a[NR]=$1} END {printf "%.4f", a[int((NR+1)/2)]}'; }
peak() { # peak resident memory in KiB of one more run
    declare -n cmd="cmd_$1"
    rm -rf "$work/out"
    /usr/bin/time -o "$work/time" -f '%M' "${cmd[@]}" >/dev/null 2>&1 || true
    tail -n 1 "$work/time"
}

floor=$(median floor)
printf '%-34s %8s %8s %10s\n' "measurement" "seconds" "ratio" "peak MiB"
echo "(report, json, xref, check and metrics: peak at most 48 MiB each)"
row() { awk -v n="$1" -v t="$2" -v f="$floor" -v m="$3" 'BEGIN {printf "%-34s %8.4f %8.2f %10.1f\n", n, t, t / f, m / 1024}'; }
row "floor: iconv CP932 -> UTF-8" "$floor" "$(peak floor)"
row "kivradoc controls (target <= 1.0)" "$(median controls)" "$(peak controls)"
row "kivradoc tree     (target <= 1.0)" "$(median tree)" "$(peak tree)"
row "kivradoc info     (target <= 0.8)" "$(median info)" "$(peak info)"
row "kivradoc comments (target <= 2.0)" "$(median comments)" "$(peak comments)"
row "kivradoc report   (target <= 3.0)" "$(median report)" "$(peak report)"
row "kivradoc json     (target <= 2.5)" "$(median json)" "$(peak json)"
row "kivradoc xref     (target <= 2.0)" "$(median xref)" "$(peak xref)"
row "kivradoc check    (target <= 2.0)" "$(median check)" "$(peak check)"
row "kivradoc metrics  (target <= 2.0)" "$(median metrics)" "$(peak metrics)"
row "kivradoc graph    (file map)" "$(median graph)" "$(peak graph)"
controls=$(median controls)
if [ -x "$guiload" ]; then
    gui=$(QT_QPA_PLATFORM=offscreen "$guiload" "$vbp" "$runs" 2>/dev/null)
    awk -v g="$gui" -v c="$controls" 'BEGIN {printf "%-34s %8.3f %8.2f   (ratio to kivradoc controls, target <= 1.5)\n", "GUI load, open to filled views", g, g / c}'
fi
# The language server as an editor uses it: the first diagnostics of every file after initialize,
# and an edit of one module followed by a references request, against a whole check of the same
# rounds; and the server's peak memory.
check=$(median check)
mapfile -t lsp < <(python3 bench/lsp_bench.py "$kivradoc" "$work/proj" "$work/proj/Modules/Mod000.bas" "$runs")
if [ ${#lsp[@]} -eq 3 ]; then
    awk -v t="${lsp[0]}" -v c="$check" -v m="${lsp[2]}" 'BEGIN {printf "%-34s %8.4f %8.2f %10.1f   (ratio to check, target <= 1.5; peak <= 128 MiB)\n", "lsp: first diagnostics", t, t / c, m / 1024}'
    awk -v t="${lsp[1]}" -v c="$check" 'BEGIN {printf "%-34s %8.4f %8.2f   (ratio to check, target <= 0.25)\n", "lsp: edit, then references", t, t / c}'
else
    echo "lsp: the benchmark did not run"
fi
# Diagrams on ten times the project (2,000 files), as generated and with each form's event
# procedures calling the modules' procedures (the generated calls name no procedure of the
# project): the file map, and focus graphs of a module, a form and a procedure, each against a
# check of the same project (the reading both share) and as whole-process time.
python3 "$gen" "$work/ten" --forms 1000 --modules 1000 >/dev/null
cp -r "$work/ten" "$work/tencalls"
LC_ALL=C sed -i -E 's/Call Proc_([0-9]+)\(i\)/Call Proc_\1_0(i, "x")/' "$work/tencalls"/Forms/*.frm
median3() { "$@" >/dev/null 2>&1 || true; local took=(); for _ in 1 2 3; do local s=$EPOCHREALTIME; "$@" >/dev/null 2>&1 || true; took+=("$(awk -v a="$s" -v b="$EPOCHREALTIME" 'BEGIN {printf "%.4f", b - a}')"); done; printf '%s\n' "${took[@]}" | sort -g | sed -n 2p; }
for variant in ten tencalls; do
    tvbp="$work/$variant/Big.vbp"
    base=$(median3 "$kivradoc" check "$tvbp")
    printf '%-34s %8.4f   (seconds, median of 3)\n' "$variant: kivradoc check" "$base"
    for what in "file map:" "focus Mod000:--focus Mod000" "focus frm000:--focus frm000 --level procedure" \
                "focus Proc_3_0:--focus Proc_3_0 --level procedure"; do
        label=${what%%:*}
        read -ra extra <<<"${what#*:}"
        t=$(median3 "$kivradoc" graph "$tvbp" "${extra[@]}" -o "$work/g.svg")
        target=$([ "$label" = "file map" ] && echo 10 || echo 1)
        awk -v n="$variant: graph $label" -v t="$t" -v b="$base" -v g="$target" \
            'BEGIN {printf "%-34s %8.4f   (seconds; beyond the check %.4f, target <= %d)\n", n, t, t - b, g}'
    done
done
rm -rf "$work/ten" "$work/tencalls"
# Reading is linear in a file's size: one statement continued over 200,000 lines, and 200,000
# statements on one line (1.4 MB each), each checked in well under a second.
mkdir -p "$work/long"
python3 - "$work/long" <<'PY'
import sys
d, n = sys.argv[1], 200000
with open(d + '/Cont.bas', 'w', newline='') as f:
    f.write('Attribute VB_Name = "Cont"\r\nSub Main()\r\nx = 1 _\r\n' + '+ 1 _\r\n' * (n - 1) + '+ 1\r\nEnd Sub\r\n')
with open(d + '/Colon.bas', 'w', newline='') as f:
    f.write('Attribute VB_Name = "Colon"\r\nSub Main()\r\nx = 1' + ': x = 1' * n + '\r\nEnd Sub\r\n')
for name in ('Cont', 'Colon'):
    with open(d + '/' + name + '.vbp', 'w', newline='') as f:
        f.write('Type=Exe\r\nModule=%s; %s.bas\r\nStartup="Sub Main"\r\n' % (name, name))
PY
for shape in Cont Colon; do
    label=$([ "$shape" = Cont ] && echo "200,000 continued lines" || echo "200,000 statements, one line")
    took=()
    for _ in 1 2 3; do
        start=$EPOCHREALTIME
        "$kivradoc" check "$work/long/$shape.vbp" >/dev/null 2>&1 || true
        took+=("$(awk -v a="$start" -v b="$EPOCHREALTIME" 'BEGIN {printf "%.4f", b - a}')")
    done
    printf '%-34s %8.4f   (seconds, median of 3; target < 1)\n' "check, $label" \
        "$(printf '%s\n' "${took[@]}" | sort -g | sed -n 2p)"
done
echo "machine: $(nproc) cores, $(awk '/model name/ {$1=$2=$3=""; print; exit}' /proc/cpuinfo | sed 's/^ *//'), $(free -g | awk '/Mem:/ {print $2}') GiB"
