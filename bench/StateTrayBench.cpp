// The state tray with 1,000 packages: listing and sorting the folder (every package's summary read) beside reading
// every summary into a buffer of the summaries' size limit; the search's match over the listed rows beside reading
// every package again at each key; one skimming step (one record of a package's thumbnails file) beside reading the
// whole thumbnails file. Goals: listed and sorted under 200 ms, searched under 100 ms, a skimming step under 2 ms.
#include "codecs/PropertyList.h"
#include "state/StateLocations.h"
#include "state/StateTrayListing.h"
#include "state/StateTraySearch.h"
#include "state/StateTraySkimming.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtCore/QtEndian>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kPackages = 1000;
constexpr int kThumbs = 1000;
constexpr int kThumbBytes = 20 * 1024;

QByteArray int64Bytes(qint64 value) {
    QByteArray bytes(8, '\0');
    qToLittleEndian<qint64>(value, bytes.data());
    return bytes;
}

// A tray root of 1,000 packages with summaries, the first with a thumbnails file of 1,000 records.
struct Tray {
    QTemporaryDir dir;
    QString root;
    QString firstPackage;
    Tray() {
        root = dir.filePath(QStringLiteral("projectsTray"));
        for (int i = 0; i < kPackages; ++i) {
            const QString package = QStringLiteral("%1/2024-01-01 10-%2-%3.vaneing")
                                        .arg(root)
                                        .arg(i / 60, 2, 10, QChar(u'0'))
                                        .arg(i % 60, 2, 10, QChar(u'0'));
            QDir().mkpath(package);
            const QVariantMap preview{
                {QStringLiteral("altFolderName"), QStringLiteral("Trip number %1").arg(i)},
                {QStringLiteral("activeFolderName"), QStringLiteral("DCIM")},
                {QStringLiteral("additionalInfos"), QStringLiteral("Jour d'automne %1").arg(i % 7)},
                {QStringLiteral("folderCount"), 3},
                {QStringLiteral("images"), 250},
                {QStringLiteral("movies"), 4}};
            QFile file(StateLocations::packageMembers(package).trayPreviewData);
            file.open(QIODevice::WriteOnly);
            file.write(*PropertyList::xmlData(preview));
            if (i == 0) {
                firstPackage = package;
            }
        }
        const auto members = StateLocations::packageMembers(firstPackage);
        QByteArray thumbs = QByteArray("vexlaThumbs") + int64Bytes(4) + int64Bytes(kThumbs);
        QVariantList offsets;
        const QByteArray image(kThumbBytes, 'j');
        for (int i = 0; i < kThumbs; ++i) {
            offsets.append(QVariant::fromValue<qint64>(thumbs.size()));
            thumbs += int64Bytes(kThumbBytes) + int64Bytes(i) + image + int64Bytes(0);
        }
        QFile file(members.thumbs);
        file.open(QIODevice::WriteOnly);
        file.write(thumbs);
        QFile locations(members.thumbsLocations);
        locations.open(QIODevice::WriteOnly);
        locations.write(*PropertyList::xmlData(QVariantList{offsets}));
    }
};

Tray& tray() {
    static Tray shared;
    return shared;
}

void BM_ListAndSort(benchmark::State& state) {
    Tray& t = tray();
    for (auto _ : state) {
        const auto listing = StateTrayListing::list(t.root, t.root, {4, 1}, {1, 0});
        benchmark::DoNotOptimize(listing.states.size());
    }
    state.counters["packages"] = kPackages;
}
BENCHMARK(BM_ListAndSort)->Unit(benchmark::kMillisecond);

// The baseline: each summary read into a buffer as large as the summaries may be, then parsed.
void BM_BaselineReadSummariesAtTheLimit(benchmark::State& state) {
    Tray& t = tray();
    const QStringList packages = QDir(t.root).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (auto _ : state) {
        int read = 0;
        for (const QString& name : packages) {
            QFile file(StateLocations::packageMembers(QDir(t.root).filePath(name)).trayPreviewData);
            if (file.open(QIODevice::ReadOnly)) {
                read += PropertyList::fromXmlData(file.read(PropertyList::kMaxBytes + 1)).hasValue() ? 1 : 0;
            }
        }
        benchmark::DoNotOptimize(read);
    }
}
BENCHMARK(BM_BaselineReadSummariesAtTheLimit)->Unit(benchmark::kMillisecond);

void BM_SearchRows(benchmark::State& state) {
    Tray& t = tray();
    const auto listing = StateTrayListing::list(t.root, t.root, {4, 1}, {1, 0});
    for (auto _ : state) {
        const auto found = StateTraySearch::filter(listing.states, QStringLiteral("d'a"));
        benchmark::DoNotOptimize(found.size());
    }
}
BENCHMARK(BM_SearchRows)->Unit(benchmark::kMillisecond);

// The baseline: every package read and listed again for each key typed, then matched.
void BM_BaselineSearchReadingEveryPackage(benchmark::State& state) {
    Tray& t = tray();
    for (auto _ : state) {
        const auto listing = StateTrayListing::list(t.root, t.root, {4, 1}, {1, 0});
        benchmark::DoNotOptimize(StateTraySearch::filter(listing.states, QStringLiteral("d'a")).size());
    }
}
BENCHMARK(BM_BaselineSearchReadingEveryPackage)->Unit(benchmark::kMillisecond);

void BM_SkimmingStep(benchmark::State& state) {
    auto skimming = StateTraySkimming::open(tray().firstPackage);
    double position = 0.0;
    for (auto _ : state) {
        position = position >= 1.0 ? 0.0 : position + 0.013;
        benchmark::DoNotOptimize(skimming->recordAt(true, position));
    }
}
BENCHMARK(BM_SkimmingStep)->Unit(benchmark::kMicrosecond);

// The baseline: the whole thumbnails file read for one picture.
void BM_ReadWholeThumbsFile(benchmark::State& state) {
    const QString path = StateLocations::packageMembers(tray().firstPackage).thumbs;
    for (auto _ : state) {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        benchmark::DoNotOptimize(file.readAll().size());
    }
}
BENCHMARK(BM_ReadWholeThumbsFile)->Unit(benchmark::kMicrosecond);

}   // namespace

BENCHMARK_MAIN();
