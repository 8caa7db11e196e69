#!/usr/bin/env bash
# Includes point downwards: each folder includes only the folders below it in this order, so
# folders form no cycle. app/ assembles the program, so only app/ and the entry point include
# it; the engine speaks to the user through editorQuery; message/ builds on spelling/.
set -euo pipefail
src=${1:?source directory}
layers=(platform framework colours editor spelling message app)
failed=0
for ((i = 0; i < ${#layers[@]}; i++)); do
    folder=${layers[i]}
    above=$(IFS='|'; echo "${layers[*]:i+1}")
    [ -n "$above" ] || continue
    found=$(grep -rnE "#include \"($above)/" "$src/$folder" --include='*.cpp' --include='*.hpp' || true)
    if [ -n "$found" ]; then
        echo "These includes of $folder/ point upwards (order: ${layers[*]}):"
        echo "$found"
        failed=1
    fi
done
# Every folder has its place in the order.
for dir in "$src"/*/; do
    name=$(basename "$dir")
    if [[ " ${layers[*]} " != *" $name "* ]]; then
        echo "The folder $name/ has no place in the order of the layers."
        failed=1
    fi
done
# Only platform/ talks to the operating system and the terminal; the rest goes through it.
found=$(grep -rlE '#include <(unistd|fcntl|dirent|poll|termios|pwd|spawn|dlfcn|signal|locale|langinfo|iconv|n?curses[a-z]*)\.h>|#include <sys/' \
        "$src" --include='*.cpp' --include='*.hpp' | grep -v "^$src/platform/" || true)
if [ -n "$found" ]; then
    echo "These files outside platform/ call the operating system directly:"
    echo "$found"
    failed=1
fi
exit $failed
