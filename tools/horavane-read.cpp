// horavane-read FILE...: prints what horaVane's own readers find in each file, one JSON object per line, as
// horavane-inspect does but without the media item: the readers' answers alone, from a program that links only the
// readers and Qt Core, so that their speed can be timed against other tools whole process against whole process.
// Local times are read in the system zone (TZ). Every argument is a file name (a first "--" is skipped, as other
// programs take it). Exit status 1 when a file could not be opened, 2 without files.

#include "tools/ReaderLines.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
    const int first = argc > 1 && std::strcmp(argv[1], "--") == 0 ? 2 : 1;
    if (argc <= first) {
        std::fputs("usage: horavane-read FILE...\n", stderr);
        return 2;
    }
    std::_Exit(printReaderLines(argv + first, argv + argc));
}
