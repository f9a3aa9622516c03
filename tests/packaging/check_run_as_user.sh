#!/usr/bin/env bash
# The run command on an installer's desktop: an ordinary user, with root only
# for installing packages. Usage: check_run_as_user.sh SOURCE_DIR BUILD_DIR
#
# As root, this makes a temporary user (removed at the end, also on failure)
# and a temporary folder that user owns, then:
#   1. runs scripts/install-deps.sh in the cases of the table below;
#   2. has that user start brenvola through scripts/run.sh, on a copy of the
#      sources, and checks that the image it creates belongs to the user and
#      that nothing in the copy was written by root.
#
# A package is made to look missing by a stand-in dpkg-query first on PATH,
# which reports that one package as not installed and asks the real
# dpkg-query about every other: nothing on the system changes. Stand-ins for
# sudo and apt-get record their calls instead of installing anything.
set -uo pipefail

if ((EUID != 0)); then
    echo "needs root to create a temporary user"
    exit 77
fi

src=$(cd "$1" && pwd -P)
build=$(cd "$2" && pwd -P)
user=brenvola-run-$$
tmp=$(mktemp -d)
pid=

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}
cleanup() {
    [[ -n $pid ]] && kill "$pid" 2>/dev/null
    # userdel refuses a user that still has processes.
    for p in $(pgrep -u "$user" 2>/dev/null); do kill -KILL "$p" 2>/dev/null; done
    wait 2>/dev/null
    userdel "$user" 2>/dev/null
    rm -rf "$tmp"
}
trap cleanup EXIT

useradd --no-create-home --shell /usr/sbin/nologin "$user" || exit 1
chmod 755 "$tmp"

# The stand-ins, in three folders put first on PATH. apt-get and sudo record
# "<user> <arguments>" in their logs. "missing" adds the dpkg-query that
# hides one package; "missing-no-sudo" is the whole PATH, without sudo.
missing_package=ninja-build
fakes=$tmp/fakes
mkdir -p "$fakes/recorders" "$fakes/missing" "$fakes/missing-no-sudo" "$tmp/home"
record() { printf '#!/bin/sh\necho "$(%q -un) $*" >>%q\n' "$(command -v id)" "$tmp/$1.log" >"$2/$1"; }
for dir in recorders missing missing-no-sudo; do
    record apt-get "$fakes/$dir"
done
for dir in recorders missing; do
    record sudo "$fakes/$dir"
done
for dir in missing missing-no-sudo; do
    cat >"$fakes/$dir/dpkg-query" <<EOF
#!/bin/sh
for a in "\$@"; do [ "\$a" = "$missing_package" ] && exit 1; done
exec /usr/bin/dpkg-query "\$@"
EOF
done
for tool in bash dirname grep; do
    ln -s "$(command -v "$tool")" "$fakes/missing-no-sudo/$tool"
done
chmod -R a+rX "$fakes"
chmod a+x "$fakes"/*/*
chown "$user" "$tmp/home"
touch "$tmp/apt-get.log" "$tmp/sudo.log"
chmod a+w "$tmp/apt-get.log" "$tmp/sudo.log"

deps=$src/scripts/install-deps.sh
install_args="install -y --no-install-recommends $missing_package"
through_sudo="$user -- env DEBIAN_FRONTEND=noninteractive sh -c"
through_sudo+=" apt-get update && apt-get install -y --no-install-recommends \"\$@\" sh $missing_package"
# name | runs as | stand-ins | exit status | apt-get log | sudo log | output has
cases=(
    "all present|$user|recorders|0|||"
    "root installs|root|missing|0|root update\nroot $install_args||Installing: $missing_package"
    "user through sudo|$user|missing|0||$through_sudo|Installing $missing_package with apt-get: sudo asks for your password"
    "user without sudo|$user|missing-no-sudo|1|||    apt-get update && apt-get $install_args"
)
for row in "${cases[@]}"; do
    IFS='|' read -r name who fake want_status want_apt want_sudo want_text <<<"$row"
    : >"$tmp/apt-get.log"
    : >"$tmp/sudo.log"
    path=$fakes/$fake:$PATH
    [[ $fake == missing-no-sudo ]] && path=$fakes/$fake
    out=$(runuser -u "$who" -- env HOME="$tmp/home" PATH="$path" bash "$deps" 2>&1)
    status=$?
    [[ $status == "$want_status" ]] || fail "$name: exit status $status, not $want_status"
    [[ $(<"$tmp/apt-get.log") == "$(printf '%b' "$want_apt")" ]] ||
        fail "$name: apt-get ran as: $(<"$tmp/apt-get.log")"
    [[ $(<"$tmp/sudo.log") == "$(printf '%b' "$want_sudo")" ]] ||
        fail "$name: sudo ran: $(<"$tmp/sudo.log")"
    # Nothing said when nothing is missing; one line before sudo asks.
    if [[ -z $want_text ]]; then
        [[ -z $out ]] || fail "$name: said '$out'"
    else
        grep -qF -- "$want_text" <<<"$out" || fail "$name: no '$want_text' in: $out"
    fi
    if [[ -n $want_sudo && $(wc -l <<<"$out") != 1 ]]; then
        fail "$name: more than one line before sudo: $out"
    fi
done


# The run command, by the user, on its own copy of the sources; the build
# folders of the checkout (this test's own among them) are left behind.
clone=$tmp/clone
mkdir -p "$clone"
for entry in "$src"/* "$src"/.[!.]*; do
    [[ -e $entry ]] || continue
    case ${entry##*/} in build* | .git | work*) continue ;; esac
    [[ $entry == "$build" ]] && continue
    cp -a "$entry" "$clone/"
done
card="$tmp/card"
chown -R "$user" "$clone"
install -d -o "$user" "$card"
runuser -u "$user" -- env HOME="$tmp/home" PATH="$fakes/recorders:$PATH" QT_QPA_PLATFORM=offscreen \
    bash "$clone/scripts/run.sh" "$card" >"$tmp/run.log" 2>&1 &
pid=$!
image=$card/BRENVOLA.E2P
# The run command builds the program first; then it creates the image.
for ((i = 0; i < 3000; i++)); do
    [[ $(stat -c %s "$image" 2>/dev/null) == 2048 ]] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.2
done
program=$(pgrep -u "$user" -x brenvola)
[[ -n $program ]] || fail "brenvola is not running as $user"
[[ $(readlink "/proc/$program/cwd" 2>/dev/null) == "$card" ]] || fail "brenvola runs elsewhere"
[[ $(stat -c %U "$image" 2>/dev/null) == "$user" ]] ||
    fail "the image belongs to '$(stat -c %U "$image" 2>/dev/null)', not $user"
python3 -c 'import sys; sys.exit(open(sys.argv[1],"rb").read() != b"\xff"*2048)' "$image" ||
    fail "the new image is not 2048 bytes of 0xFF"
[[ ! -s $tmp/sudo.log ]] || fail "the run command called sudo: $(<"$tmp/sudo.log")"
foreign=$(find "$clone" "$card" ! -user "$user" | head -n 5)
[[ -z $foreign ]] || fail "files not owned by $user: $foreign"
[[ -n $program ]] && kill "$program"
wait "$pid" 2>/dev/null

if ((failures)); then
    cat "$tmp/run.log" >&2
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "ok"
