#!/usr/bin/env bash
# Checks of the desktop install. Usage: check_install.sh CHECK BUILD_DIR WORK_DIR
#   stage        cmake --install BUILD_DIR into WORK_DIR/stage (DESTDIR, prefix /usr)
#   files        the staged tree holds the program, launcher, entry, type, icons
#   desktop      the entry validates and names what the install provides
#   mime         the type definition loads and matches *.E2P in any case
#   launcher     the launcher starts the program inside the image's folder
#   launch-real  the staged launcher starts the staged program, which creates
#                its image in a folder whose name has blanks and quotes
#   deb          cpack builds a .deb with shlibdeps and its description
#   lintian      lintian finds no error and no warning in that .deb
set -uo pipefail

check=$1
build=$(cd "$2" && pwd)
work=$(realpath -m "$3")
stage=$work/stage
usr=$stage/usr
type=application/x-brenvola-image

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}
finish() {
    if ((failures)); then
        echo "$failures check(s) failed" >&2
        exit 1
    fi
    echo "ok"
    exit 0
}

need_stage() {
    [[ -x $usr/bin/brenvola-open ]] || {
        echo "FAIL: no staged install in $stage" >&2
        exit 1
    }
}

case $check in
stage)
    rm -rf "$stage"
    mkdir -p "$stage"
    DESTDIR=$stage cmake --install "$build" --prefix /usr || exit 1
    finish
    ;;

files)
    need_stage
    for f in bin/brenvola bin/brenvola-open bin/brenvola-choose bin/brenvola-series; do
        [[ -f $usr/$f && -x $usr/$f ]] || fail "$f missing or not executable"
    done
    for f in share/applications/brenvola.desktop share/applications/brenvola-choose.desktop \
        share/applications/brenvola-series.desktop \
        share/mime/packages/brenvola.xml share/icons/hicolor/scalable/apps/brenvola.svg share/doc/brenvola/copyright; do
        [[ -s $usr/$f ]] || fail "$f missing or empty"
    done
    for f in share/doc/brenvola/changelog.gz share/man/man1/brenvola-open.1.gz \
        share/man/man1/brenvola-series.1.gz; do
        gzip -t "$usr/$f" 2>/dev/null || fail "$f missing or not gzip"
    done
    zcat "$usr/share/man/man1/brenvola-open.1.gz" 2>/dev/null | grep -q '^\.TH "brenvola-open" "1"' ||
        fail "the launcher's manual page has no title line"
    pngs=0
    for png in "$usr"/share/icons/hicolor/*x*/apps/brenvola.png; do
        [[ -e $png ]] || continue
        pngs=$((pngs + 1))
        size=${png%/apps/*}
        size=${size##*/}
        # The folder names the size the desktop expects from the bitmap.
        actual=$(python3 -c 'import struct,sys
d=open(sys.argv[1],"rb").read(24)
assert d[:8]==b"\x89PNG\r\n\x1a\n", "not a PNG"
w,h=struct.unpack(">II",d[16:24]); print(f"{w}x{h}")' "$png") || fail "$png is not a PNG"
        [[ $actual == "$size" ]] || fail "$png is $actual, not $size"
    done
    ((pngs >= 1)) || fail "no PNG icon in the hicolor theme"
    python3 -c 'import sys, xml.etree.ElementTree as E; E.parse(sys.argv[1])' \
        "$usr/share/icons/hicolor/scalable/apps/brenvola.svg" || fail "the SVG icon is not XML"
    # Nothing lands outside the prefix.
    extra=$(find "$stage" -mindepth 1 -maxdepth 1 ! -name usr)
    [[ -z $extra ]] || fail "installed outside /usr: $extra"
    finish
    ;;

desktop)
    need_stage
    entry=$usr/share/applications/brenvola.desktop
    out=$(desktop-file-validate "$entry" 2>&1)
    [[ $? -eq 0 && -z $out ]] || fail "desktop-file-validate: $out"
    key() { sed -n "s/^$1=//p" "$entry"; }
    exec_line=$(key Exec)
    [[ $exec_line == "brenvola-open %f" ]] || fail "Exec is '$exec_line'"
    [[ -x $usr/bin/${exec_line%% *} ]] || fail "Exec names a program that is not installed"
    [[ $(key MimeType) == "$type;" ]] || fail "MimeType is '$(key MimeType)'"
    icon=$(key Icon)
    [[ -e $usr/share/icons/hicolor/scalable/apps/$icon.svg ]] || fail "Icon '$icon' not installed"
    [[ $(key Terminal) == false ]] || fail "the entry asks for a terminal"
    [[ $(key NoDisplay) == true ]] || fail "the file manager's entry shows in the menus"
    # The menu's own entry: shown, named Brenvola, asks for a card.
    entry=$usr/share/applications/brenvola-choose.desktop
    out=$(desktop-file-validate "$entry" 2>&1)
    [[ $? -eq 0 && -z $out ]] || fail "desktop-file-validate of the menu entry: $out"
    [[ $(key Name) == Brenvola ]] || fail "the menu entry is named '$(key Name)'"
    [[ $(key Exec) == brenvola-choose ]] || fail "the menu entry runs '$(key Exec)'"
    [[ -x $usr/bin/brenvola-choose ]] || fail "the menu entry's program is not installed"
    [[ -z $(key NoDisplay) && -z $(key MimeType) ]] || fail "the menu entry is hidden or opens files"
    [[ $(key Categories) == *Utility* ]] || fail "the menu entry is in no menu category"
    # The series window: a program of its own, shown in the menus.
    entry=$usr/share/applications/brenvola-series.desktop
    out=$(desktop-file-validate "$entry" 2>&1)
    [[ $? -eq 0 && -z $out ]] || fail "desktop-file-validate brenvola-series: $out"
    [[ $(key Exec) == "brenvola-series %f" ]] || fail "the series entry's Exec is '$(key Exec)'"
    exec_line=$(key Exec)
    [[ -x $usr/bin/${exec_line%% *} ]] || fail "the series entry names a program that is not installed"
    [[ -z $(key NoDisplay) ]] || fail "the series entry is hidden from the menus"
    [[ $(key 'Name\[pt_BR\]') == "Brenvola: gravação em série" ]] ||
        fail "the series entry's Portuguese name is '$(key 'Name\[pt_BR\]')'"
    [[ -e $usr/share/icons/hicolor/scalable/apps/$(key Icon).svg ]] ||
        fail "the series entry's icon '$(key Icon)' is not installed"
    finish
    ;;

mime)
    need_stage
    data=$work/mime-data
    db=$data/mime
    rm -rf "$data"
    mkdir -p "$db"
    cp -r "$usr/share/mime/packages" "$db/"
    out=$(XDG_DATA_HOME=$data XDG_DATA_DIRS=$data update-mime-database "$db" 2>&1)
    [[ $? -eq 0 && -z $out ]] || fail "update-mime-database: $out"
    # globs2 lines are weight:type:pattern[:flags]; a "cs" flag would make
    # the match case-sensitive.
    line=$(grep ":$type:" "$db/globs2")
    [[ $line =~ ^[0-9]+:$type:\*\.e2p$ ]] || fail "glob line is '$line'"
    grep -qx "$type:brenvola" "$db/icons" || fail "the type does not use the program's icon"
    grep -q "<comment>" "$db/application/x-brenvola-image.xml" || fail "no comment for the type"
    # The same match as a file manager makes, on names in every case.
    for name in BRENVOLA.E2P brenvola.e2p Brenvola.E2p OUTRO.E2P; do
        python3 - "$db/globs2" "$name" <<'EOF' || fail "$name is not matched"
import fnmatch, sys
globs, name = sys.argv[1:]
for line in open(globs):
    if line.startswith("#"):
        continue
    weight, mime, pattern, *flags = line.rstrip("\n").split(":")
    cs = flags and "cs" in flags[0].split(",")
    hit = fnmatch.fnmatchcase(name, pattern) if cs else fnmatch.fnmatchcase(name.lower(), pattern.lower())
    if mime == "application/x-brenvola-image" and hit:
        sys.exit(0)
sys.exit(1)
EOF
    done
    finish
    ;;

launcher)
    need_stage
    tmp=$work/launcher
    rm -rf "$tmp"
    mkdir -p "$tmp/bin" "$tmp/elsewhere"
    cp "$usr/bin/brenvola-open" "$tmp/bin/"
    report=$tmp/report
    # A stand-in program beside the launcher: it records where it was started
    # and how many arguments it got.
    cat >"$tmp/bin/brenvola" <<EOF
#!/bin/sh
{ pwd -P; echo "\$#"; } >'$report'
EOF
    chmod +x "$tmp/bin/brenvola"
    ln -s "$tmp/bin/brenvola-open" "$tmp/elsewhere/brenvola-open"

    odd="$tmp/cartão de campo/it's \"here\" \$(touch $tmp/pwned) \`x\` ;*"
    mkdir -p "$odd" "$tmp/-dash" "$tmp/work/sub" "$tmp/cdpath/sub" "$tmp/line
break"
    expect_start() { # expected folder, then the launcher's command line
        local expected=$1 got
        shift
        rm -f "$report"
        "$@" || {
            fail "launcher failed: $*"
            return
        }
        got=$(cat "$report" 2>/dev/null)
        [[ $got == "$(cd "$expected" && pwd -P)"$'\n'0 ]] || fail "started as '$got' for: $*"
    }

    expect_start "$odd" "$tmp/bin/brenvola-open" "$odd/BRENVOLA.E2P"
    expect_start "$odd" "$tmp/bin/brenvola-open" "$odd"
    # A name in another case opens only when it is the folder's BRENVOLA.E2P
    # itself, as on a card's FAT file system (here a second link to it).
    printf x >"$odd/BRENVOLA.E2P"
    ln "$odd/BRENVOLA.E2P" "$odd/brenvola.e2p"
    expect_start "$odd" "$tmp/elsewhere/brenvola-open" "$odd/brenvola.e2p"
    expect_start "$tmp/line
break" "$tmp/bin/brenvola-open" "$tmp/line
break/BRENVOLA.E2P"
    expect_start "$tmp/-dash" bash -c 'cd "$1" && "$2" -dash/BRENVOLA.E2P' _ "$tmp" \
        "$tmp/bin/brenvola-open"
    expect_start "$tmp/work" bash -c 'cd "$1" && "$2" BRENVOLA.E2P' _ "$tmp/work" \
        "$tmp/bin/brenvola-open"
    expect_start "$tmp/work/sub" bash -c 'cd "$1" && CDPATH="$3" "$2" sub/BRENVOLA.E2P' _ \
        "$tmp/work" "$tmp/bin/brenvola-open" "$tmp/cdpath"
    expect_start / "$tmp/bin/brenvola-open" /BRENVOLA.E2P
    # Started from a menu, with no file: the current folder, like the program.
    expect_start "$tmp/work" bash -c 'cd "$1" && "$2"' _ "$tmp/work" "$tmp/bin/brenvola-open"
    [[ ! -e $tmp/pwned ]] || fail "a folder name was run as a command"

    rm -f "$report"
    if "$tmp/bin/brenvola-open" "$tmp/no such folder/BRENVOLA.E2P" 2>/dev/null; then
        fail "a missing folder was accepted"
    fi
    [[ ! -e $report ]] || fail "the program was started for a missing folder"

    # Any other file is refused: the program would edit the folder's
    # BRENVOLA.E2P, not the file clicked. The reason goes to standard error
    # and, on a desktop, to a dialog (a stand-in zenity records it).
    mkdir -p "$tmp/dialog" "$tmp/other" "$tmp/two" "$tmp/none"
    said=$tmp/dialog/said
    printf '#!/bin/sh\nprintf "%%s\\n" "$@" >"%s"\n' "$said" >"$tmp/dialog/zenity"
    chmod +x "$tmp/dialog/zenity"
    printf x >"$odd/cliente-07.e2p"
    printf x >"$tmp/other/OUTRO.E2P"
    printf a >"$tmp/two/BRENVOLA.E2P"
    printf b >"$tmp/two/brenvola.e2p"
    printf x >"$tmp/none/Brenvola.E2p"
    refused() { # folder, file name
        local folder=$1 name=$2 status=0 err shown text
        rm -f "$report" "$said"
        err=$(DISPLAY=:99 PATH="$tmp/dialog:$PATH" "$tmp/bin/brenvola-open" "$folder/$name" \
            2>&1 >/dev/null) || status=$?
        [[ ! -e $report ]] || fail "the program was started for $name in $folder"
        ((status == 1)) || fail "status $status for $name in $folder"
        shown=$(cat "$said" 2>/dev/null)
        for text in "O Brenvola trabalha somente no arquivo chamado BRENVOLA.E2P de uma pasta" \
            "se chama “$name”" "Pasta: $(cd "$folder" && pwd)"$'\n' \
            "renomeie o arquivo para BRENVOLA.E2P"; do
            [[ $err == *"$text"* ]] || fail "for $name in $folder, standard error lacks '$text': $err"
            [[ $shown == *"$text"* ]] || fail "for $name in $folder, the dialog lacks '$text': $shown"
        done
        [[ $shown == *--title=Brenvola* ]] || fail "the dialog's title: $shown"
    }
    refused "$odd" cliente-07.e2p
    refused "$tmp/other" OUTRO.E2P
    refused "$tmp/two" brenvola.e2p
    refused "$tmp/none" Brenvola.E2p
    # Without a desktop only standard error says it.
    rm -f "$said"
    env -u DISPLAY -u WAYLAND_DISPLAY PATH="$tmp/dialog:$PATH" "$tmp/bin/brenvola-open" \
        "$odd/cliente-07.e2p" 2>/dev/null && fail "cliente-07.e2p accepted without a desktop"
    [[ ! -e $said ]] || fail "a dialog was shown without a desktop"
    finish
    ;;

launch-real)
    need_stage
    folder="$work/real launch/it's \"a\" card"
    rm -rf "$work/real launch"
    mkdir -p "$folder"
    QT_QPA_PLATFORM=offscreen "$usr/bin/brenvola-open" "$folder/BRENVOLA.E2P" \
        >"$work/real-launch.log" 2>&1 &
    pid=$!
    # The program creates an erased image on first use in its working folder.
    for ((i = 0; i < 200; i++)); do
        [[ $(stat -c %s "$folder/BRENVOLA.E2P" 2>/dev/null) == 2048 ]] && break
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    cwd=$(readlink "/proc/$pid/cwd" 2>/dev/null)
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    [[ $cwd == "$folder" ]] || fail "the program ran in '$cwd'"
    [[ -f $folder/BRENVOLA.E2P ]] || fail "no image was created in the folder"
    erased=$(python3 -c 'import sys; d=open(sys.argv[1],"rb").read(); print(d==b"\xff"*2048)' \
        "$folder/BRENVOLA.E2P" 2>/dev/null)
    [[ $erased == True ]] || fail "the new image is not 2048 bytes of 0xFF"
    ((failures)) && cat "$work/real-launch.log" >&2
    finish
    ;;

deb)
    out=$work/deb
    rm -rf "$out"
    mkdir -p "$out"
    (cd "$build" && cpack -G DEB -B "$out" >"$work/cpack.log" 2>&1) || {
        cat "$work/cpack.log" >&2
        fail "cpack failed"
        finish
    }
    deb=$(ls "$out"/brenvola_*.deb 2>/dev/null | head -n1)
    [[ -n $deb ]] || {
        fail "no brenvola_*.deb in $out"
        finish
    }
    field() { dpkg-deb -f "$deb" "$1"; }
    [[ $(field Package) == brenvola ]] || fail "package name"
    depends=$(field Depends)
    # shlibdeps: the libraries the binary links, with versions.
    for lib in libc6 libqt6widgets6 libqt6core6 libstdc++6; do
        [[ $depends == *"$lib (>="* ]] || fail "Depends lacks $lib: $depends"
    done
    # Qt's own texts in Portuguese, loaded by brenvola-series.
    [[ $depends == *qt6-translations-l10n* ]] || fail "Depends lacks qt6-translations-l10n: $depends"
    description=$(field Description)
    [[ $description == "GPRS communicator configuration editor"$'\n'* ]] ||
        fail "summary line: ${description%%$'\n'*}"
    # In the control file the long description's lines start with one blank,
    # a " ." line separates paragraphs and two blanks would mean verbatim text.
    control=$(dpkg-deb -f "$deb" Description)
    [[ $(sed -n 2p <<<"$control") == " Brenvola "* ]] || fail "no long description"
    grep -qx ' \.' <<<"$control" || fail "the paragraphs of the description ran together"
    ! grep -q '^  ' <<<"$control" || fail "verbatim lines in the description"
    contents=$(dpkg-deb -c "$deb")
    for f in ./usr/bin/brenvola ./usr/bin/brenvola-open ./usr/bin/brenvola-choose \
        ./usr/share/applications/brenvola.desktop ./usr/share/applications/brenvola-choose.desktop \
        ./usr/bin/brenvola-series ./usr/share/applications/brenvola-series.desktop \
        ./usr/share/mime/packages/brenvola.xml ./usr/share/icons/hicolor/scalable/apps/brenvola.svg \
        ./usr/share/doc/brenvola/copyright ./usr/share/doc/brenvola/changelog.gz; do
        grep -q " $f\$" <<<"$contents" || fail "$f not in the package"
    done
    mkdir -p "$out/x"
    dpkg-deb -x "$deb" "$out/x"
    file "$out/x/usr/bin/brenvola" | grep -q ', stripped' || fail "the binary is not stripped"
    finish
    ;;

lintian)
    deb=$(ls "$work"/deb/brenvola_*.deb 2>/dev/null | head -n1)
    [[ -n $deb ]] || {
        fail "no brenvola_*.deb in $work/deb"
        finish
    }
    # lintian says as root that root is not recommended; only tags count.
    out=$(lintian --fail-on none "$deb" 2>&1) || fail "lintian did not run: $out"
    tags=$(grep -E '^[EW]: ' <<<"$out")
    [[ -z $tags ]] || fail "lintian:"$'\n'"$tags"
    finish
    ;;

*)
    echo "unknown check: $check" >&2
    exit 2
    ;;
esac
