# Sourced by the Wine tests that read a Windows program's version
# information back (the programs' and the installer's).

# Prints each line that EXE's version information lacks, as windres writes
# it back: the numeric FILEVERSION and PRODUCTVERSION of VERSION, and for
# each NAME|TEXT given, VALUE "NAME", "TEXT".
missing_version_info() {
    local exe=$1 version=$2 rc line pair
    shift 2
    rc=$(x86_64-w64-mingw32-windres -i "$exe" -O rc | sed 's/^ *//')
    for line in "FILEVERSION ${version//./, }, 0" "PRODUCTVERSION ${version//./, }, 0"; do
        grep -qxF -- "$line" <<<"$rc" || echo "$line"
    done
    for pair in "$@"; do
        line="VALUE \"${pair%%|*}\", \"${pair#*|}\""
        grep -qxF -- "$line" <<<"$rc" || echo "$line"
    done
}
