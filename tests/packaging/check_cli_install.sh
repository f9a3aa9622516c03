#!/usr/bin/env bash
# Checks of brenvola-image's install: the staged program runs, its manual
# pages and bash completion are where Debian looks for them and work, and the
# .deb carries them. Usage: check_cli_install.sh BUILD_DIR WORK_DIR
set -uo pipefail

build=$(cd "$1" && pwd)
work=$(realpath -m "$2")
stage=$work/stage
usr=$stage/usr

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

rm -rf "$work"
mkdir -p "$stage"
DESTDIR=$stage cmake --install "$build" --prefix /usr >"$work/install.log" 2>&1 || {
    cat "$work/install.log" >&2
    echo "FAIL: cmake --install" >&2
    exit 1
}

# The program, beside the window's.
program=$usr/bin/brenvola-image
[[ -x $program ]] || fail "usr/bin/brenvola-image missing or not executable"
[[ $("$program" --version) == "brenvola-image "[0-9]* ]] || fail "--version"
cards=$work/cards
mkdir -p "$cards"
"$program" set --create -s Serv0=srv.example -s Port0=9000 -s Apn=zap "$cards/a.E2P" ||
    fail "the installed program does not write an image"
[[ $(stat -c %s "$cards/a.E2P" 2>/dev/null) == 2048 ]] || fail "the image is not 2048 bytes"
"$program" show --json "$cards/a.E2P" | grep -q '"Apn": "zap"' || fail "show does not read it back"

# Manual pages: compressed, in man1, rendered by man with the sections a
# reader looks for.
for page in brenvola-image brenvola; do
    file=$usr/share/man/man1/$page.1.gz
    if [[ $page == brenvola && ! -x $usr/bin/brenvola ]]; then
        continue # built without the window
    fi
    [[ -s $file ]] || {
        fail "$page.1.gz missing from usr/share/man/man1"
        continue
    }
    gzip -t "$file" || fail "$page.1.gz is not gzip"
    text=$(MANWIDTH=80 man -l "$file" 2>"$work/man-$page.err") || fail "man -l $page.1.gz"
    [[ ! -s $work/man-$page.err ]] || fail "man warns about $page: $(cat "$work/man-$page.err")"
    for section in NAME SYNOPSIS DESCRIPTION "EXIT STATUS" "SEE ALSO"; do
        grep -q "^$section" <<<"$text" || fail "$page(1) has no $section section"
    done
done
# What the installed program says of itself, from its --help: its commands
# and each command's options, with the name of each option's value.
regenerate="regenerate the manual and the completion (cmake --build $build --target update_image_surface), then build"
help_lines() { # help arguments...; section title last
    local title=${*: -1}
    "$program" "${@:1:$#-1}" --help | awk -v title="$title" '
        /^[^ ]/ { inside = ($0 == title) }
        inside && /^  [^ ]/ { sub(/^  /, ""); sub(/  .*/, ""); print }'
}
commands=$(help_lines Subcommands:)
[[ -n $commands ]] || fail "brenvola-image --help lists no command under Subcommands:"
long_names() { # a help line's "-s,--set KEY=VALUE ...": --set
    tr ',' '\n' <<<"${1%% *}" | grep -- '^--'
}
# "set --wait SECONDS": an option, and its value's name when it takes one.
options=$(for command in $commands; do
    while IFS= read -r line; do
        value=${line#* }
        [[ $value == "$line" || $value == ... ]] && value=
        value=${value% ...}
        for name in $(long_names "$line"); do
            [[ $name == --help ]] || echo "$command $name${value:+ $value}"
        done
    done < <(help_lines "$command" Options:)
done)

image_page=$(MANWIDTH=200 man -l "$usr/share/man/man1/brenvola-image.1.gz" 2>/dev/null)
for command in $commands; do
    grep -q -- "^ *brenvola-image $command\b" <<<"$image_page" ||
        fail "brenvola-image(1) has no synopsis of $command, which --help lists: $regenerate"
done
while read -r command name value; do
    grep -qF -- "$name${value:+ $value}" <<<"$image_page" ||
        fail "brenvola-image(1) does not show $command's '$name${value:+ $value}' as '$command --help' does: $regenerate"
done <<<"$options"
for word in Serv0 TempoPgm Mode; do
    grep -q -- "$word" <<<"$image_page" || fail "brenvola-image(1) does not mention $word"
done

# Bash completion, loaded the way bash-completion loads it.
completion=$usr/share/bash-completion/completions/brenvola-image
[[ -s $completion ]] || fail "no bash completion at usr/share/bash-completion/completions"
completes() { # words..., the last one being completed
    bash -c '
        source /usr/share/bash-completion/bash_completion 2>/dev/null
        source "$0" || exit 1
        COMP_WORDS=("$@")
        COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
        COMP_LINE="${COMP_WORDS[*]}"
        COMP_POINT=${#COMP_LINE}
        _brenvola_image 2>/dev/null
        printf "%s\n" "${COMPREPLY[@]}"
    ' "$completion" "$@"
}
expect_completion() { # expected words | the words typed
    local expected=$1
    shift
    local got
    got=$(completes "$@" | sort | tr '\n' ' ')
    [[ $got == "$expected " ]] || fail "completing '$*': got '$got', expected '$expected'"
}
# The words offered against those --help lists, each missing or extra one
# by name.
expect_offers() { # what --help lists | the words typed
    local listed=$1 got missing extra
    shift
    got=$(completes "$@" | sort -u)
    listed=$(tr ' ' '\n' <<<"$listed" | grep . | sort -u)
    missing=$(comm -23 <(echo "$listed") <(echo "$got") | tr '\n' ' ')
    extra=$(comm -13 <(echo "$listed") <(echo "$got") | tr '\n' ' ')
    [[ -z $missing ]] || fail "completing '$*' does not offer ${missing% }, which --help lists: $regenerate"
    [[ -z $extra ]] || fail "completing '$*' offers ${extra% }, which --help does not list: $regenerate"
}
expect_offers "$commands" brenvola-image ""
expect_offers "$(help_lines Options: | while read -r line; do long_names "$line"; done)" \
    brenvola-image --
for command in $commands; do
    expect_offers "--help $(awk -v c="$command" '$1 == c { print $2 }' <<<"$options")" \
        brenvola-image "$command" a.E2P --
done
expect_completion "set show" brenvola-image s
expect_completion "--create" brenvola-image set --c
expect_completion "Senha= Serv0= Serv1= Serv2= Serv3=" brenvola-image set -s Se
expect_completion "TempoPgm=" brenvola-image set --set T
expect_completion "Senha= Serv0= Serv1= Serv2= Serv3=" brenvola-image set -s se
expect_completion "TempoPgm=" brenvola-image set -s TEMPO
expect_completion "band=EGSM\\ DCS\\ \\(Outras\\)" brenvola-image set -s band=e
expect_completion "Pgm=Pulso Pgm=Retenção" brenvola-image set -s Pgm=
expect_completion "MODE=off MODE=on" brenvola-image set -s MODE=O
expect_completion "E1=Evento\\ ao\\ abrir E1=Evento\\ ao\\ fechar" brenvola-image set -s E1=evento

# The Debian package carries all of it.
(cd "$build" && cpack -G DEB -B "$work/deb" >"$work/cpack.log" 2>&1) || {
    cat "$work/cpack.log" >&2
    fail "cpack failed"
}
deb=$(ls "$work"/deb/brenvola_*.deb 2>/dev/null | head -n1)
if [[ -z $deb ]]; then
    fail "no .deb built"
else
    contents=$(dpkg-deb -c "$deb")
    for f in ./usr/bin/brenvola-image ./usr/share/man/man1/brenvola-image.1.gz \
        ./usr/share/man/man1/brenvola.1.gz ./usr/share/bash-completion/completions/brenvola-image; do
        grep -q " $f\$" <<<"$contents" || fail "$f not in the package"
    done
    # One version: the program's, the package's and the changelog's newest.
    version=$("$program" --version)
    version=${version#brenvola-image }
    package_version=$(dpkg-deb -f "$deb" Version)
    [[ $package_version == "$version" ]] ||
        fail "the package is $package_version, brenvola-image --version says $version"
    newest=$(zcat "$usr/share/doc/brenvola/changelog.gz" 2>/dev/null | sed -n '1s/^brenvola (\([^)]*\)).*/\1/p')
    [[ $newest == "$version" ]] ||
        fail "packaging/changelog's newest entry is '$newest', brenvola-image --version says $version: add an entry for $version"
fi

if ((failures)); then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo ok
