#include "tools/ReaderLines.h"

#include "tools/InspectJson.h"
#include "tools/ReaderInspector.h"

#include "platform/TimeZone.h"

#include <cstdio>
#include <unistd.h>

int printReaderLines(char* const* first, char* const* end) {
    // Line after line goes out: to a file or a pipe in large blocks, not in the default 4 KiB ones.
    if (!isatty(STDOUT_FILENO)) {
        static char outputBuffer[64 * 1024];
        std::setvbuf(stdout, outputBuffer, _IOFBF, sizeof outputBuffer);
    }
    // As at the application's start: every date is an absolute instant, local times name their zone.
    platform::TimeZone::setProcessDefaultToGMT();
    bool anyFailed = false;
    for (char* const* name = first; name != end; ++name) {
        const QVariantMap report = ReaderInspector::inspect(QString::fromLocal8Bit(*name));
        anyFailed = anyFailed || ReaderInspector::isError(report);
        const QByteArray line = InspectJson::fromMap(report);
        std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), stdout);
        std::fputc('\n', stdout);
    }
    return std::fflush(stdout) == 0 && !anyFailed ? 0 : 1;
}
