#!/usr/bin/env bash
# deps_lock_test.sh DEPS_SCRIPT: while another package run holds the lock, scripts/deps.sh says
# so in one line and waits, then installs with apt's own lock timeout. The package tools are
# stand-ins on the PATH that report every package missing and log what apt-get is asked.
set -euo pipefail
deps="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

mkdir "$work/bin"
printf '#!/bin/sh\nexit 1\n' >"$work/bin/dpkg-query"
printf '#!/bin/sh\nexec "$@"\n' >"$work/bin/sudo"
cat >"$work/bin/apt-get" <<STANDIN
#!/bin/sh
held=free
lslocks --noheadings --output PATH | grep -qxF "$work/lock" && held=held
echo "\$held \$*" >>"$work/apt.log"
STANDIN
chmod +x "$work/bin/"*
touch "$work/lock"
flock "$work/lock" sleep 4 &
sleep 0.5

PATH="$work/bin:$PATH" TESSILO_PACKAGE_LOCKS="$work/lock" "$deps" 2>"$work/err"
said=$(grep -c "Waiting for another package run" "$work/err" || true)
[ "$said" = 1 ] || fail "the wait was said $said times: $(cat "$work/err")"
grep -q "^held" "$work/apt.log" && fail "apt-get ran while the lock was held"
grep -q "^free update" "$work/apt.log" || fail "no update: $(cat "$work/apt.log")"
grep -q "^free install .*-o DPkg::Lock::Timeout=" "$work/apt.log" ||
  fail "install without a lock timeout: $(cat "$work/apt.log")"

: >"$work/apt.log"
PATH="$work/bin:$PATH" TESSILO_PACKAGE_LOCKS="$work/lock" "$deps" 2>"$work/err"
grep -q "Waiting" "$work/err" && fail "waited with no lock held"
echo "deps.sh waited for the lock once and installed with apt's lock timeout"
