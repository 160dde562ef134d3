// horavane-inspect [--readers-only] FILE...: prints what horaVane's own readers find in each file, and the media
// item the import makes of it with the verification that follows, one JSON object per line, so that their
// answers can be compared with other tools and timed. Local times are read in the system zone (TZ).
// --readers-only leaves out the item (the readers' speed alone). Exit status 1 when a file could not be
// opened, 2 without files.

#include "tools/InspectJson.h"
#include "tools/MediaInspector.h"

#include "platform/TimeZone.h"

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    const bool readersOnly = argc > 1 && std::strcmp(argv[1], "--readers-only") == 0;
    const int first = readersOnly ? 2 : 1;
    if (argc <= first) {
        std::fputs("usage: horavane-inspect [--readers-only] FILE...\n", stderr);
        return 2;
    }
    // As at the application's start: every date is an absolute instant, local times name their zone.
    platform::TimeZone::setProcessDefaultToGMT();
    MediaInspector inspector;
    bool anyFailed = false;
    for (int i = first; i < argc; ++i) {
        const QString path = QString::fromLocal8Bit(argv[i]);
        const QVariantMap report = readersOnly ? MediaInspector::inspect(path) : inspector.inspectWithItem(path);
        anyFailed = anyFailed || MediaInspector::isError(report);
        const QByteArray line = InspectJson::fromMap(report) + '\n';
        std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), stdout);
    }
    return std::fflush(stdout) == 0 && !anyFailed ? 0 : 1;
}
