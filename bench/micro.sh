#!/usr/bin/env bash
# Micro benchmarks of the scene core on a null GL sink (Google Benchmark):
# the median CPU time of each, with the spread of the repetitions. No target.
source "$(dirname "$0")/lib.sh"
need_files bin/quorvel-bench-viewer bin/quorvel-bench-trace

repetitions=5 min_time=0.2
[ "$quick" = 1 ] && repetitions=3 min_time=0.05

section "Microbenchmarks of the scene core on a null GL sink (no target; median of $repetitions, cv = spread)"
echo "  ViewerCompile: one viewer compile, 88 faces drawn + 56 vertices revolved; ViewerCompileStill: the"
echo "  drawing alone; RevolveAllStep: RevolveAll; BuildSceneStep: BuildScene; ViewerFrame: Display() whole;"
echo "  TraceCompile: one tracing compile with its 65 lines to /dev/null; TraceRevolveAll: its revolving step."
for program in quorvel-bench-viewer quorvel-bench-trace; do
    "$build/bin/$program" --benchmark_repetitions="$repetitions" --benchmark_report_aggregates_only=true \
        --benchmark_min_time="$min_time" --benchmark_out_format=json \
        --benchmark_out="$scratch/$program.json" >/dev/null 2>&1
    python3 "$bench_dir/stats.py" google-benchmark "$results" "$scratch/$program.json"
done
