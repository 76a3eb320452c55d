# Sourced by platform/windows/deps.sh and platform/wayland/deps.sh: fetches the
# upstream sources of Debian's freeglut source package with apt's source
# client under a private configuration in DEPS/apt, so that the machine's own
# apt set-up stays as it was, and unpacks them into DEPS/source/freeglut.
#   fetch_freeglut_source DEPS

# A source list with the addresses of the machine's Debian archives, the
# suites and components it uses, as deb-src lines.
write_source_list() {
    apt-get indextargets --format '$(ORIGIN)|$(SITE)|$(RELEASE)|$(COMPONENT)' 'Identifier: Packages' |
        awk -F'|' '$1 == "Debian" { print "deb-src " $2 " " $3 " " $4 }' | sort -u
}

fetch_freeglut_source() {
    local deps=$1
    local apt=$deps/apt
    mkdir -p "$apt/lists/partial" "$apt/cache/archives/partial" "$apt/sources.list.d" "$deps/source"
    write_source_list >"$apt/sources.list"
    if [ ! -s "$apt/sources.list" ]; then
        # A machine whose package lists were cleaned knows its archives only
        # once apt has read them again.
        if [ "$(id -u)" -eq 0 ]; then apt-get -qq update; else sudo apt-get -qq update; fi
        write_source_list >"$apt/sources.list"
    fi
    [ -s "$apt/sources.list" ] || { echo "No Debian archive in apt's sources" >&2; exit 1; }
    local options=(-o "Dir::Etc::SourceList=$apt/sources.list" -o "Dir::Etc::SourceParts=$apt/sources.list.d"
        -o "Dir::State::Lists=$apt/lists" -o "Dir::Cache=$apt/cache" -o "Debug::NoLocking=true" -o "APT::Sandbox::User=$(id -un)")
    apt-get "${options[@]}" -qq update
    # Only the upstream tarball is unpacked: Debian's patches are for its own
    # Linux packaging.
    (cd "$deps/source" && apt-get "${options[@]}" -qq --download-only source freeglut)
    local tarball
    tarball=$(ls "$deps/source"/freeglut_*.orig.tar.* | head -n 1)
    rm -rf "$deps/source/freeglut"
    mkdir "$deps/source/freeglut"
    tar -xf "$tarball" -C "$deps/source/freeglut" --strip-components=1
}
