#!/usr/bin/env bash
# Builds the libFuzzer targets of tests/fuzz into build-fuzz/ with clang, and runs them.
#   scripts/fuzz.sh                          build only
#   scripts/fuzz.sh --ci                     build, then each target for a fixed number of inputs
#   scripts/fuzz.sh --long SECONDS [TARGET]  build, then each target (or one) for SECONDS, one at a time
# Seeds come from tests/fuzz/corpus/<target>/, which runs only read; what a run
# learns goes to build-fuzz/corpus/<target>/, and a failing input to
# build-fuzz/findings/ (add it to the seeds with a test once it is fixed).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${FUZZ_BUILD_DIR:-$root/build-fuzz}
targets=(wavefile numbers text stringtable tips handstate)

mode=build seconds=0
case "${1:-}" in
    "") ;;
    --ci) mode=ci ;;
    --long)
        mode=long seconds=${2:?"--long needs a number of seconds"}
        [ -n "${3:-}" ] && targets=("$3") ;;
    *) sed -n '2,8s/^# \{0,1\}//p' "$0" >&2; exit 2 ;;
esac

"$root/scripts/setup.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DORVANE_FUZZ=ON -DBUILD_TESTING=OFF -DORVANE_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build "$build" --parallel 2 --target "${targets[@]/#/fuzz_}"
[ "$mode" = build ] && exit 0

export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
mkdir -p "$build/findings"
failed=0
for target in "${targets[@]}"; do
    seeds=$root/tests/fuzz/corpus/$target
    args=(-max_len=4096 -timeout=10 -print_final_stats=1 "-artifact_prefix=$build/findings/$target-")
    [ -f "$root/tests/fuzz/$target.dict" ] && args+=("-dict=$root/tests/fuzz/$target.dict")
    if [ "$mode" = ci ]; then
        # A fixed seed and a fresh corpus: the same inputs on every run.
        work=$(mktemp -d "$build/ci-corpus.XXXXXX")
        args+=(-seed=1 "-runs=${FUZZ_RUNS:-5000}")
    else
        work=$build/corpus/$target
        mkdir -p "$work"
        args+=("-max_total_time=$seconds")
    fi
    log=$build/$target.log
    echo "== fuzz_$target"
    if "$build/tests/fuzz/fuzz_$target" "${args[@]}" "$work" "$seeds" >"$log" 2>&1; then
        grep -E '^stat::(number_of_executed_units|peak_rss_mb)|^Done ' "$log" || true
    else
        failed=1
        tail -n 60 "$log"
        echo "fuzz_$target FAILED; the input is in $build/findings/, the log in $log"
    fi
    [ "$mode" = ci ] && rm -rf "$work"
done
if [ $failed -ne 0 ]; then
    echo "fuzz.sh: findings"
    exit 1
fi
echo "fuzz.sh: all ${#targets[@]} targets ran clean"
