#!/usr/bin/env bash
# Includes point downwards: app/ assembles the program, so only app/ and the entry point may
# include it; the engine speaks to the user through editorQuery.
set -euo pipefail
src=${1:?source directory}
found=$(grep -rlE '#include "app/' "$src" --include='*.cpp' --include='*.hpp' |
        grep -vE "^$src/(app/|main\.cpp$)" || true)
if [ -n "$found" ]; then
    echo "These files outside app/ include app/:"
    echo "$found"
    exit 1
fi
# message/ builds on spelling/, so spelling/ must not reach back into message/.
found=$(grep -rlE '#include "message/' "$src/spelling" --include='*.cpp' --include='*.hpp' || true)
if [ -n "$found" ]; then
    echo "These files of spelling/ include message/:"
    echo "$found"
    exit 1
fi
# Only platform/ talks to the operating system and the terminal; the rest goes through it.
found=$(grep -rlE '#include <(unistd|fcntl|dirent|poll|termios|pwd|spawn|dlfcn|signal|locale|langinfo|iconv|n?curses[a-z]*)\.h>|#include <sys/' \
        "$src" --include='*.cpp' --include='*.hpp' | grep -v "^$src/platform/" || true)
if [ -n "$found" ]; then
    echo "These files outside platform/ call the operating system directly:"
    echo "$found"
    exit 1
fi
