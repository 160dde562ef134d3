// The readers' lines as a module that horavane-inspect loads only when it reads files itself (--readers-only): the
// program that starts every other mode in horavane-inspect-modes then maps neither Qt Core nor the readers before it
// hands over.

#include "tools/ReaderLines.h"

extern "C" __attribute__((visibility("default"))) int horavane_print_reader_lines(char* const* first,
                                                                                  char* const* end) {
    return printReaderLines(first, end);
}
