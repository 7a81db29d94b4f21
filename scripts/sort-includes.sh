#!/usr/bin/env bash
# Sorts the include blocks of the project's C++ files by the rules of .clang-format (the
# project's own headers by folder, then Qt, then the standard library), and leaves every other
# line of the files as it is.
#   scripts/sort-includes.sh            all of src/, tests/, bench/ and tools/
#   scripts/sort-includes.sh FILE ...   only these files
#   scripts/sort-includes.sh --check    lists the files whose includes are out of order
set -euo pipefail
cd "$(dirname "$0")/.."

check=0
if [ "${1:-}" = "--check" ]; then check=1; shift; fi
if [ $# -gt 0 ]; then files=("$@"); else
    mapfile -t files < <(git ls-files 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' \
                                      'bench/*.cpp' 'bench/*.h' 'tools/*.cpp' 'tools/*.h')
fi

status=0
for f in "${files[@]}"; do
    # Each run of #include lines, blank lines between them included, as FIRST:LAST.
    mapfile -t ranges < <(awk '/^#include/ { if (!s) s = NR; e = NR; next }
                                /^[ \t]*$/ && s { next }
                                s { print "--lines=" s ":" e; s = 0 }
                                END { if (s) print "--lines=" s ":" e }' "$f")
    [ ${#ranges[@]} -eq 0 ] && continue
    if [ $check -eq 1 ]; then
        if ! clang-format "${ranges[@]}" "$f" | cmp -s - "$f"; then echo "$f"; status=1; fi
    else
        clang-format -i "${ranges[@]}" "$f"
    fi
done
exit $status
