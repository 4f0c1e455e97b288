#!/usr/bin/env bash
# Builds the libFuzzer targets of tests/fuzz (clang, AddressSanitizer, UndefinedBehaviorSanitizer)
# in build-fuzz/ and runs each for a while on a copy of its seed corpus, one after the other.
#
#   tools/fuzz.sh [SECONDS [TARGET]]   SECONDS per target (default 60); TARGET runs that one only
#
# Exits 0 only when every target ran clean. A crash, a hang (10 s for one input), a leak or
# running out of memory (2 GB) fails the run; the input that did it stays in
# build-fuzz/runs/TARGET/artifacts/ and the output names it. Replay it with
#   build-fuzz/tests/fuzz/TARGET ARTIFACT
# Environment: FUZZ_JOBS, build jobs (default: the number of processors).
set -euo pipefail
cd "$(dirname "$0")/.."

TARGETS=(fuzz_project fuzz_form fuzz_comment fuzz_info fuzz_ini fuzz_lines fuzz_code fuzz_lsp fuzz_graph)
seconds="${1:-60}"
only="${2:-}"
if ! [[ "$seconds" =~ ^[1-9][0-9]*$ ]]; then
    echo "usage: tools/fuzz.sh [SECONDS [TARGET]]  (TARGET: ${TARGETS[*]})" >&2
    exit 2
fi
if [ -n "$only" ]; then
    if ! printf '%s\n' "${TARGETS[@]}" | grep -qx -- "$only"; then
        echo "tools/fuzz.sh: no target '$only' (targets: ${TARGETS[*]})" >&2
        exit 2
    fi
    TARGETS=("$only")
fi

missing=()
for p in clang libclang-rt-14-dev; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "==> Installing: ${missing[*]}"
    sudo=()
    [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The "fuzz" preset: clang, the whole build instrumented (see CMakePresets.json).
echo "==> Building the fuzz targets in build-fuzz/"
cmake --preset fuzz >/dev/null
cmake --build build-fuzz --target "${TARGETS[@]}" -j "${FUZZ_JOBS:-$(nproc)}"

root="$(pwd)"
tmpbase="$root/build-fuzz"
[ -d /dev/shm ] && [ -w /dev/shm ] && tmpbase=/dev/shm
tmp=
trap '[ -z "$tmp" ] || rm -rf "$tmp"' EXIT
failed=()
summary=()
for t in "${TARGETS[@]}"; do
    run="$root/build-fuzz/runs/$t"
    rm -rf "$run"
    mkdir -p "$run/corpus" "$run/artifacts"
    # The targets' temporary projects: in memory when the machine offers it, since the settings
    # target writes (and syncs) its file some twenty times per input.
    tmp=$(mktemp -d "$tmpbase/kivra-fuzz.XXXXXX")
    # A copy, so that what the fuzzer finds does not grow the repository's corpus.
    cp tests/fuzz/corpus/"$t"/* "$run/corpus/"
    # The words and shapes of the target's input, where it has a dictionary of them.
    dict=
    [ -f "tests/fuzz/$t.dict" ] && dict="$root/tests/fuzz/$t.dict"
    echo "==> $t, $seconds s"
    rc=0
    start=$EPOCHREALTIME
    # Graphviz's own small leaks in its layouts are not Kivra's (tests/graphviz.lsan.supp).
    TMPDIR="$tmp" ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
        LSAN_OPTIONS="suppressions=$root/tests/graphviz.lsan.supp:print_suppressions=0" \
        "build-fuzz/tests/fuzz/$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -detect_leaks=1 \
        -print_final_stats=1 -artifact_prefix="$run/artifacts/" ${dict:+"-dict=$dict"} "$run/corpus" \
        </dev/null >"$run/log" 2>&1 || rc=$?
    rm -rf "$tmp"
    took=$(awk -v a="$start" -v b="$EPOCHREALTIME" 'BEGIN {printf "%.0f", b - a}')
    execs=$(sed -n 's/^stat::number_of_executed_units: *\([0-9]*\).*/\1/p' "$run/log" | tail -n 1)
    artifacts=$(find "$run/artifacts" -type f | sort)
    if [ "$rc" -eq 0 ] && [ -z "$artifacts" ]; then
        summary+=("$(printf '%-13s clean   %12s executions in %4s s' "$t" "${execs:-?}" "$took")")
        rm -rf "$run/corpus"
    else
        kind=$(grep -o -m 1 -E 'ERROR: (libFuzzer|AddressSanitizer|LeakSanitizer|UndefinedBehaviorSanitizer): [a-z -]*|runtime error: .*|check failed: .*' \
               "$run/log" || true)
        echo "---- $t: end of $run/log"
        tail -n 60 "$run/log"
        echo "----"
        summary+=("$(printf '%-13s FAILED  %12s executions in %4s s (exit %s): %s' "$t" "${execs:-?}" "$took" "$rc" \
                    "${kind:-see $run/log}")")
        for a in $artifacts; do
            summary+=("              input: $a")
        done
        failed+=("$t")
    fi
done

echo "==> Fuzzing, $seconds s per target"
printf '%s\n' "${summary[@]}"
if [ ${#failed[@]} -gt 0 ]; then
    echo "tools/fuzz.sh: failed: ${failed[*]}" >&2
    exit 1
fi
