#!/usr/bin/env bash
# run-fuzzer.sh FUZZER SEEDS REGRESSIONS WORK: runs one libFuzzer target over its committed seeds
# and past crashes, then on new inputs for GERAPON_FUZZ_SECONDS seconds (5 when unset). New
# inputs go to WORK/corpus, never into the committed seeds; a crashing input is written to
# WORK/crashes/, to be copied into the target's regressions folder once fixed.
set -euo pipefail
fuzzer=$1 seeds=$2 regressions=$3 work=$4
mkdir -p "$work/corpus" "$work/crashes"
corpora=("$work/corpus" "$seeds")
[[ -d "$regressions" ]] && corpora+=("$regressions")
exec "$fuzzer" -max_total_time="${GERAPON_FUZZ_SECONDS:-5}" -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$work/crashes/" -print_final_stats=1 "${corpora[@]}"
