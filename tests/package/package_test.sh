#!/usr/bin/env bash
# Builds the .deb and the source package with dpkg-buildpackage from a
# scratch copy of the checkout's tracked files (tools/build-deb.sh) and
# checks them: the .deb's control fields, lintian on both, the manual pages,
# desktop entry, icons and AppStream data, that its changelog, AppStream
# release and version agree, that its AppStream keywords are the desktop
# entry's and that its copyright file names every holder LICENSE names. Then
# unpacks it into a scratch root and, under Xvfb, runs the unpacked
# quorvel-trace until its start-up trace and first compile have appeared,
# and the unpacked viewer until its window carries the class its desktop
# entry names. The Xvfb is DISPLAY_LAUNCHER's, the display launcher of a
# build for this machine (bin/quorvel-display). Given a .deb with --deb, it
# checks that package instead (a cross build's, say), whose programs run
# through LAUNCHER, a command and its options (qemu-arm-static -cpu
# cortex-a7, say).
#   tests/package/package_test.sh [--deb DEB] SOURCE_DIR DISPLAY_LAUNCHER [LAUNCHER...]
set -euo pipefail

# The start-up trace and one compile: 16 + 65 lines.
expected_lines=81

# Waits up to a minute for a command to succeed, polling.
poll() {
    local tries
    for ((tries = 0; tries < 1200; tries++)); do
        "$@" && return 0
        sleep 0.05
    done
    return 1
}

if [ "${1:-}" = "--inside-xvfb" ]; then
    root=$2 scratch=$3
    launcher=("${@:4}")
    output=$scratch/trace.txt
    : >"$output"
    "${launcher[@]}" "$root/usr/games/quorvel-trace" >"$output" 2>"$output.err" &
    pid=$!
    # The program only ends on Escape or a signal; its output arrives one
    # compile at a time, so wait for the lines rather than for a time.
    trace_done() { [ "$(wc -l <"$output")" -ge "$expected_lines" ] || ! kill -0 "$pid" 2>/dev/null; }
    poll trace_done || true
    status=0
    kill -TERM "$pid" 2>/dev/null || status=$?
    wait "$pid" 2>/dev/null || true
    [ "$status" -eq 0 ] || { echo "quorvel-trace had ended before it was stopped:" >&2; cat "$output.err" >&2; exit 1; }

    "${launcher[@]}" "$root/usr/games/quorvel" >/dev/null 2>"$scratch/viewer.err" &
    pid=$!
    # WM_CLASS(STRING) = "quorvel", "Quorvel" once the window exists and is named.
    window_class() {
        local window
        window=$(xwininfo -root -tree | awk '/Blog: / { print $1; exit }')
        [ -n "$window" ] && xprop -id "$window" WM_CLASS | grep -o '"[^"]*"$' | tr -d '"' >"$scratch/class.txt" &&
            [ -s "$scratch/class.txt" ]
    }
    # An ended viewer will show no window: no need to wait the limit out.
    class_or_end() { window_class || ! kill -0 "$pid" 2>/dev/null; }
    poll class_or_end && [ -s "$scratch/class.txt" ] || {
        echo "no window with a class: $(cat "$scratch/viewer.err")" >"$scratch/class.txt"
    }
    kill -TERM "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    exit 0
fi

given=""
if [ "$1" = --deb ]; then
    given=$(realpath "$2")
    shift 2
fi
source=$(realpath "$1")
display_launcher=$2
launcher=("${@:3}")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}
for tool in dpkg-buildpackage dh lintian desktop-file-validate appstreamcli dpkg-parsechangelog xwininfo xprop; do
    command -v "$tool" >/dev/null 2>&1 || fail "$tool is missing (tools/setup.sh build test installs it)"
done
[ "$failures" -eq 0 ] || exit 1

# What lintian checks: the .deb, and the source package beside the one built here.
if [ -n "$given" ]; then
    deb=$given
    checked=("$deb")
else
    deb=$("$source/tools/build-deb.sh" --copy "$source" "$scratch/out")
    checked=("$deb" "$scratch"/out/*.dsc)
fi

# Control fields. Depends comes from the shared-library scan, so it must name
# the packages that hold the GL, GLU and GLUT libraries the programs link.
field() { dpkg-deb --field "$deb" "$1"; }
version=$(field Version)
[ "$(field Package)" = quorvel ] || fail "Package is '$(field Package)'"
[ "$(field Section)" = games ] || fail "Section is '$(field Section)'"
# Debian's form: a name, then an address in angle brackets.
[[ "$(field Maintainer)" =~ ^[^\<]+\ \<[^@\>\ ]+@[^@\>\ ]+\>$ ]] || fail "Maintainer is '$(field Maintainer)'"
[ -n "$(field Description)" ] || fail "Description is empty"
depends=$(field Depends)
[ -n "$depends" ] || fail "Depends is empty"
for library in 'libc6' 'libgl1|libopengl0' 'libglu1' 'libglut|freeglut'; do
    grep -Eq "(^|[ ,|])($library)" <<<"$depends" || fail "Depends lacks $library: $depends"
done

# Every tag lintian knows, down to the pedantic, informational and
# experimental ones, fails.
lintian --pedantic --display-info --display-experimental "${checked[@]}" >"$scratch/lintian.txt" \
    2>"$scratch/lintian.err" || fail "lintian failed: $(cat "$scratch/lintian.err")"
[ ! -s "$scratch/lintian.txt" ] ||
    fail "lintian --pedantic --display-info --display-experimental: $(cat "$scratch/lintian.txt")"

root=$scratch/root
dpkg -x "$deb" "$root"
for file in usr/games/quorvel usr/games/quorvel-trace; do
    [ -x "$root/$file" ] || fail "$file is not in the package or not executable"
done
# The pages are gzipped where the build found gzip; gzip -dcf reads both forms.
for name in quorvel quorvel-trace; do
    pages=("$root"/usr/share/man/man6/"$name".6*)
    page=${pages[0]}
    if [ ${#pages[@]} -ne 1 ] || [ ! -s "$page" ]; then
        fail "usr/share/man/man6/$name.6 is not in the package"
        continue
    fi
    if command -v groff >/dev/null 2>&1; then
        warnings=$(gzip -dcf "$page" | groff -man -Tutf8 -ww -z 2>&1)
        [ -z "$warnings" ] || fail "$name.6 renders with warnings: $warnings"
    fi
done

# The desktop entry: valid, starting the packaged viewer, with its icon at
# every size.
entries=("$root"/usr/share/applications/*.desktop)
entry=${entries[0]}
if [ ${#entries[@]} -ne 1 ] || [ ! -f "$entry" ]; then
    fail "expected one desktop entry, found: ${entries[*]}"
else
    validation=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate failed"
    [ -z "$validation" ] || fail "desktop-file-validate: $validation"
    key() { sed -n "s/^$1=//p" "$entry"; }
    [ "$(key Exec)" = /usr/games/quorvel ] || fail "the desktop entry's Exec is '$(key Exec)'"
    for size in 48 64 128 256; do
        icon=usr/share/icons/hicolor/${size}x${size}/apps/$(key Icon).png
        file "$root/$icon" 2>&1 | grep -q "PNG image data, $size x $size," || fail "$icon: $(file "$root/$icon")"
    done
fi

# The AppStream data: valid, naming the desktop entry, showing the README's
# picture and releasing this version on the day of the changelog's top entry.
metainfos=("$root"/usr/share/metainfo/*.metainfo.xml)
metainfo=${metainfos[0]}
if [ ${#metainfos[@]} -ne 1 ] || [ ! -f "$metainfo" ]; then
    fail "expected one metainfo file, found: ${metainfos[*]}"
else
    appstreamcli validate --pedantic --no-net "$metainfo" >"$scratch/appstream.txt" 2>&1 ||
        fail "appstreamcli validate failed: $(cat "$scratch/appstream.txt")"
    # Issues are listed as E:, W:, I: or P: lines, the last line sums up.
    ! grep -Eq '^[EWIP]: ' "$scratch/appstream.txt" || fail "appstreamcli validate: $(cat "$scratch/appstream.txt")"
    element() { sed -n "s|.*<$1[^>]*>\(.*\)</$1>.*|\1|p" "$metainfo" | head -n 1; }
    [ "$(element launchable)" = "$(basename "${entry:-none}")" ] ||
        fail "the launchable is '$(element launchable)', the desktop entry $(basename "${entry:-none}")"
    homepage=$(sed -n 's|.*<url type="homepage">\(.*\)</url>.*|\1|p' "$metainfo")
    picture=$(sed -n 's|.*<image type="source" width="\([0-9]*\)" height="\([0-9]*\)">\(.*\)</image>.*|\1 \2 \3|p' "$metainfo")
    read -r width height url <<<"$picture"
    [ "${url:-}" = "${homepage%/}/docs/quorvel.png" ] || fail "the screenshot is '${url:-}', not the README's picture"
    file "$source/docs/quorvel.png" | grep -q "PNG image data, ${width:-0} x ${height:-0}," ||
        fail "the screenshot is said to be ${width:-?} x ${height:-?}: $(file "$source/docs/quorvel.png")"
    # A software centre that reads only the metainfo finds the viewer by the
    # same words as a menu that reads the desktop entry.
    keywords=$(sed -n 's|.*<keyword>\(.*\)</keyword>.*|\1;|p' "$metainfo" | tr -d '\n')
    [ -n "$keywords" ] && [ "$keywords" = "$(key Keywords)" ] ||
        fail "the AppStream keywords are '$keywords', the desktop entry's '$(key Keywords)'"
    changelog=$root/usr/share/doc/quorvel/changelog.gz
    if [ -f "$changelog" ]; then
        gzip -dc "$changelog" >"$scratch/changelog"
        top_version=$(dpkg-parsechangelog -l "$scratch/changelog" -S Version)
        top_date=$(date -u -d "$(dpkg-parsechangelog -l "$scratch/changelog" -S Date)" +%F)
        [ "$top_version" = "$version" ] || fail "the changelog's top entry is $top_version, the package $version"
        latest=$(grep -o -m 1 '<release [^>]*>' "$metainfo")
        [ "$latest" = "<release version=\"$version\" date=\"$top_date\">" ] ||
            fail "the AppStream data's latest release is '$latest', not $version of $top_date"
    fi
fi

# Every holder that LICENSE names, with the years, in the copyright file's
# Copyright fields (a field's value runs on in the lines indented under it).
copyright=$root/usr/share/doc/quorvel/copyright
awk '/^Copyright:/ { sub(/^Copyright: */, ""); print; on = 1; next }
     on && /^ / { sub(/^ +/, ""); print; next }
     { on = 0 }' "$copyright" >"$scratch/holders.txt"
while read -r holder; do
    grep -qxF "$holder" "$scratch/holders.txt" || fail "the copyright file does not name '$holder', whom LICENSE names"
done < <(sed -n 's/^Copyright (c) //p' "$source/LICENSE")
grep -q '^Copyright (c) ' "$source/LICENSE" || fail "LICENSE names no holder"
[ "$failures" -eq 0 ] || exit 1

"$display_launcher" xvfb -- "$0" --inside-xvfb "$root" "$scratch" "${launcher[@]}" || exit 1

# What the first compile of the run prints: the marking of all sixteen pieces,
# then ModelCube and the revolving of pieces 0, 1, 4 and 5 of each group.
{
    for type in 0 1; do
        for no in 0 1 2 3 4 5 6 7; do printf 'No.%d Type.%d \n' "$no" "$type"; done
    done
    printf 'ModelCube\n'
    for type in 0 1; do
        vertices=$((type == 0 ? 6 : 8))
        for no in 0 1 4 5; do
            printf 'Revolve: Angle:2 No.%d Type.%d \n' "$no" "$type"
            for ((v = 0; v < vertices; v++)); do printf 'RevolveVertices\n'; done
        done
    done
} >"$scratch/expected.txt"

if ! head -n "$expected_lines" "$scratch/trace.txt" | cmp -s - "$scratch/expected.txt"; then
    fail "the installed quorvel-trace's first $expected_lines lines differ from the expected trace:"
    diff <(head -n "$expected_lines" "$scratch/trace.txt") "$scratch/expected.txt" >&2 || true
fi
startup_class=$(sed -n 's/^StartupWMClass=//p' "$entry")
[ "$(cat "$scratch/class.txt")" = "$startup_class" ] ||
    fail "the viewer's window class is '$(cat "$scratch/class.txt")', its desktop entry's StartupWMClass '$startup_class'"
[ "$failures" -eq 0 ] || exit 1

echo "package $(basename "$deb"): Depends: $depends"
echo "lintian --pedantic --display-info --display-experimental on $(basename -a "${checked[@]}" | paste -sd ' '), desktop-file-validate and appstreamcli validate --pedantic --no-net: no issue"
echo "the AppStream keywords are the desktop entry's; the copyright file names every holder LICENSE names"
echo "installed quorvel-trace printed the expected first $expected_lines lines"
echo "installed quorvel's window has the class $startup_class, as its desktop entry says"
