#!/usr/bin/env bash
# The Windows zip: made by cpack, holding exactly brenvola-image.exe, its
# manual page as plain text, a README and the licence, the texts with CRLF
# line ends. The program needs no DLL beyond Windows' own, carries its
# manifest (UTF-8 code page, long paths), version information and icon, and
# runs from the unpacked folder.
#   check_zip.sh BUILD_FOLDER WORK_FOLDER OBJDUMP RUNNER...
set -euo pipefail
build="$1" work="$2" objdump="$3"
shift 3
runner=("$@") # how to start a Windows program here (Wine)

rm -rf "$work"
mkdir -p "$work"
cpack -G ZIP -B "$work" --config "$build/CPackConfig.cmake" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log"; echo "cpack failed"; exit 1; }
zips=("$work"/brenvola-image-*-windows-x86_64.zip)
[[ -f "${zips[0]}" ]] || { echo "no zip in $work"; ls "$work"; exit 1; }
zip="${zips[0]}"
top="$(basename "$zip" .zip)"

listed="$(unzip -Z1 "$zip" | sort)"
expected="$(printf '%s\n' "$top/LICENSE.txt" "$top/README.txt" "$top/brenvola-image.exe" \
    "$top/brenvola-image.txt" | sort)"
if [[ "$listed" != "$expected" ]]; then
    printf 'zip holds:\n%s\nexpected:\n%s\n' "$listed" "$expected"
    exit 1
fi

unzip -q "$zip" -d "$work/unpacked"
here="$work/unpacked/$top"
grep -q "Permission is hereby granted" "$here/LICENSE.txt" || { echo "LICENSE.txt is not the MIT licence"; exit 1; }
grep -q "^NAME" "$here/brenvola-image.txt" && grep -q "brenvola-image show" "$here/brenvola-image.txt" ||
    { echo "brenvola-image.txt is not the manual page"; exit 1; }
if grep -q $'\e\|\b' "$here/brenvola-image.txt"; then
    echo "brenvola-image.txt holds terminal escapes or overstriking"
    exit 1
fi
# Tables rendered (rules, no tbl source), nothing hyphenated (no U+2010 and
# no option cut at a line's end), box drawing in ASCII.
grep -q '^ *+---*+' "$here/brenvola-image.txt" && ! grep -q 'T{\|T}' "$here/brenvola-image.txt" ||
    { echo "brenvola-image.txt shows its tables' source, not the tables"; exit 1; }
hyphenated=$'\xe2\x80\x90\\|[a-z]-\r$'
if LC_ALL=C grep -q "$hyphenated" "$here/brenvola-image.txt"; then
    echo "brenvola-image.txt holds hyphenated words:"
    LC_ALL=C grep "$hyphenated" "$here/brenvola-image.txt" | head -3
    exit 1
fi
if LC_ALL=C grep -q $'\xe2\x94[\x80-\xbf]\\|\xe2\x95[\x80-\xbf]' "$here/brenvola-image.txt"; then
    echo "brenvola-image.txt holds box-drawing characters"
    exit 1
fi
grep -q "brenvola-image check cards" "$here/README.txt" ||
    { echo "README.txt does not show the examples"; exit 1; }
for text in README.txt brenvola-image.txt; do
    # Every line ends in CR LF: no line feed without its carriage return.
    if [[ "$(tr -cd '\n' <"$here/$text" | wc -c)" != "$(grep -c $'\r$' "$here/$text")" ]]; then
        echo "$text has line ends other than CRLF"
        exit 1
    fi
done

# The program's resources, read back with wrestool and icotool (icoutils).
exe="$here/brenvola-image.exe"
manifest="$(wrestool -x --type=24 --raw "$exe")"
grep -q '<activeCodePage[^>]*>UTF-8</activeCodePage>' <<<"$manifest" &&
    grep -q '<longPathAware[^>]*>true</longPathAware>' <<<"$manifest" ||
    { echo "the manifest lacks the UTF-8 code page or long paths:"; echo "$manifest"; exit 1; }
version_strings="$(wrestool -x --type=16 --raw "$exe" | strings -el)"
grep -qx 'ProductVersion' <<<"$version_strings" ||
    { echo "no version information in the program"; exit 1; }
wrestool -x --type=14 -o "$work/icon.ico" "$exe"
icon_sizes="$(icotool -l "$work/icon.ico" | sed -n 's/.*--width=\([0-9]*\).*/\1/p' | sort -n | tr '\n' ' ')"
[[ "$icon_sizes" == *"16 "*"32 "*"48 "*"256 "* ]] ||
    { echo "the program's icon has the sizes: $icon_sizes"; exit 1; }

# Windows' own libraries only: the C and C++ runtimes are linked in.
dlls="$("$objdump" -p "$here/brenvola-image.exe" | sed -n 's/^[[:space:]]*DLL Name: //p')"
[[ -n "$dlls" ]] || { echo "objdump found no imports"; exit 1; }
echo "imports: $(echo $dlls)"
own='^(kernel32|user32|gdi32|shell32|advapi32|ole32|oleaut32|comdlg32|ws2_32|msvcrt|ucrtbase|api-ms-win-.*)\.dll$'
foreign="$(echo "$dlls" | tr 'A-Z' 'a-z' | grep -Ev "$own" || true)"
if [[ -n "$foreign" ]]; then
    echo "needs DLLs that Windows does not have: $foreign"
    exit 1
fi

version="$(cd "$here" && "${runner[@]}" ./brenvola-image.exe --version)"
[[ "$version" == brenvola-image\ * ]] || { echo "the unpacked program printed: $version"; exit 1; }
# The version information tells the version that the program prints.
grep -qx "${version#brenvola-image }" <<<"$version_strings" ||
    { echo "the version information does not hold ${version#brenvola-image }"; exit 1; }
echo "zip ok: $(basename "$zip")"
