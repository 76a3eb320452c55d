#!/usr/bin/env bash
# Instructions per frame spent in each program's own code, counted by
# callgrind over two run lengths so that start-up cancels. Own code is the
# functions in the program's own object file (its sources and the scene core
# linked into it); GL, GLUT, Mesa, libc and libm count elsewhere, even when
# called from our code. Counts do not depend on speed.
source "$(dirname "$0")/lib.sh"
need_files bin/quorvel bin/quorvel-trace lib/quorvel-frame-counter.so
need_tools valgrind valgrind
in_xvfb

frames=(200 400)
[ "$quick" = 1 ] && frames=(40 80)

# own_instructions PROGRAM FRAMES OUT: callgrind run ended by the counter; writes
# the own-code instruction counts per function of PROGRAM's object to OUT.
own_instructions() {
    local program=$1 count=$2 out=$3 profile=$scratch/callgrind.$(basename "$1").$2
    # llvmpipe's worker threads only slow the run down under valgrind.
    QUORVEL_FRAMES=$count LP_NUM_THREADS=0 counted "$profile.report" \
        valgrind --tool=callgrind --callgrind-out-file="$profile" "$program" >/dev/null 2>"$profile.log"
    awk -v object="$(realpath "$program")" -f "$bench_dir/own_instructions.awk" "$profile" >"$out"
    # The whole process, for scale: every object, the renderer's included.
    awk '$1 == "totals:" { printf "process\t%s\n", $2 }' "$profile" >>"$out"
}
pids=()
for program in "$viewer" "$trace"; do
    for count in "${frames[@]}"; do
        own_instructions "$program" "$count" "$scratch/own.$(basename "$program").$count" &
        pids+=($!)
    done
done
wait_all "${pids[@]}"

section "Instructions per frame in each program's own code (callgrind, ${frames[1]}- minus ${frames[0]}-frame run)"
echo "  Own code: the functions in the program's own object file (its sources and the scene core linked"
echo "  into it); GL, GLUT, Mesa, libc and libm count elsewhere, even when called from our code."
span=$((frames[1] - frames[0]))
for program in "$viewer" "$trace"; do
    name=$(basename "$program")
    per_frame=$(awk -v span="$span" -F'\t' 'NR == FNR { short[$1] = $2; next }
        { printf "%s\t%.1f\n", $1, ($2 - short[$1]) / span }' \
        "$scratch/own.$name.${frames[0]}" "$scratch/own.$name.${frames[1]}")
    total=$(printf '%s\n' "$per_frame" | awk -F'\t' '$1 == "total" { print $2 }')
    target=-
    [ "$name" = quorvel ] && target="<= 2500"
    figure "${name}_own_instructions" "$total" instructions "$target" "$name own instructions per frame" "$total"
    printf '%s\n' "$per_frame" | awk -F'\t' '
        { v[$1] = $2 }
        END {
            drawing = v["Piece::DrawWedge() const"] + v["Piece::DrawCorner() const"] + v["DrawPieces()"]
            revolving = v["Piece::Revolve(int)"] + v["RevolveAll()"] + v["Piece::VertexCount() const"]
            printf "      drawing %.0f (%.1f per GL call of 440), revolving %.0f (%.1f per vertex of 56), rest %.0f\n",
                drawing, drawing / 440, revolving, revolving / 56, v["total"] - drawing - revolving
            if (v["process"] > 0)
                printf "      whole process %.0f per frame, own code %.3f%% of it\n", v["process"], 100 * v["total"] / v["process"]
        }'
    printf '%s\n' "$per_frame" | awk -F'\t' '$1 != "total" && $1 != "process" && $2 >= 1' | sort -t$'\t' -k2 -g -r |
        sed -n 1,8p | awk -F'\t' '{ printf "      %9.1f  %s\n", $2, $1 }'
done
