#!/usr/bin/env bash
# Checks the layout rules the code must keep. Run by scripts/test.sh (and so by CI).
#  1. docs/ARCHITECTURE.md names no folder that the tree does not have. A folder is a name in backticks that ends
#     with a slash (`shell/window/`, `media/`); a line that says "to come" names folders that do not exist yet and is
#     not checked.
#  2. No process-wide locator: no `Name::shared()` outside the files still listed in scripts/debt-apphub-locator.txt
#     (which may call `AppHub::shared()` only), and no new `static ... shared();` declaration.
#  3. A feature reaches the application only through its host: no file under shell/<feature>/ includes
#     shell/AppController.h, except those still listed in scripts/debt-appcontroller-includes.txt.
#     Both lists only shrink: every entry is a file that exists and still breaks the rule (a file that no longer does
#     must leave the list), and, where the history is at hand, every entry was in the list's first committed version.
#  4. No default host: every virtual member of a host interface under shell/ (a class or struct named Host or
#     ending in Host) is pure; overrides are implementations and not looked at.
set -euo pipefail
cd "$(dirname "$0")/.."
failed=0

# --- 1. Folders named by the architecture page.
doc=docs/ARCHITECTURE.md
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
            failed=1
        fi
    done < <(grep -oE '`[A-Za-z0-9_.-]+(/[A-Za-z0-9_.-]+)*/`' <<<"$text")
done < <(grep -nE '`[A-Za-z0-9_.-]+(/[A-Za-z0-9_.-]+)*/`' "$doc")
if [ "$checked" -eq 0 ]; then
    echo "$doc: no folder found to check (has the notation changed?)" >&2
    failed=1
fi

# The sources of the tree: every C++ file outside build folders and third-party code.
# Files not yet added count too.
sources() {
    git ls-files --cached --others --exclude-standard -- '*.cpp' '*.h' '*.hpp' '*.cc' 2>/dev/null |
        grep -vE '^(build[^/]*|third_party|external)/' | sort -u || true
}

# A list of files that may still break a rule: one path a line, '#' starts a comment.
listed() { grep -vE '^[[:space:]]*(#|$)' "$1" | sort -u; }

# The entries of a list that are no file of the tree, that no longer break the rule (no line matches the pattern
# `breaks`; `what` says what it is), or that the list's first committed version did not have. Without the history
# (a shallow clone) the last is not checked.
checkShrinking() {
    local list=$1 breaks=$2 what=$3 first
    while IFS= read -r file; do
        if [ ! -f "$file" ]; then
            echo "$list: $file is no file of the tree: drop it from the list" >&2
            failed=1
        elif ! grep -qE "$breaks" "$file"; then
            echo "$list: $file no longer $what: drop it from the list" >&2
            failed=1
        fi
    done < <(listed "$list")
    first=$(git log --diff-filter=A --format=%H -- "$list" 2>/dev/null | tail -n 1 || true)
    [ -n "$first" ] || return 0
    while IFS= read -r file; do
        echo "$list: $file was not in the list's first version; the list only shrinks: give the feature its port" >&2
        failed=1
    done < <(comm -23 <(listed "$list") <(git show "$first:$list" | grep -vE '^[[:space:]]*(#|$)' | sort -u))
}

# --- 2. Locators.
locatorList=scripts/debt-apphub-locator.txt
while IFS= read -r hit; do
    file=${hit%%:*}
    rest=${hit#*:}
    while IFS= read -r name; do
        if [ "$name" != "AppHub::shared()" ] || ! listed "$locatorList" | grep -qFx "$file"; then
            echo "$file:${rest%%:*}: calls the process-wide locator $name; pass the port in at construction" >&2
            failed=1
        fi
    done < <(grep -oE '[A-Za-z_][A-Za-z0-9_]*::shared\(\)' <<<"$rest")
done < <(sources | xargs -r grep -nE '[A-Za-z_][A-Za-z0-9_]*::shared\(\)' /dev/null || true)
checkShrinking "$locatorList" 'AppHub::shared\(\)' 'calls AppHub::shared()'
if sources | xargs -r grep -nE 'static[^;(]*[[:space:]&*]shared\(\)[[:space:]]*;' /dev/null | grep -v '^media/AppHub.h:'; then
    echo "(above) declares a new process-wide locator" >&2
    failed=1
fi

# --- 3. Features that include the application controller.
includeList=scripts/debt-appcontroller-includes.txt
# "shell/AppController.h", "../AppController.h" or <shell/AppController.h>, not "shell/x/SomeAppController.h".
includesAppController='^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]([^">]*/)?AppController\.h[">]'
while IFS= read -r file; do
    if ! listed "$includeList" | grep -qFx "$file"; then
        echo "$file: includes shell/AppController.h; give the feature a host interface at construction" >&2
        failed=1
    fi
done < <(sources | grep -E '^shell/[^/]+/' | xargs -r grep -lE "$includesAppController" || true)
checkShrinking "$includeList" "$includesAppController" 'includes shell/AppController.h'

# --- 4. Host interfaces without default answers.
while IFS= read -r finding; do
    echo "$finding: a host member with a default answer; make it pure (= 0)" >&2
    failed=1
done < <(sources | grep -E '^shell/.*\.h$' | xargs -r awk '
    FNR == 1 { depth = 0; inHost = 0; pending = "" }
    {
        line = $0
        if (!inHost && line ~ /^[ \t]*(class|struct)[ \t]+[A-Za-z]*Host([^A-Za-z0-9_;][^;]*)?$/) {
            inHost = 1; hostDepth = depth
        }
        if (inHost && (pending != "" || line ~ /(^|[^A-Za-z0-9_])virtual[ \t]/)) {
            if (pending == "") { startLine = FNR }
            pending = pending " " line
            if (pending ~ /[;{]/) {
                if (pending !~ /~/ && pending !~ /=[ \t]*0[ \t]*;/) {
                    printf "%s:%d\n", FILENAME, startLine
                }
                pending = ""
            }
        }
        opens = gsub(/\{/, "{", line); closes = gsub(/\}/, "}", line)
        depth += opens - closes
        if (inHost && depth <= hostDepth && closes > 0) { inHost = 0 }
    }')
exit "$failed"
