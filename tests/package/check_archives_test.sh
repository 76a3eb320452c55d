#!/usr/bin/env bash
# tools/check-archives.py passes a tarball packed as the release packs one,
# and fails each planted fault with its own message: members out of a sorted
# walk's order, another owner, another time, a mode the umask chose, a gzip
# header with a name and time, a zip out of order; and an installer script
# written as tools/release.sh's installer is packed, against one that packs a
# folder with File /r, files out of order, an uninstaller that deletes in
# another order or misses a file, and folders removed outside in.
#   tests/package/check_archives_test.sh CHECKOUT SCRATCH
set -euo pipefail
checkout=$1 scratch=$2
epoch=1700000000
rm -rf "$scratch"
mkdir -p "$scratch/tree/a/b" "$scratch/dist"
cd "$scratch"
printf 'x\n' >tree/a/b/file
printf 'y\n' >tree/a.txt
printf 'z\n' >tree/z
chmod 644 tree/a/b/file tree/a.txt tree/z
chmod 755 tree tree/a tree/a/b
touch -d "@$epoch" tree/a/b/file tree/a.txt tree/z tree/a/b tree/a tree
fixed=(--format=gnu --mtime="@$epoch" --owner=0 --group=0 --numeric-owner)

# NAME # COMMAND that writes dist/NAME # the message it must give ("" passes)
cases=(
    "sorted.tar.gz#tar --sort=name ${fixed[*]} -C tree -cf - . | gzip -9 -n#"
    "unsorted.tar.gz#tar --no-recursion ${fixed[*]} -C tree -cf - . z a.txt a a/b a/b/file | gzip -9 -n#a: comes after a.txt"
    "owner.tar.gz#tar --sort=name --format=gnu --mtime=@$epoch --owner=1000 --group=0 --numeric-owner -C tree -cf - . | gzip -9 -n#owned by 1000:0"
    "time.tar.gz#tar --sort=name --format=gnu --mtime=@$((epoch + 1)) --owner=0 --group=0 --numeric-owner -C tree -cf - . | gzip -9 -n#time $((epoch + 1))"
    "mode.tar.gz#tar --sort=name ${fixed[*]} --mode=go-r -C tree -cf - . | gzip -9 -n#mode 600"
    "header.tar.gz#tar --sort=name ${fixed[*]} -C tree -cf header.tar . && gzip -9 -c header.tar#carries a file name"
    "unsorted.zip#cd tree && TZ=UTC zip -X -D -q - z a.txt a/b/file#a.txt: comes after z"
)
# The install and uninstall steps of an installer script, as
# platform/windows/installer-lists.cmake writes them: FILES in order, then
# the folders to remove.
installer_script() {
    local files=$1 deletes=$2 folders=$3 name
    printf 'Section "-Core installation"\n  SetOutPath "$INSTDIR"\n'
    for name in $files; do
        [ "$name" = /r ] && { printf '  File /r "${INST_DIR}\\*.*"\n'; continue; }
        printf '  File "${INST_DIR}\\%s"\n' "${name//\//\\}"
    done
    printf 'SectionEnd\nSection "Uninstall"\n'
    for name in $deletes; do printf '  Delete "$INSTDIR\\%s"\n' "${name//\//\\}"; done
    for name in $folders; do printf '  RMDir "$INSTDIR\\%s"\n' "${name//\//\\}"; done
    printf '  Delete "$INSTDIR\\Uninstall.exe"\n  RMDir "$INSTDIR"\nSectionEnd\n'
}
sorted_files="README.txt licences/a.txt licences/sub/b.txt quorvel-trace.exe quorvel.exe"
# NAME # FILES # DELETES # FOLDERS # the message it must give ("" passes)
installer_cases=(
    "sorted.nsi#$sorted_files#$sorted_files#licences/sub licences#"
    "file-r.nsi#/r#$sorted_files#licences/sub licences#packs a folder with File /r"
    "files-unsorted.nsi#README.txt licences/a.txt licences/sub/b.txt quorvel.exe quorvel-trace.exe#$sorted_files#licences/sub licences#quorvel-trace.exe: comes after quorvel.exe"
    "deletes-unsorted.nsi#$sorted_files#README.txt licences/sub/b.txt licences/a.txt quorvel-trace.exe quorvel.exe#licences/sub licences#uninstaller: deletes README.txt licences/sub/b.txt"
    "delete-missing.nsi#$sorted_files#README.txt licences/a.txt licences/sub/b.txt quorvel-trace.exe#licences/sub licences#uninstaller: deletes"
    "folders-outside-in.nsi#$sorted_files#$sorted_files#licences licences/sub#removes the folders licences licences/sub"
)

failed=0
# Runs the check on dist/ (and an installer script, if given) and expects
# MESSAGE in its complaint, or none when MESSAGE is empty.
expect() {
    local name=$1 message=$2 status=0 output
    shift 2
    output=$(python3 "$checkout/tools/check-archives.py" dist "$epoch" "$@" 2>&1) || status=$?
    if [ -z "$message" ]; then
        [ "$status" -eq 0 ] || { echo "FAILED: $name: rejected: $output"; failed=1; return; }
    elif [ "$status" -eq 0 ] || ! grep -qF -- "$message" <<<"$output"; then
        echo "FAILED: $name: wanted '$message', got status $status: $output"
        failed=1
        return
    fi
    echo "ok: $name${message:+: $message}"
}
rm -rf dist && mkdir dist
for entry in "${installer_cases[@]}"; do
    IFS='#' read -r name files deletes folders message <<<"$entry"
    installer_script "$files" "$deletes" "$folders" >"$name"
    expect "$name" "$message" "$name"
done
for entry in "${cases[@]}"; do
    IFS='#' read -r name command message <<<"$entry"
    rm -rf dist && mkdir dist
    (eval "$command") >"dist/$name"
    expect "$name" "$message"
done
exit "$failed"
