#!/usr/bin/env bash
# How the viewer starts on Windows, under Wine on the X display it is given
# (the display launcher's Xvfb):
# - quorvel.exe is a GUI program, quorvel-trace.exe a console program;
# - opened as Windows' shell opens a program (`start`, as the Start menu and
#   a double click in Explorer do), from the installed Start menu entry and
#   as quorvel.exe of the unpacked zip (the programs as built, which
#   wine.package_zip finds in the zip byte for byte), the viewer's window
#   shows and no console window does;
# - run from a console (cmd in a terminal), the viewer writes its banner to
#   that console: the same text as its standard output into a pipe, which
#   the end-to-end cases check byte for byte.
#   platform/windows/tests/wine/console_test.sh WINE_RUN PREFIX PROGRAMS WINDOW_TITLE BANNER_END
# PREFIX holds the installed viewer (wine.installer.install); BANNER_END is
# the banner's last line. Each wait is for something the viewer does, and
# ends the test with CTest's time-out if it never happens.
set -euo pipefail
wine_run=$1 prefix=$2 programs=$3 title=$4 banner_end=$5
shortcut='C:\ProgramData\Microsoft\Windows\Start Menu\Programs\Quorvel\Quorvel.lnk'
scratch=$(mktemp -d)
export WINEPREFIX=$prefix WINEDEBUG=-all
stop_wine() { wineserver -k >/dev/null 2>&1 || true; wineserver -w; }
trap 'stop_wine; rm -rf "$scratch"' EXIT

failures=0
fail() {
    echo "$*" >&2
    failures=$((failures + 1))
}

while read -r program subsystem; do
    actual=$(x86_64-w64-mingw32-objdump -p "$programs/$program" | sed -n 's/^Subsystem[[:space:]]*[0-9a-f]*[[:space:]]*//p')
    [ "$actual" = "$subsystem" ] || fail "$program is a $actual program, not $subsystem"
done <<TABLE
quorvel.exe (Windows GUI)
quorvel-trace.exe (Windows CUI)
TABLE

# The top-level windows that are on the screen, one a line: the program the
# window belongs to (Wine names its X windows' class after it), then its title.
shown_windows() {
    xwininfo -root -children | sed -n 's/^ *\(0x[0-9a-f]*\) .*/\1/p' | while read -r window; do
        # A window may go between the listing and this look at it.
        xwininfo -id "$window" 2>/dev/null | grep -q 'Map State: IsViewable' || continue
        class=$(xprop -id "$window" WM_CLASS 2>/dev/null | sed -n 's/^WM_CLASS(STRING) = "\([^"]*\)".*/\1/p')
        name=$(xprop -id "$window" WM_NAME 2>/dev/null | sed -n 's/^WM_NAME([A-Z_]*) = "\(.*\)"$/\1/p')
        printf '%s %s\n' "$class" "$name"
    done
}

# Opens the viewer with Wine's `start` and checks what shows once its
# window does: that window, and no console.
opened_by_the_shell() {
    local what=$1 target=$2 windows
    stop_wine
    "$wine_run" "$prefix" start "$target" >/dev/null 2>&1 || fail "$what: start ended with status $?"
    until windows=$(shown_windows) && grep -qxF "quorvel.exe $title" <<<"$windows"; do
        sleep 0.2
    done
    if grep -q '^conhost.exe ' <<<"$windows"; then
        fail "$what: a console window shows beside the viewer's: $windows"
    fi
    stop_wine
}
opened_by_the_shell "the Start menu's Quorvel" "$shortcut"
opened_by_the_shell "quorvel.exe double-clicked" "Z:$(sed 's|/|\\|g' <<<"$programs")\\quorvel.exe"

# What reaches a terminal, without the console's escape sequences (the
# cursor's moves and the line ends it writes) and without spaces, which it
# writes as moves of the cursor.
terminal_text() { sed -E 's/\x1b\[[0-9;?]*[A-Za-z]//g' "$1" | tr -d ' \r' | sed '/^$/d'; }
until_banner_ends() {
    until [ -e "$1" ] && terminal_text "$1" | grep -qxF "${banner_end// /}"; do
        sleep 0.2
    done
}

# The banner written into a pipe, and into the console of a cmd that runs
# in a terminal of its own (script's).
stop_wine
"$wine_run" "$prefix" "$programs/quorvel.exe" >"$scratch/pipe.txt" 2>/dev/null &
until_banner_ends "$scratch/pipe.txt"
stop_wine
script -qfec "$(printf '%q ' "$wine_run" "$prefix" cmd /c "$(sed 's|/|\\|g' <<<"Z:$programs")\\quorvel.exe")" \
    "$scratch/terminal.txt" >/dev/null 2>&1 &
until_banner_ends "$scratch/terminal.txt"
stop_wine
# The first line and the last, when there is one, are script's own.
if ! diff <(terminal_text "$scratch/pipe.txt") \
    <(sed 1d "$scratch/terminal.txt" | terminal_text /dev/stdin | grep -v '^Scriptdone') >&2; then
    fail "the banner in the console differs from the banner in a pipe (spaces and empty lines left out)"
fi

[ "$failures" -eq 0 ]
