#include "map/tiles/TileFetcherLibrary.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFileInfo>
#include <QtCore/QLibrary>

namespace tilefetcherlibrary {

namespace {
const QString kFetcherLibraryName = QStringLiteral("libhoravane_mapnet.so");
}   // namespace

QStringList candidatePaths() {
    QStringList paths;
    if (QCoreApplication::instance()) {
        paths << QCoreApplication::applicationDirPath() + QStringLiteral("/../lib/horavane/") + kFetcherLibraryName;
    }
#ifdef HORAVANE_MAPNET_BUILD_DIR
    paths << QStringLiteral(HORAVANE_MAPNET_BUILD_DIR "/") + kFetcherLibraryName;
#endif
    return paths;
}

std::unique_ptr<TileFetcher> makeFetcher(QString* error) {
    if (qEnvironmentVariableIntValue(kOfflineMapVariable) == 1) {
        if (error) {
            *error = QStringLiteral("the map is offline (%1)").arg(QLatin1String(kOfflineMapVariable));
        }
        return nullptr;
    }
    QString lastError = QStringLiteral("tile fetcher library not found");
    for (const QString& path : candidatePaths()) {
        if (!QFileInfo::exists(path)) {
            continue;
        }
        // Loaded once for the process; never unloaded (fetchers made from it may live until the end).
        auto* library = new QLibrary(path);
        const auto make = reinterpret_cast<MakeTileFetcherFunction>(library->resolve(kMakeTileFetcherSymbol));
        if (make) {
            return std::unique_ptr<TileFetcher>(make());
        }
        lastError = library->errorString();
        delete library;
    }
    if (error) {
        *error = lastError;
    }
    return nullptr;
}

}   // namespace tilefetcherlibrary
