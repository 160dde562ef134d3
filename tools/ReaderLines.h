#pragma once

// The readers alone over files, as horavane-read and horavane-inspect --readers-only print them: one JSON line a
// file (ReaderInspector::inspect written by InspectJson) on standard output, in large blocks when it is not a
// terminal, every date read as at the application's start (the process zone GMT, local times in the system zone).
// Answers the exit status: 0, or 1 when a file could not be opened or the output could not be written.
int printReaderLines(char* const* first, char* const* end);
