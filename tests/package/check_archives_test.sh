#!/usr/bin/env bash
# tools/check-archives.py passes a tarball packed as the release packs one,
# and fails each planted fault with its own message: members out of a sorted
# walk's order, another owner, another time, a mode the umask chose, a gzip
# header with a name and time, a zip out of order.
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
failed=0
for entry in "${cases[@]}"; do
    IFS='#' read -r name command message <<<"$entry"
    rm -rf dist && mkdir dist
    (eval "$command") >"dist/$name"
    status=0
    output=$(python3 "$checkout/tools/check-archives.py" dist "$epoch" 2>&1) || status=$?
    if [ -z "$message" ]; then
        [ "$status" -eq 0 ] || { echo "FAILED: $name: rejected: $output"; failed=1; continue; }
    elif [ "$status" -eq 0 ] || ! grep -qF -- "$message" <<<"$output"; then
        echo "FAILED: $name: wanted '$message', got status $status: $output"
        failed=1
        continue
    fi
    echo "ok: $name${message:+: $message}"
done
exit "$failed"
