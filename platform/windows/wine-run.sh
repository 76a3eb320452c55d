#!/usr/bin/env bash
# Runs a Windows program under Wine in a prefix of the build tree's own,
# made on first use (never the user's ~/.wine), with Wine's own diagnostics
# off and without its menu builder, which would copy the prefix's Start menu
# entries into the desktop menus of the user's home; the program's status is
# this script's.
#   platform/windows/wine-run.sh [--own-server] PREFIX PROGRAM.exe [ARGUMENT...]
#   platform/windows/wine-run.sh --fresh PREFIX
# --own-server first stops whatever still runs in the prefix, so that the
# program gets a Wine server and desktop of its own on the current DISPLAY:
# for tests that run one at a time, each on an X server of its own.
# --fresh makes the prefix anew and runs nothing.
# The programs are 64-bit, so this starts Wine's 64-bit loader itself, never
# Debian's `wine` or `wineboot`: those start the 32-bit loader whenever some
# wine32 package is installed, and apt takes one of armhf to meet wine64's
# recommendation once dpkg knows armhf, whose loader cannot run here.
set -euo pipefail
own_server=false
fresh=false
case "${1-}" in
    --own-server) own_server=true; shift ;;
    --fresh) fresh=true; shift ;;
esac
prefix=$1
shift

# Debian keeps the loader out of PATH; Wine's own builds put it there.
loader=$(command -v wine64 || echo /usr/lib/wine/wine64)
[ -x "$loader" ] || { echo "wine-run.sh: no 64-bit Wine loader (Debian package wine64)" >&2; exit 1; }
# Wine starts the prefix's other processes through WINELOADER.
export WINELOADER=$loader
export WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
mkdir -p "$(dirname "$prefix")"
if $fresh; then
    wineserver -k >/dev/null 2>&1 || true
    rm -rf "$prefix"
fi
# Programs started side by side wait for the one that makes the prefix.
(
    flock 9
    if [ ! -e "$prefix/system.reg" ]; then
        DISPLAY='' "$loader" wineboot -i >/dev/null 2>&1
        wineserver -w
    fi
) 9>"$prefix.lock"

$fresh && exit 0
if $own_server; then
    wineserver -k >/dev/null 2>&1 || true
    wineserver -w
fi
exec "$loader" "$@"
