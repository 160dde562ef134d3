// horavane-read FILE...: prints what horaVane's own readers find in each file, one JSON object per line, as
// horavane-inspect does but without the media item: the readers' answers alone, from a program that links only the
// readers and Qt Core, so that their speed can be timed against other tools whole process against whole process.
// Local times are read in the system zone (TZ). Every argument is a file name (a first "--" is skipped, as other
// programs take it). Exit status 1 when a file could not be opened, 2 without files.

#include "tools/InspectJson.h"
#include "tools/ReaderInspector.h"

#include "platform/TimeZone.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

int main(int argc, char** argv) {
    const int first = argc > 1 && std::strcmp(argv[1], "--") == 0 ? 2 : 1;
    if (argc <= first) {
        std::fputs("usage: horavane-read FILE...\n", stderr);
        return 2;
    }
    // Line after line goes out: to a file or a pipe in large blocks, not in the default 4 KiB ones.
    if (!isatty(STDOUT_FILENO)) {
        static char outputBuffer[64 * 1024];
        std::setvbuf(stdout, outputBuffer, _IOFBF, sizeof outputBuffer);
    }
    // As at the application's start: every date is an absolute instant, local times name their zone.
    platform::TimeZone::setProcessDefaultToGMT();
    bool anyFailed = false;
    for (int i = first; i < argc; ++i) {
        const QVariantMap report = ReaderInspector::inspect(QString::fromLocal8Bit(argv[i]));
        anyFailed = anyFailed || ReaderInspector::isError(report);
        const QByteArray line = InspectJson::fromMap(report);
        std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), stdout);
        std::fputc('\n', stdout);
    }
    const int status = std::fflush(stdout) == 0 && !anyFailed ? 0 : 1;
    std::_Exit(status);
}
