#!/bin/bash
# Text files written on a full disk: a small file system is mounted and filled, and the
# writers must refuse with an error and leave the old file as it was (before, an empty
# temporary file was renamed over it). Needs root to mount; skips (77) where it cannot.
set -u
tests=${1:?usage: full-disk.sh PATH-OF-zvt_app_tests}

if [ "$(id -u)" != 0 ]; then
    echo "full-disk: not root, cannot mount a file system; skipped"
    exit 77
fi
mnt=$(mktemp -d) || exit 1
mounted=
cleanup() {
    [ -n "$mounted" ] && umount "$mnt"
    rmdir "$mnt"
}
trap cleanup EXIT
if ! mount -t tmpfs -o size=200k,mode=0755 zvt-full-disk "$mnt" 2>/dev/null; then
    echo "full-disk: cannot mount a tmpfs here; skipped"
    exit 77
fi
mounted=1

old="$mnt/LUNAMEMO.txt"
head -c 482 /dev/zero | tr '\0' 'x' > "$old"
sum=$(md5sum < "$old")
# Fill what is left; dd stops at the first refused block.
dd if=/dev/zero of="$mnt/fill" bs=4k 2>/dev/null
if [ "$(df --output=avail "$mnt" | tail -1 | tr -d ' ')" != 0 ]; then
    echo "full-disk: the file system could not be filled"
    exit 1
fi

out=$(ZVT_FULL_DISK_DIR="$mnt" "$tests" --gtest_filter='FullDisk.*' 2>&1)
rc=$?
echo "$out"
fail=0
if [ $rc != 0 ]; then
    echo "full-disk: the writers did not refuse as they should (exit $rc)"
    fail=1
fi
if echo "$out" | grep -q SKIPPED || ! echo "$out" | grep -q 'PASSED.* 1 test'; then
    echo "full-disk: the full-disk test did not run"
    fail=1
fi
if [ "$(md5sum < "$old")" != "$sum" ]; then
    echo "full-disk: $old was changed ($(stat -c %s "$old") bytes)"
    fail=1
fi
leftovers=$(ls -A "$mnt" | grep -v -x -e LUNAMEMO.txt -e fill)
if [ -n "$leftovers" ]; then
    echo "full-disk: files left behind: $leftovers"
    fail=1
fi
[ $fail = 0 ] && echo "full-disk: old file kept, errors reported"
exit $fail
