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
