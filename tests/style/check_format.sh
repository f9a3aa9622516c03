#!/usr/bin/env bash
# Every C++ source and header of the project keeps the one layout that
# .clang-format describes. Usage: check_format.sh CLANG_FORMAT SOURCE_DIR
# The files are git's tracked ones when the source is a clone, otherwise
# every .cpp and .h outside the build folders.
set -euo pipefail
clang_format="$1"
source_dir="$2"
cd "$source_dir"
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    mapfile -t files < <(git ls-files -- '*.cpp' '*.h')
else
    mapfile -t files < <(find . -path './build*' -prune -o -type f \( -name '*.cpp' -o -name '*.h' \) -print)
fi
((${#files[@]})) || { echo "no sources found in $source_dir"; exit 1; }
unformatted=()
for file in "${files[@]}"; do
    [[ -f "$file" ]] || continue
    "$clang_format" --dry-run -Werror "$file" >/dev/null 2>&1 || unformatted+=("$file")
done
echo "${#files[@]} files checked, ${#unformatted[@]} not formatted"
if ((${#unformatted[@]})); then
    printf '  %s\n' "${unformatted[@]}"
    echo "fix with: clang-format -i ${unformatted[*]}"
    exit 1
fi
