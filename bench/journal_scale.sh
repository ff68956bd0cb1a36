#!/bin/sh
# The journal's moves over journals of growing length, for this build and,
# when BASE_BENCH names another build's bench_journal_scale (of an earlier
# commit, say), for that one too, size by size in one run, so that the two
# tables compare. Then Check Sites' batches and the journal's size after
# 30 full checks, for this build, and the batches of one full check for
# the other; then how long a full list takes to enter the list.
#
#   bench/journal_scale.sh [sizes] [runs]     (defaults: 1000 10000 100000 1000000, 3)
set -e
here=$(cd "$(dirname "$0")" && pwd)
build=${BUILD_DIR:-$here/../build-bench}
sizes=${1:-"1000 10000 100000 1000000"}
runs=${2:-3}
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
for n in $sizes; do
    echo "### this build, N = $n"
    "$build/bench/bench_journal_scale" --sizes "$n" --runs "$runs" --full-checks 0 2>/dev/null
    if [ -n "$BASE_BENCH" ]; then
        echo "### $BASE_BENCH, N = $n"
        "$BASE_BENCH" --sizes "$n" --runs "$runs" --full-checks 0 2>/dev/null
    fi
done
echo "### this build, Check Sites, and a full list's keys"
"$build/bench/bench_journal_scale" --sizes "" --full-checks 30 --loads 9 2>/dev/null
if [ -n "$BASE_BENCH" ]; then
    echo "### $BASE_BENCH, Check Sites (one full check)"
    "$BASE_BENCH" --sizes "" --full-checks 1 2>/dev/null
fi
