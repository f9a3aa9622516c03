#!/usr/bin/env bash
# The Windows zip: made by cpack, holding exactly brenvola-image.exe, its
# manual page as text and the licence; the program needs no DLL beyond
# Windows' own and runs from the unpacked folder.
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
expected="$(printf '%s\n' "$top/LICENSE.txt" "$top/brenvola-image.exe" "$top/brenvola-image.txt")"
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
echo "zip ok: $(basename "$zip")"
