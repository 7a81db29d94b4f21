#!/usr/bin/env bash
# Formats the program's C++ files by the whole of .clang-format (indents, braces, breaks and the
# include blocks); the tables between `// clang-format off` and `// clang-format on` stay as they
# are. Only src/ is kept in this form: tests/, bench/ and tools/ have their include blocks sorted
# (scripts/sort-includes.sh) and are otherwise left as written.
#   scripts/format-src.sh            every C++ file under src/
#   scripts/format-src.sh FILE ...   only these files
#   scripts/format-src.sh --check    lists the files that formatting would change, changes nothing
set -euo pipefail
cd "$(dirname "$0")/.."

check=0
if [ "${1:-}" = "--check" ]; then check=1; shift; fi
if [ $# -gt 0 ]; then files=("$@"); else
    mapfile -t files < <(git ls-files 'src/*.cpp' 'src/*.h')
fi

status=0
for f in "${files[@]}"; do
    if [ $check -eq 1 ]; then
        if ! clang-format "$f" | cmp -s - "$f"; then echo "$f"; status=1; fi
    else
        clang-format -i "$f"
    fi
done
exit $status
