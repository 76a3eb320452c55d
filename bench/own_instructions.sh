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

# The viewer's floor: what its frame must do, one instruction for each
# operation, as code that handles one value at a time takes. The target is a
# quarter above it. (Packed arithmetic could do the turning's multiplies and
# adds two or four at a time; the compiler turns two vertices at once, and
# spends what that saves on the shuffles and copies it needs.)
#  - the frame's 455 GL and GLUT calls: 88 faces of a colour and four vertices
#    (440 calls of three floats each), then glClear, glLoadIdentity, three
#    glTranslatef, glRotatef, glPushMatrix, glCallList, glPopMatrix, glFlush,
#    glNewList, glBegin, glEnd, glEndList and glutSwapBuffers with 18
#    arguments between them: the call, and each argument loaded;
#  - 56 vertices turned (four wedges of 6, four corner blocks of 8): 3
#    coordinates loaded and 3 stored, and 16 multiplies and adds: 6 for the
#    turn about x and 6 about y; the turn about z, by 0 degrees, keeps the
#    multiplies by 0 and the adds, since they change -0, infinities and NaNs
#    (a multiply by 1 can go);
#  - the view's animation, which the viewer runs whole although it has no
#    keys for the bob and the swing: the angle stepped (load, add, store: 3);
#    the axis's length stepped and held to its bounds (load, add, store, a
#    compare and a jump against 1.5, a conversion to double, a compare and
#    a jump against 0.8: 8); the bob the same way, and its step turned
#    round, which it is every frame (8, then load, flip the sign, store:
#    11); and
#    the r and t switches tested (a compare and a jump each: 4).
calls=455 arguments=$((440 * 3 + 18)) vertices=56 per_vertex=$((3 + 16 + 3)) rest=$((3 + 8 + 11 + 4))
viewer_floor=$((calls + arguments + vertices * per_vertex + rest))
viewer_floor_parts="$viewer_floor = $calls calls + $arguments arguments + $vertices vertices x $per_vertex + $rest for the view and the switches"
# The calls and arguments of a frame as the GL recorder of a build with tests
# sees them (the second frame: from its glClear to the next).
if [ -x "$build/bin/quorvel-record-viewer" ]; then
    "$build/bin/quorvel-record-viewer" "$scratch/frames.calls" >/dev/null
    recorded=$(awk '/^glClear / { n++ } n == 2 { c++; a += NF - 1 } END { print c + 0, a + 0 }' "$scratch/frames.calls")
    if [ "$recorded" != "$calls $arguments" ]; then
        echo "the floor counts $calls calls and $arguments arguments a frame, the recorder saw $recorded: update bench/own_instructions.sh" >&2
        exit 1
    fi
    floor_checked="calls and arguments as counted by the GL recorder"
else
    floor_checked="calls and arguments unchecked: no bin/quorvel-record-viewer (a build without tests)"
fi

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
    if [ "$name" = quorvel ]; then
        target="<= $((viewer_floor * 5 / 4))"
        detail=$(awk -v t="$total" -v f="$viewer_floor" 'BEGIN { printf "%.0f, floor %d, %.2f x floor", t, f, t / f }')
    else
        target=- detail=$total
    fi
    figure "${name}_own_instructions" "$total" instructions "$target" "$name own instructions per frame" "$detail"
    [ "$name" = quorvel ] && printf '      floor %s\n      (%s)\n' "$viewer_floor_parts" "$floor_checked"
    floors=(-v call_floor= -v vertex_floor=)
    [ "$name" = quorvel ] && floors=(-v "call_floor=, floor 4" -v "vertex_floor=, floor $per_vertex")
    printf '%s\n' "$per_frame" | awk -F'\t' "${floors[@]}" '
        { v[$1] = $2 }
        END {
            drawing = v["Piece::DrawWedge() const"] + v["Piece::DrawCorner() const"] + v["DrawPieces()"]
            revolving = v["Piece::Revolve(int)"] + v["RevolveAll()"] + v["Piece::VertexCount() const"]
            printf "      drawing %.0f (%.1f per GL call of 440%s), revolving %.0f (%.1f per vertex of 56%s), rest %.0f\n",
                drawing, drawing / 440, call_floor, revolving, revolving / 56, vertex_floor, v["total"] - drawing - revolving
            if (v["process"] > 0)
                printf "      whole process %.0f per frame, own code %.3f%% of it\n", v["process"], 100 * v["total"] / v["process"]
        }'
    printf '%s\n' "$per_frame" | awk -F'\t' '$1 != "total" && $1 != "process" && $2 >= 1' | sort -t$'\t' -k2 -g -r |
        sed -n 1,8p | awk -F'\t' '{ printf "      %9.1f  %s\n", $2, $1 }'
done
