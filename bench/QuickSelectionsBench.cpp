// The sidebar's quick selections over 100,000 made-up items in one folder, side by side with the plain way of
// keeping each item's values as a QVariantMap and the outline's rows as QVariantMaps:
// - registering every item (its rating, type, camera, lens, settings and date filed in the value sets, and the
//   outline built once);
// - rebuilding the outline from the value sets while a camera row and the keepers stay selected.
// Cameras: 40 models with 20 lenses, one in ten items without a camera; four settings; dates over two years.
// Run: QuickSelectionsBench --benchmark_min_time=1s

#include "filters/MyFiltersItem.h"
#include "filters/QuickSelections.h"

#include "folders/MySingleFolder.h"
#include "media/item/MySinglePic.h"
#include "media/item/ItemDates.h"
#include "platform/UserDefaults.h"
#include "tools/RegisteredSettingsHub.h"

#include "bench/BenchFixtures.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QMap>
#include <QtCore/QTemporaryDir>
#include <QtCore/QVariantList>

#include <benchmark/benchmark.h>

#include <memory>
#include <random>

namespace {

constexpr int kItems = 100'000;

struct QuickLibrary {
    QuickLibrary() {
        const QString path = QDir(dir.path()).filePath(QStringLiteral("Folder"));
        QDir().mkpath(path);
        folder = std::make_unique<MySingleFolder>(settings, path, false);
        std::mt19937_64 random(7);
        std::uniform_int_distribution<int> camera(0, 43);
        std::uniform_int_distribution<int> lens(0, 19);
        std::uniform_int_distribution<int> rating(0, 9);
        std::uniform_int_distribution<int> seconds(0, 2 * 365 * 86'400);
        static constexpr double kApertures[] = {1.8, 2.8, 4.0, 5.6, 8.0, 11.0};
        static constexpr double kTimes[] = {1.0 / 1000, 1.0 / 250, 1.0 / 60, 1.0 / 8, 1.0};
        static constexpr int kIsos[] = {100, 200, 400, 800, 1600, 3200};
        for (int i = 0; i < kItems; ++i) {
            MySinglePic* pic = folder->addPic(
                std::make_unique<MySinglePic>(QStringLiteral("IMG_%1.JPG").arg(i), *folder, DateSource::ExifOriginal,
                                              platform::Date::fromSecondsSince1970(1'640'000'000.0 + seconds(random))));
            pic->setIndexInSource_full(i);
            pic->setFileFormatType(FileFormat::kJpeg);
            if (const int c = camera(random); c < 40) {
                pic->setPivMakeModel(QStringLiteral("Maker Camera Model %1").arg(c));
                pic->setExifDict({{QStringLiteral("LensModel"), QStringLiteral("Lens %1mm").arg(10 + lens(random))},
                                  {QStringLiteral("FNumber"), kApertures[i % 6]},
                                  {QStringLiteral("FocalLength"), 10.0 + (i % 20) * 5.0},
                                  {QStringLiteral("ExposureTime"), kTimes[i % 5]},
                                  {QStringLiteral("ISOSpeedRatings"), QVariantList{kIsos[i % 6]}}});
            }
            if (const int r = rating(random); r == 0) {
                pic->setIsKeeper(true);
            } else if (r == 1) {
                pic->setIsRejected(true);
            }
            items.push_back(pic);
        }
    }

    RegisteredSettingsHub settings;
    platform::UserDefaults defaults;
    QTemporaryDir dir;
    std::unique_ptr<MySingleFolder> folder;
    std::vector<MySinglePic*> items;
};

QuickLibrary& quickLibrary() {
    static QuickLibrary instance;
    return instance;
}

QuickSelections::Hooks quickHooks() {
    QuickSelections::Hooks hooks;
    hooks.displayName = [](const QString& key) { return key; };
    return hooks;
}

void BM_QuickSelectionsRegister(benchmark::State& state) {
    QuickLibrary& lib = quickLibrary();
    for (auto _ : state) {
        QuickSelections selections(lib.defaults, quickHooks());
        selections.addFixedValuesFor(lib.items);
        benchmark::DoNotOptimize(selections.rows().data());
    }
    state.counters["items"] = kItems;
}
BENCHMARK(BM_QuickSelectionsRegister)->Unit(benchmark::kMillisecond);

void BM_QuickSelectionsOutlineRebuild(benchmark::State& state) {
    QuickLibrary& lib = quickLibrary();
    QuickSelections selections(lib.defaults, quickHooks());
    selections.addFixedValuesFor(lib.items);
    std::vector<int> selected;
    for (const char* key : {"rating/keepers"}) {
        if (const int row = selections.rowForKey(QLatin1String(key)); row >= 0) {
            selected.push_back(row);
        }
    }
    for (size_t i = 0; i < selections.rows().size() && selected.size() < 2; ++i) {
        const QuickSelections::Row& row = selections.rows()[i];
        if (row.parent && row.parent->key == QLatin1String("camera")) {
            selected.push_back(static_cast<int>(i));
        }
    }
    selections.selectRows(selected, false);
    for (auto _ : state) {
        selections.prepareFullRefresh();
        selections.fullRefresh();
        benchmark::DoNotOptimize(selections.rows().data());
    }
    if (selections.selectedRows().size() != selected.size()) {
        state.SkipWithError("the rebuild lost the selection");
    }
    state.counters["rows"] = static_cast<double>(selections.rows().size());
}
BENCHMARK(BM_QuickSelectionsOutlineRebuild)->Unit(benchmark::kMillisecond);

// The reference: every item's values as a QVariantMap, filed by category and value in nested QVariantMaps of
// item lists, then the outline's rows as QVariantMaps with their counts.
QVariantMap plainValues(const MySinglePic& pic) {
    QVariantMap values;
    values.insert(QStringLiteral("rating"), pic.isKeeper() ? 2 : pic.isRejected() ? 0 : 1);
    values.insert(QStringLiteral("type"), QStringLiteral("JPEG"));
    const QVariantMap exif = pic.exifDict();
    if (!pic.pivMakeModel().isEmpty()) {
        values.insert(QStringLiteral("camera"), pic.pivMakeModel());
        values.insert(QStringLiteral("lens"), exif.value(QStringLiteral("LensModel")));
        for (const char* key : {"FNumber", "FocalLength", "ExposureTime"}) {
            values.insert(QLatin1String(key), exif.value(QLatin1String(key)));
        }
        values.insert(QStringLiteral("ISO"), exif.value(QStringLiteral("ISOSpeedRatings")).toList().value(0));
    }
    const platform::OptionalDate date = pic.dates().spDateTimeModified();
    if (date) {
        values.insert(QStringLiteral("year"),
                      QString::number(static_cast<int64_t>(date->secondsSince1970()) / (365 * 86'400)));
    }
    return values;
}

QVariantList plainOutline(const QMap<QString, QMap<QString, QVariantList>>& sets) {
    QVariantList rows;
    for (auto category = sets.cbegin(); category != sets.cend(); ++category) {
        QVariantList children;
        for (auto value = category->cbegin(); value != category->cend(); ++value) {
            children.append(QVariantMap{{QStringLiteral("key"), category.key() + QLatin1Char('/') + value.key()},
                                        {QStringLiteral("count"), value->size()}});
        }
        rows.append(QVariantMap{{QStringLiteral("key"), category.key()}, {QStringLiteral("children"), children}});
    }
    return rows;
}

void BM_BaselineRegisterVariantMaps(benchmark::State& state) {
    QuickLibrary& lib = quickLibrary();
    for (auto _ : state) {
        QMap<QString, QMap<QString, QVariantList>> sets;
        for (MySinglePic* pic : lib.items) {
            const QVariantMap values = plainValues(*pic);
            for (auto it = values.cbegin(); it != values.cend(); ++it) {
                sets[it.key()][it.value().toString()].append(QVariant::fromValue(static_cast<void*>(pic)));
            }
        }
        const QVariantList rows = plainOutline(sets);
        benchmark::DoNotOptimize(rows.constData());
    }
    state.counters["items"] = kItems;
}
BENCHMARK(BM_BaselineRegisterVariantMaps)->Unit(benchmark::kMillisecond);

void BM_BaselineOutlineVariantMaps(benchmark::State& state) {
    QuickLibrary& lib = quickLibrary();
    QMap<QString, QMap<QString, QVariantList>> sets;
    for (MySinglePic* pic : lib.items) {
        const QVariantMap values = plainValues(*pic);
        for (auto it = values.cbegin(); it != values.cend(); ++it) {
            sets[it.key()][it.value().toString()].append(QVariant::fromValue(static_cast<void*>(pic)));
        }
    }
    for (auto _ : state) {
        const QVariantList rows = plainOutline(sets);
        benchmark::DoNotOptimize(rows.constData());
    }
}
BENCHMARK(BM_BaselineOutlineVariantMaps)->Unit(benchmark::kMillisecond);

}   // namespace

int main(int argc, char** argv) { return bench_fixtures::runWithCoreApplication(argc, argv); }
