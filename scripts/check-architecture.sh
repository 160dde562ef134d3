#!/usr/bin/env bash
# Fails when docs/ARCHITECTURE.md names a folder that the tree does not have. A folder is a name in backticks
# that ends with a slash (`shell/window/`, `media/`); a line that says "to come" names folders that do not exist yet
# and is not checked. Run by scripts/test.sh (and so by CI).
set -euo pipefail
cd "$(dirname "$0")/.."
doc=docs/ARCHITECTURE.md
missing=0
checked=0
while IFS= read -r entry; do
    line=${entry%%:*}
    text=${entry#*:}
    case "$text" in *"to come"*) continue ;; esac
    while IFS= read -r folder; do
        folder=${folder//\`/}
        checked=$((checked + 1))
        if [ ! -d "$folder" ]; then
            echo "$doc:$line: names the folder $folder, which does not exist (mark it \"to come\" or drop it)" >&2
            missing=1
        fi
    done < <(grep -oE '`[A-Za-z0-9_.-]+(/[A-Za-z0-9_.-]+)*/`' <<<"$text")
done < <(grep -nE '`[A-Za-z0-9_.-]+(/[A-Za-z0-9_.-]+)*/`' "$doc")
if [ "$checked" -eq 0 ]; then
    echo "$doc: no folder found to check (has the notation changed?)" >&2
    exit 1
fi
exit "$missing"
