# Sourced by platform/windows/deps.sh and platform/wayland/deps.sh: freeglut's
# upstream sources, pinned by the SHA-256 of the upstream tarball, which is
# the only file of Debian's freeglut source package that is used (Debian's
# patches are for its own Linux packaging, and all of Debian's revisions of
# one upstream version share the tarball). The tarball is fetched once into
# build/freeglut-source/, the cache both ports read, with apt's source
# client under a private configuration there, so that the machine's own apt
# set-up stays as it was; it is checked against the pin whenever it is used.
#   unpack_freeglut_source FOLDER    the pinned sources, fresh, in FOLDER

freeglut_version=3.4.0
freeglut_sha256=3c0bcb915d9b180a97edaebd011b7a1de54583a838644dcd42bb0ea0c6f3eaec
freeglut_cache=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/build/freeglut-source
# shellcheck source=tools/debian-chroot.sh
. "$(dirname "${BASH_SOURCE[0]}")/debian-chroot.sh"
freeglut_tarball=$freeglut_cache/freeglut_$freeglut_version.orig.tar.gz

# What to do when the archive no longer gives the pinned tarball: the
# programs of both ports and the Wayland patches depend on its contents.
fail_freeglut_pin() {
    {
        echo "freeglut: $1"
        echo "tools/freeglut-source.sh pins freeglut $freeglut_version, SHA-256 $freeglut_sha256."
        echo "To move to the archive's freeglut: bring the patches in platform/wayland/patches/ up to date"
        echo "for it, build and test the Windows and Wayland ports with it, then set freeglut_version and"
        echo "freeglut_sha256 in tools/freeglut-source.sh to its version and its tarball's SHA-256."
        echo "(A damaged download goes with rm -r build/freeglut-source.)"
    } >&2
    exit 1
}

# Downloads the pinned upstream version's source package with apt, which
# checks its files against the archive's signed index, and keeps its
# tarball in the cache once it matches the pin.
fetch_freeglut_source() {
    local apt=$freeglut_cache/apt download=$freeglut_cache/download
    mkdir -p "$apt/lists/partial" "$apt/cache/archives/partial" "$apt/sources.list.d"
    debian_source_lines deb-src >"$apt/sources.list"
    if [ ! -s "$apt/sources.list" ]; then
        # A machine whose package lists were cleaned knows its archives only
        # once apt has read them again.
        if [ "$(id -u)" -eq 0 ]; then apt-get -qq update; else sudo apt-get -qq update; fi
        debian_source_lines deb-src >"$apt/sources.list"
    fi
    [ -s "$apt/sources.list" ] || { echo "No Debian archive in apt's sources" >&2; exit 1; }
    local options=(-o "Dir::Etc::SourceList=$apt/sources.list" -o "Dir::Etc::SourceParts=$apt/sources.list.d"
        -o "Dir::State::Lists=$apt/lists" -o "Dir::Cache=$apt/cache" -o "Debug::NoLocking=true" -o "APT::Sandbox::User=$(id -un)")
    apt-get "${options[@]}" -qq update
    # Any Debian revision of the pinned upstream version ([epoch:]3.4.0-N).
    local versions debian_version
    versions=$(apt-cache "${options[@]}" showsrc freeglut | sed -n 's/^Version: //p' | sort -u)
    debian_version=$(printf '%s\n' "$versions" | grep -E "^([0-9]+:)?${freeglut_version//./\\.}-" | head -n 1 || true)
    [ -n "$debian_version" ] ||
        fail_freeglut_pin "Debian's archives hold no source package of freeglut $freeglut_version, only: ${versions//$'\n'/ }."
    rm -rf "$download"
    mkdir -p "$download"
    (cd "$download" && apt-get "${options[@]}" -qq --download-only source "freeglut=$debian_version")
    local fetched=$download/${freeglut_tarball##*/}
    [ -f "$fetched" ] ||
        fail_freeglut_pin "freeglut $debian_version has no upstream tarball ${freeglut_tarball##*/}, but: $(cd "$download" && echo *)."
    check_freeglut_tarball "$fetched"
    mv "$fetched" "$freeglut_tarball"
    rm -rf "$download"
}

check_freeglut_tarball() {
    local actual
    actual=$(sha256sum "$1" | cut -d ' ' -f 1)
    [ "$actual" = "$freeglut_sha256" ] ||
        fail_freeglut_pin "build/freeglut-source/${1#"$freeglut_cache/"} has SHA-256 $actual."
}

unpack_freeglut_source() {
    local folder=$1
    # Both ports may fetch at once (tools/test.sh builds them side by side):
    # one fetches while the other waits, then finds the tarball there.
    mkdir -p "$freeglut_cache"
    (
        flock 9
        [ -f "$freeglut_tarball" ] || fetch_freeglut_source
    ) 9>"$freeglut_cache/.lock"
    check_freeglut_tarball "$freeglut_tarball"
    rm -rf "$folder"
    mkdir -p "$folder"
    tar -xf "$freeglut_tarball" -C "$folder" --strip-components=1
}
