#!/usr/bin/env bash
# Checks the layout rules the code must keep. Run by scripts/test.sh (and so by CI).
#  1. The architecture page and the folders' READMEs are true where a script can tell: they name no folder that the
#     tree does not have (a name in backticks that ends with a slash, `shell/window/`; a line that says "to come"
#     names folders that do not exist yet and is not checked), and their relative links lead to files and headings
#     that exist. Every top folder with C++ sources (but tests/ and bench/) has a README.md.
#  2. No process-wide locator: no `Name::shared()` call and no `static ... shared();` declaration anywhere.
#  3. A feature reaches the application only through its host: no file under shell/<feature>/ includes
#     shell/AppController.h; and the application controller stays an assembly: shell/AppController.cpp is under
#     1,000 lines (behaviour it grows goes to the feature it belongs to).
#  4. No default answers: a virtual member a header declares (not an override, not a destructor) has no body, so
#     that an interface a feature receives cannot answer when nothing was wired; except in the headers still listed
#     in scripts/debt-default-answers.txt.
#  5. Widgets live in shell/: no class outside shell/ (tests/ and bench/ aside) derives from QWidget, directly or
#     through Qt's or our own classes.
#  6. Tests mirror the sources: every folder with C++ sources (tests/ and bench/ aside) has its folder of tests under
#     tests/ (tests/media/readers/ for media/readers/), except those still listed in
#     scripts/debt-tests-not-mirrored.txt.
#  7. Layers where a script can tell them: nothing outside shell/ (tests/ and bench/ aside) includes a header of
#     shell/, and commands/ (below every feature) includes nothing of ours outside commands/.
# The debt lists only shrink: every entry is a file or folder that exists and still breaks the rule (one that no
# longer does must leave the list), and, where the history is at hand, every entry was in the list's first committed
# version.
set -euo pipefail
cd "$(dirname "$0")/.."
failed=0

# The sources of the tree: every C++ file outside build folders and third-party code.
# Files not yet added count too.
sources() {
    git ls-files --cached --others --exclude-standard -- '*.cpp' '*.h' '*.hpp' '*.cc' 2>/dev/null |
        grep -vE '^(build[^/]*|third_party|external)/' | sort -u || true
}
allSources=$(sources)
# The folders that hold sources of the application and its tools: not tests/ nor bench/.
sourceFolders=$(grep -vE '^(tests|bench)/' <<<"$allSources" | grep / | sed -E 's|/[^/]*$||' | sort -u || true)

# --- 1. The architecture page and the READMEs.
docs=$( (echo docs/ARCHITECTURE.md
    git ls-files --cached --others --exclude-standard -- '*/README.md' 2>/dev/null) |
    grep -vE '^(build[^/]*|third_party|external)/' | sort -u)
# A heading's anchor as the Markdown renderers make it: lower case, punctuation dropped, spaces as hyphens.
anchorsOf() {
    grep -E '^#+ ' "$1" | sed -E 's/^#+ +//; s/[[:space:]]+$//' | tr '[:upper:]' '[:lower:]' |
        sed -E 's/[^a-z0-9 _-]//g; s/ /-/g'
}
checked=0
# Every folder named on a line that does not say "to come": "DOC:LINE FOLDER".
while read -r place folder; do
    checked=$((checked + 1))
    if [ ! -d "$folder" ]; then
        echo "$place: names the folder $folder, which does not exist (mark it \"to come\" or drop it)" >&2
        failed=1
    fi
done < <(xargs -r grep -nHE '`[A-Za-z0-9_.-]+(/[A-Za-z0-9_.-]+)*/`' <<<"$docs" | awk '
    {
        split($0, part, ":"); place = part[1] ":" part[2]
        text = substr($0, length(place) + 2)
        if (text ~ /to come/) next
        while (match(text, /`[A-Za-z0-9_.-]+(\/[A-Za-z0-9_.-]+)*\/`/)) {
            print place, substr(text, RSTART + 1, RLENGTH - 2)
            text = substr(text, RSTART + RLENGTH)
        }
    }' || true)
# Relative links: [text](path) and [text](path#anchor); links with a scheme are not followed.
while IFS= read -r entry; do
    doc=${entry%%:*}
    rest=${entry#*:}
    line=${rest%%:*}
    target=${rest#*](}
    target=${target%)}
    case "$target" in *://* | mailto:*) continue ;; esac
    path=${target%%#*}
    anchor=
    [ "$path" = "$target" ] || anchor=${target#*#}
    file=$doc
    [ -z "$path" ] || file=${doc%/*}/$path
    if [ ! -e "$file" ]; then
        echo "$doc:$line: links to $target, which does not exist" >&2
        failed=1
    elif [ -n "$anchor" ] && ! anchorsOf "$file" | grep -qFx "$anchor"; then
        echo "$doc:$line: links to $target, but $file has no heading with that anchor" >&2
        failed=1
    fi
done < <(xargs -r grep -noHE '\]\([^) ]+\)' <<<"$docs" || true)
if [ "$checked" -eq 0 ]; then
    echo "docs/ARCHITECTURE.md: no folder found to check (has the notation changed?)" >&2
    failed=1
fi
while IFS= read -r top; do
    if [ ! -f "$top/README.md" ]; then
        echo "$top/: has no README.md (what it owns, its entry classes, its host interface, its tests)" >&2
        failed=1
    elif ! grep -qF "](../$top/README.md" docs/ARCHITECTURE.md; then
        echo "docs/ARCHITECTURE.md: does not link $top/README.md" >&2
        failed=1
    fi
done < <(cut -d/ -f1 <<<"$sourceFolders" | sort -u)

# A list of files or folders that may still break a rule: one path a line, '#' starts a comment.
listed() { grep -vE '^[[:space:]]*(#|$)' "$1" | sort -u; }

# The entries of a list that are no file (or folder) of the tree (`exists ENTRY` fails), that no longer break the
# rule (`breaks ENTRY` fails; `what` says what breaking it is), or that the list's first committed version did not
# have. Without the history (a shallow clone) the last is not checked.
checkShrinking() {
    local list=$1 what=$2 exists=$3 breaks=$4 first entry
    while IFS= read -r entry; do
        if ! "$exists" "$entry"; then
            echo "$list: $entry is no longer in the tree: drop it from the list" >&2
            failed=1
        elif ! "$breaks" "$entry"; then
            echo "$list: $entry no longer $what: drop it from the list" >&2
            failed=1
        fi
    done < <(listed "$list")
    first=$(git log --diff-filter=A --format=%H -- "$list" 2>/dev/null | tail -n 1 || true)
    [ -n "$first" ] || return 0
    while IFS= read -r entry; do
        echo "$list: $entry was not in the list's first version; the list only shrinks: mend it instead" >&2
        failed=1
    done < <(comm -23 <(listed "$list") <(git show "$first:$list" | grep -vE '^[[:space:]]*(#|$)' | sort -u))
}
isFile() { [ -f "$1" ]; }

# --- 2. Locators.
while IFS= read -r hit; do
    file=${hit%%:*}
    rest=${hit#*:}
    echo "$file:${rest%%:*}: calls the process-wide locator ${rest#*:}; pass the port in at construction" >&2
    failed=1
done < <(xargs -r grep -noE '[A-Za-z_][A-Za-z0-9_]*::shared\(\)' /dev/null <<<"$allSources" || true)
if xargs -r grep -nE 'static[^;(]*[[:space:]&*]shared\(\)[[:space:]]*;' /dev/null <<<"$allSources"; then
    echo "(above) declares a process-wide locator" >&2
    failed=1
fi

# --- 3. Features that include the application controller.
# "shell/AppController.h", "../AppController.h" or <shell/AppController.h>, not "shell/x/SomeAppController.h".
includesAppController='^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]([^">]*/)?AppController\.h[">]'
while IFS= read -r file; do
    echo "$file: includes shell/AppController.h; give the feature a host interface at construction" >&2
    failed=1
done < <(grep -E '^shell/[^/]+/' <<<"$allSources" | xargs -r grep -lE "$includesAppController" || true)
assemblyLines=$(wc -l <shell/AppController.cpp)
if ((assemblyLines >= 1000)); then
    echo "shell/AppController.cpp: $assemblyLines lines; it assembles the features, move behaviour into them" >&2
    failed=1
fi

# --- 4. Interfaces without default answers.
# "FILE:LINE" of every virtual member declared with a body, in the headers of the application and its tools.
defaultAnswers() {
    grep -vE '^(tests|bench)/' <<<"$allSources" | grep -E '\.h$' | xargs -r awk '
        FNR == 1 { pending = "" }
        {
            line = $0
            sub(/\/\/.*/, "", line)
            if (pending != "" || line ~ /(^|[^A-Za-z0-9_])virtual[ \t]/) {
                if (pending == "") { startLine = FNR }
                pending = pending " " line
                if (pending ~ /[;{]/) {
                    if (pending ~ /\{/ && pending !~ /~/ && pending !~ /(override|final)/ \
                        && pending !~ /=[ \t]*0[ \t]*;/) {
                        printf "%s:%d\n", FILENAME, startLine
                    }
                    pending = ""
                }
            }
        }'
}
defaultsList=scripts/debt-default-answers.txt
declare -A defaultsListed=()
while IFS= read -r entry; do defaultsListed[$entry]=1; done < <(listed "$defaultsList")
declare -A hasDefaults=()
while IFS= read -r finding; do
    file=${finding%%:*}
    hasDefaults[$file]=1
    if [ -z "${defaultsListed[$file]:-}" ]; then
        echo "$finding: a virtual member with a default answer; make it pure (= 0) and answer it where it is wired" >&2
        failed=1
    fi
done < <(defaultAnswers)
answersByDefault() { [ -n "${hasDefaults[$1]:-}" ]; }
checkShrinking "$defaultsList" 'declares a virtual member with a body' isFile answersByDefault

# --- 5. Widgets outside the shell.
# Every class with its bases, from a header or source: "FILE CLASS BASE" a line. Comments are dropped first; a
# template's arguments and a qualifier are not part of the base's name.
read -r -d '' classBases <<'PERL' || true
local $/;
for my $file (@ARGV) {
    open(my $in, '<', $file) or next;
    my $text = <$in>;
    close($in);
    $text =~ s{//[^\n]*}{}g;
    $text =~ s{/\*.*?\*/}{}gs;
    while ($text =~ /\b(?:class|struct)\s+(?:[A-Z_]+_EXPORT\s+)?([A-Za-z_]\w*)\s*(?:final\s*)?:\s*([^{;()]*)\{/g) {
        my ($class, $bases) = ($1, $2);
        for my $base (split /,/, $bases) {
            $base =~ s/\b(?:public|protected|private|virtual)\b//g;
            $base =~ s/\s+//g;
            $base =~ s/<.*//;
            $base =~ s/.*:://;
            print "$file $class $base\n" if $base ne '';
        }
    }
}
PERL
qtHeaders=$(qtpaths6 --query QT_INSTALL_HEADERS 2>/dev/null || true)
if [ ! -d "$qtHeaders" ]; then
    for candidate in /usr/include/*/qt6 /usr/include/qt6; do
        if [ -d "$candidate/QtWidgets" ]; then
            qtHeaders=$candidate
            break
        fi
    done
fi
if [ ! -d "$qtHeaders/QtWidgets" ]; then
    echo "Qt's headers were not found (qtpaths6, /usr/include/*/qt6): scripts/install-deps.sh installs them" >&2
    failed=1
else
    ourBases=$(xargs -r perl -e "$classBases" <<<"$allSources")
    # The classes that are widgets: QWidget and everything derived from it, in Qt and in the tree.
    widgetClasses=$( (find "$qtHeaders" -name '*.h' -print0 | xargs -0 perl -e "$classBases"; echo "$ourBases") |
        awk '{ base[NR] = $3; derived[NR] = $2 } END {
            widget["QWidget"] = 1
            do {
                grown = 0
                for (i = 1; i <= NR; i++) {
                    if ((base[i] in widget) && !(derived[i] in widget)) { widget[derived[i]] = 1; grown = 1 }
                }
            } while (grown)
            for (name in widget) print name
        }')
    widgetFiles=$(awk 'NR == FNR { widget[$1] = 1; next } ($3 in widget) { print $1 }' \
        <(echo "$widgetClasses") <(echo "$ourBases") | grep -vE '^(shell|tests|bench)/' | sort -u || true)
    while IFS= read -r file; do
        [ -n "$file" ] || continue
        echo "$file: defines a widget outside shell/; widgets live in shell/<feature>/, their logic beside" \
            "the feature's other classes" >&2
        failed=1
    done <<<"$widgetFiles"
fi

# --- 6. Tests that mirror the source folders.
mirrorList=scripts/debt-tests-not-mirrored.txt
declare -A mirrorListed=()
while IFS= read -r entry; do mirrorListed[$entry]=1; done < <(listed "$mirrorList")
# A folder of sources is mirrored when tests/FOLDER/ (or a folder below it) holds test sources.
declare -A mirrored=()
while IFS= read -r folder; do
    folder=${folder#tests/}
    while [ -n "$folder" ]; do
        mirrored[$folder]=1
        [ "$folder" != "${folder%/*}" ] || break
        folder=${folder%/*}
    done
done < <(grep -E '^tests/.+/' <<<"$allSources" | sed -E 's|/[^/]*$||' | sort -u || true)
declare -A isSource=()
while IFS= read -r folder; do
    [ -n "$folder" ] || continue
    isSource[$folder]=1
    if [ -z "${mirrored[$folder]:-}" ] && [ -z "${mirrorListed[$folder]:-}" ]; then
        echo "$folder/: has no tests under tests/$folder/; put the folder's tests there" >&2
        failed=1
    fi
done <<<"$sourceFolders"
isSourceFolder() { [ -n "${isSource[$1]:-}" ]; }
notMirrored() { [ -z "${mirrored[$1]:-}" ]; }
checkShrinking "$mirrorList" 'lacks its tests folder' isSourceFolder notMirrored

# --- 7. Layers.
includeOf='^[[:space:]]*#[[:space:]]*include[[:space:]]*"'
while IFS=: read -r file line _; do
    echo "$file:$line: includes a header of shell/, the top layer; declare an interface that shell/ implements" >&2
    failed=1
done < <(grep -vE '^(shell|tests|bench)/' <<<"$allSources" | xargs -r grep -nHE "${includeOf}shell/" || true)
while IFS=: read -r file line _; do
    echo "$file:$line: commands/ includes nothing of ours outside commands/ (Qt and the C++ library only)" >&2
    failed=1
done < <(grep -E '^commands/' <<<"$allSources" | xargs -r grep -nHE "${includeOf}" | grep -vE ':[0-9]+:[^"]*"commands/' || true)

exit "$failed"
