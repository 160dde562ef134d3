#include "shell/fullscreen/MovieSoundLibrary.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFileInfo>
#include <QtCore/QLibrary>
#include <QtCore/QLoggingCategory>
#include <QtCore/QStringList>

namespace {

Q_LOGGING_CATEGORY(lcMovieSound, "horavane.fullscreen.sound", QtWarningMsg)

const QString kMovieSoundLibraryName = QStringLiteral("libhoravane_moviesound.so");

QStringList movieSoundLibraryPaths() {
    QStringList paths;
    if (QCoreApplication::instance()) {
        paths << QCoreApplication::applicationDirPath() + QStringLiteral("/../lib/horavane/") + kMovieSoundLibraryName;
    }
#ifdef HORAVANE_MOVIESOUND_BUILD_DIR
    paths << QStringLiteral(HORAVANE_MOVIESOUND_BUILD_DIR "/") + kMovieSoundLibraryName;
#endif
    return paths;
}

}   // namespace

namespace MovieSoundLibrary {

std::unique_ptr<MovieSoundOutput> makeOutput() {
    // Resolved once for the process and never unloaded (outputs made from it may live until the end).
    static const MakeMovieSoundOutputFunction make = [] {
        for (const QString& path : movieSoundLibraryPaths()) {
            if (!QFileInfo::exists(path)) {
                continue;
            }
            auto* library = new QLibrary(path);
            if (const auto function =
                    reinterpret_cast<MakeMovieSoundOutputFunction>(library->resolve(kMakeMovieSoundOutputSymbol))) {
                return function;
            }
            qCDebug(lcMovieSound) << "movie sound library not loaded:" << library->errorString();
            delete library;
        }
        return MakeMovieSoundOutputFunction(nullptr);
    }();
    return make ? std::unique_ptr<MovieSoundOutput>(make()) : nullptr;
}

}   // namespace MovieSoundLibrary
