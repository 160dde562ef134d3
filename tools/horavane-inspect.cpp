// horavane-inspect FILE...: prints what horaVane's own readers find in each file, one JSON object per
// line, so that their answers can be compared with other tools and timed. Exit status 1 when a file
// could not be opened, 2 without files.

#include "tools/InspectJson.h"
#include "tools/MediaInspector.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fputs("usage: horavane-inspect FILE...\n", stderr);
        return 2;
    }
    bool anyFailed = false;
    for (int i = 1; i < argc; ++i) {
        const QVariantMap report = MediaInspector::inspect(QString::fromLocal8Bit(argv[i]));
        anyFailed = anyFailed || MediaInspector::isError(report);
        const QByteArray line = InspectJson::fromMap(report) + '\n';
        std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), stdout);
    }
    return std::fflush(stdout) == 0 && !anyFailed ? 0 : 1;
}
