#!/bin/sh
# Runs every benchmark already built in <build-dir>, in name order, and stops at the first that fails.
set -eu

if [ $# -ne 1 ]; then
    echo "usage: sh bench/run-all.sh <build-dir>" >&2
    exit 2
fi
dir="$1/bench"

benchmarks=$(find "$dir" -type f -name 'bench_*' -perm -u+x 2>/dev/null | LC_ALL=C sort)
if [ -z "$benchmarks" ]; then
    echo "no benchmark found under $dir; build the 'benchmarks' target first" >&2
    exit 1
fi

echo "$benchmarks" | while IFS= read -r benchmark; do
    echo "== $benchmark"
    # stdin is the list being read; a benchmark must not eat it
    if ! "$benchmark" </dev/null; then
        echo "benchmark failed: $benchmark" >&2
        exit 1
    fi
done
