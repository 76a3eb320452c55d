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
set -euo pipefail
own_server=false
fresh=false
case "${1-}" in
    --own-server) own_server=true; shift ;;
    --fresh) fresh=true; shift ;;
esac
prefix=$1
shift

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
        DISPLAY='' wineboot -i >/dev/null 2>&1
        wineserver -w
    fi
) 9>"$prefix.lock"

$fresh && exit 0
if $own_server; then
    wineserver -k >/dev/null 2>&1 || true
    wineserver -w
fi
exec wine "$@"
