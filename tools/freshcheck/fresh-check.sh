#!/bin/sh
# Proves that the README's set-up is complete: builds a minimal Debian 12 root (mmdebstrap
# --variant=minbase, with git, ca-certificates and sudo, as on a bare machine), clones the
# repository's committed HEAD into it as CI would, and there, as root, does what the README
# tells a new user: install make, then `make run` (built, and started for a few seconds on the
# offscreen platform), `make test` and `make package`. Any package the Makefile forgets to
# install makes one of them fail. Prints how long each step and the whole check took.
#
# Needs root, network access to Debian's mirror and some 8 GB of disk. The mounts of the root
# (/proc, /sys, /dev) live in a mount namespace of their own, so none is left behind however
# the check ends; the root is removed when the check passes and kept for a look when it fails
# (the next check starts afresh).
#
# Usage: sh tools/freshcheck/fresh-check.sh WORKDIR [TARGET...]
#   TARGET: run, or any target of the Makefile (default: run test package).
set -eu

if [ "${1:-}" = --inside ]; then
    # Second half, in a new mount and PID namespace: mount what the root needs, then run the
    # README's steps inside it. A new PID namespace ends every process left over (Xvfb...).
    root=$2
    shift 2
    cleanup() {
        umount -R "$root/dev" "$root/sys" "$root/proc" 2>/dev/null || true
    }
    trap cleanup EXIT
    trap 'exit 130' INT
    trap 'exit 143' TERM
    mount -t proc proc "$root/proc"
    mount --rbind /sys "$root/sys"
    mount --make-rslave "$root/sys"
    mount --rbind /dev "$root/dev"
    mount --make-rslave "$root/dev"
    # Shared memory of its own, not the host's.
    mount -t tmpfs -o mode=1777,nosuid,nodev shm "$root/dev/shm"

    status=0
    chroot "$root" /usr/bin/env -i HOME=/root LANG=C.UTF-8 TERM="${TERM:-dumb}" \
        PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
        /bin/sh -s "$@" <<'EOF' || status=$?
set -eu
cd /root/pinelume
step() {
    echo "fresh-check: $1"
    started=$(date +%s)
}
took() {
    echo "fresh-check: $1 took $(($(date +%s) - started)) s"
    timings="$timings
  $1: $(($(date +%s) - started)) s"
}
timings=

# The README: a minimal Debian may lack make itself.
step "installing make"
sudo apt-get update -q
sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -q make
took "apt-get install make"

for target in "$@"; do
    if [ "$target" = run ]; then
        # `make run` builds the program and starts it. With no display here, it starts on
        # the offscreen platform and must still be running after a few seconds.
        step "make build (make run's build)"
        make build
        took "make build"
        step "make run, stopped after 15 s"
        runstatus=0
        QT_QPA_PLATFORM=offscreen timeout 15 make run || runstatus=$?
        if [ "$runstatus" != 124 ]; then
            echo "fresh-check: make run ended with status $runstatus before it was stopped" >&2
            exit 1
        fi
        took "make run"
    else
        step "make $target"
        make "$target"
        took "make $target"
    fi
done
echo "fresh-check: in the root:$timings"
EOF
    exit $status
fi

if [ $# -lt 1 ]; then
    echo "usage: sh tools/freshcheck/fresh-check.sh WORKDIR [TARGET...]" >&2
    exit 2
fi
if [ "$(id -u)" != 0 ]; then
    echo "fresh-check: needs root (mmdebstrap, chroot and mount)" >&2
    exit 2
fi
work=$1
shift
[ $# -gt 0 ] || set -- run test package

here=$(cd "$(dirname "$0")" && pwd)
repo=$(git -C "$here" rev-parse --show-toplevel)
commit=$(git -C "$repo" rev-parse HEAD)
mkdir -p "$work"
work=$(cd "$work" && pwd)
root=$work/root
started=$(date +%s)

if [ -n "$(git -C "$repo" status --porcelain --untracked-files=no)" ]; then
    echo "fresh-check: uncommitted changes are not checked, only the commit $commit"
fi

# A left-over root from a failed check goes first: the check starts from nothing. Its mounts
# were in a namespace that has ended, so only plain files remain.
if [ -e "$root" ]; then
    echo "fresh-check: removing the previous root $root"
    rm -rf --one-file-system "$root"
fi

echo "fresh-check: creating a minimal Debian 12 root in $root"
mmdebstrap --mode=root --variant=minbase --include=git,ca-certificates,sudo bookworm "$root"
cp /etc/resolv.conf "$root/etc/resolv.conf"
[ -e /etc/hosts ] && cp /etc/hosts "$root/etc/hosts"
rooted=$(date +%s)

# A clean clone, as CI makes: only what is committed.
echo "fresh-check: cloning $commit"
git clone --quiet --no-local "$repo" "$root/root/pinelume"
git -C "$root/root/pinelume" checkout --quiet --detach "$commit"

status=0
unshare --mount --pid --fork --propagation private sh "$here/fresh-check.sh" --inside "$root" "$@" ||
    status=$?
finished=$(date +%s)
elapsed=$((finished - started))
summary="root $((rooted - started)) s, in the root $((finished - rooted)) s"
if [ "$status" != 0 ]; then
    echo "fresh-check: FAILED after $((elapsed / 60)) min $((elapsed % 60)) s ($summary);" \
        "the root stays in $root" >&2
    exit "$status"
fi
rm -rf --one-file-system "$root"
echo "fresh-check: passed in $((elapsed / 60)) min $((elapsed % 60)) s ($summary), commit $commit"
