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
present=()
for file in "${files[@]}"; do
    if [[ -f "$file" ]]; then
        present+=("$file")
    fi
done
# One clang-format for every file: it names each file that drifts, and one
# process per file took a hundred times longer.
unformatted=()
if ! report="$("$clang_format" --dry-run -Werror "${present[@]}" 2>&1)"; then
    mapfile -t unformatted < <(sed -n 's/^\(.*\):[0-9]*:[0-9]*: error: code should be clang-formatted.*/\1/p' \
        <<<"$report" | sort -u)
    if ((${#unformatted[@]} == 0)); then
        echo "$clang_format failed:"
        echo "$report"
        exit 1
    fi
fi
echo "${#files[@]} files checked, ${#unformatted[@]} not formatted"
if ((${#unformatted[@]})); then
    printf '  %s\n' "${unformatted[@]}"
    echo "fix with: clang-format -i ${unformatted[*]}"
    exit 1
fi
