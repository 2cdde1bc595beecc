#!/bin/sh
# Runs each fuzz target over its seed corpus (fuzz/corpus/<name>/) and then for SECONDS on
# inputs of its own, and prints what each did. Fails when any target finds a crash, a sanitizer
# report, a leak or an input that hangs; the input is kept in BUILD/findings/<name>/ and the
# target's output in BUILD/fuzz_<name>.log.
# Usage: sh fuzz/run.sh BUILD SECONDS
set -u
build=$1
seconds=$2
here=$(dirname "$0")
status=0
summary=
for name in figurereader strtoint figurename; do
    # New inputs go to the build's corpus; the seeds in the repository stay as they are.
    work=$build/corpus/$name
    findings=$build/findings/$name
    log=$build/fuzz_$name.log
    mkdir -p "$work" "$findings"
    dict=
    [ -f "$here/$name.dict" ] && dict=-dict=$here/$name.dict
    before=$(ls "$findings" | wc -l)
    if "$build/fuzz_$name" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
        -artifact_prefix="$findings/" $dict "$work" "$here/corpus/$name" >"$log" 2>&1; then
        result=passed
    else
        result=FAILED
        status=1
        tail -n 40 "$log"
    fi
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    took=$(sed -n 's/^Done [0-9]* runs in \([0-9]*\) second.*/\1/p' "$log")
    found=$(($(ls "$findings" | wc -l) - before))
    summary="$summary
fuzz_$name: ${runs:-?} executions in ${took:-?} s, $found findings: $result"
done
printf '%s\n' "$summary"
exit $status
