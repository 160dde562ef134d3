#pragma once

// What the benchmarks share: the real fixtures' media copied into a temporary folder, the files under a folder, and
// the resident memory of the process.

#include "media/AppHub.h"
#include "tests/media/MediaTestDoubles.h"
#include "media/MediaFolder.h"
#include "platform/TimeZone.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QStringList>
#include <QtCore/QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <fstream>
#include <memory>
#include <vector>

#include <unistd.h>

namespace bench_fixtures {

// The main of a benchmark program whose code needs a Qt core application: runs the benchmarks the command line names.
inline int runWithCoreApplication(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// Fixtures made once by a benchmark that must go while the application still runs (widgets, items and what draws
// them): a static's destructor runs after main() has returned, when the application is gone.
inline std::vector<std::shared_ptr<void>>& applicationFixtures() {
    static std::vector<std::shared_ptr<void>> held;
    return held;
}

// Keeps the fixture until the benchmarks have run (see runWithOffscreenApplication); answers it, none for none.
template <class T>
T* applicationFixture(std::unique_ptr<T> made) {
    T* fixture = made.get();
    if (fixture) {
        applicationFixtures().push_back(std::shared_ptr<T>(std::move(made)));
    }
    return fixture;
}

// The main of a benchmark program that draws: the offscreen platform unless another is chosen, the process default
// zone GMT as the application sets it, then `App` (a QGuiApplication or QApplication) and the benchmarks the command
// line names; the application fixtures go before the application, the last made first.
template <class App>
int runWithOffscreenApplication(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    platform::TimeZone::setProcessDefaultToGMT();
    App app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (auto& held = applicationFixtures(); !held.empty();) {
        held.pop_back();
    }
    return 0;
}

// The hub of a PathFolder, made before the folder that answers it.
struct PathFolderHub {
    mutable media_testing::StandardSettingsHub pathFolderHub;   // nothing these items ask needs an answer
};

// A folder at a path, as items of files that no open folder holds need one (edit mode 2: items changed one by one).
class PathFolder final : private PathFolderHub, public media_testing::FakeFolder {
public:
    explicit PathFolder(QString path, EditMode mode = EditMode::Folder)
        : FakeFolder(pathFolderHub, path, QFileInfo(path).fileName()) {
        editMode = mode;
    }
};

// The resident memory of the process in bytes.
inline int64_t residentBytes() {
    std::ifstream statm("/proc/self/statm");
    int64_t size = 0;
    int64_t resident = 0;
    statm >> size >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}

// Every file under the folder, sorted.
inline QStringList filesUnder(const QString& dir) {
    QStringList files;
    QDirIterator it(dir, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        files.append(it.next());
    }
    files.sort();
    return files;
}

// The fixtures' media folders (never the GPX tracks; the XMP sidecars unless `withSidecars` is false) copied `copies`
// times, writable by the owner; null when the fixtures are missing or no temporary folder can be made.
inline std::unique_ptr<QTemporaryDir> copiedFixtures(const QString& fixtures, int copies, bool withSidecars) {
    auto copy = std::make_unique<QTemporaryDir>();
    const QDir source(fixtures);
    if (!copy->isValid() || !source.exists()) {
        return nullptr;
    }
    for (int i = 0; i < copies; ++i) {
        const QDir target(copy->filePath(QStringLiteral("copy-%1").arg(i, 2, 10, QLatin1Char('0'))));
        for (const QString& folder : source.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
            if (folder == QLatin1String("gpx") || (!withSidecars && folder == QLatin1String("xmp"))) {
                continue;
            }
            QDir().mkpath(target.filePath(folder));
            for (const QString& name : QDir(source.filePath(folder)).entryList(QDir::Files, QDir::Name)) {
                const QString copied = target.filePath(folder + u'/' + name);
                QFile::copy(source.filePath(folder + u'/' + name), copied);
                QFile::setPermissions(copied, QFile::permissions(copied) | QFileDevice::WriteOwner);
            }
        }
    }
    return copy;
}

}   // namespace bench_fixtures
