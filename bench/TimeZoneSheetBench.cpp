// The time-zone sheet over 10,000 rows: opening it (model, window, first layout and paint), the details of one row,
// and the city search per typed key; beside a table made of one widget per cell and a search that folds every name
// at every key.
//
//   QT_QPA_PLATFORM=offscreen build/bench/TimeZoneSheetBench

#include "bench/BenchFixtures.h"
#include "datetime/DateViews.h"
#include "datetime/SingleDateChanges.h"
#include "datetime/TimeZoneCitySearch.h"
#include "datetime/TimeZoneMenus.h"
#include "datetime/TimeZoneSheetModel.h"
#include "tests/datetime/DateTestDoubles.h"
#include "folders/MySingleFolder.h"
#include "media/AppHub.h"
#include "tests/media/MediaTestDoubles.h"
#include "media/item/MySinglePic.h"
#include "platform/UndoManager.h"
#include "platform/UserDefaults.h"
#include "shell/help/MyHelpController.h"
#include "media/thumbs/ThumbsController.h"
#include "shell/sheets/TimeZoneSheet.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QTableWidget>

#include <benchmark/benchmark.h>

namespace {

constexpr int kRows = 10000;

// The application as the sheet sees it: no folder selected, an undo manager of its own, the standard settings; the
// follow-ups of a confirmed change are not measured.
class BenchDateHost final : public DateEngineHost {
public:
    MediaFolder* selectedFolder() const override { return nullptr; }
    platform::UndoManager* uManager() const override { return &m_undo; }
    platform::UserDefaults& userDefaults() const override { return platform::UserDefaults::standard(); }
    void validateDSTAmbiguityAtExportForBundle(MySinglePic&) override {}
    void requestTrackLocationRefresh(MySinglePic&) override {}
    void markForPicsDateTimeRefresh(const std::vector<MySinglePic*>&) override {}
    void setUndoRedoLastAffectedObject(MediaFolder*) override {}
    void setPreventSelectionChangeAfterUndoRedo(bool) override {}

private:
    mutable platform::UndoManager m_undo;
};

struct Fixture {
    BenchDateHost app;
    date_testing::FakeTimeline timeline;
    date_testing::FakeViews views;
    SingleDateChanges single{app, timeline, views};
    date_testing::RecordingSheetPeers peers;
    media_testing::StandardSettingsHub hub;
    ThumbsController thumbs{hub, &platform::UserDefaults::standard()};
    std::unique_ptr<MySingleFolder> folder;
    TimeZoneSheetModel model{app, peers, timeline, single};
    MyHelpController help{platform::UserDefaults::standard()};

    Fixture() {
        folder = std::make_unique<MySingleFolder>(hub, QStringLiteral("/tmp/bench-tz"), false);
        const double start = 1.6e9;
        for (int i = 0; i < kRows; ++i) {
            folder->addPic(std::make_unique<MySinglePic>(QStringLiteral("IMG_%1.JPG").arg(i), *folder,
                                                         DateSource::ExifOriginal,
                                                         platform::Date::fromSecondsSince1970(start + i * 60.0)));
        }
        folder->sfUpdatePicsFromAndTill();
    }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

void BM_OpenSheet(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) {
        f.model.openPickerForFolder(f.folder.get());
        TimeZoneSheetDialog dialog(f.model, f.peers, f.help, f.thumbs, false);
        dialog.tableModel().setThumbProvider([](const MySinglePic&) { return QImage(); });
        dialog.show();
        QApplication::processEvents();
        benchmark::DoNotOptimize(dialog.grab());
        dialog.hide();
        f.model.reallyAbort();
    }
}
BENCHMARK(BM_OpenSheet)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_OpenBaselineWidgetPerCell(benchmark::State& state) {
    for (auto _ : state) {
        QTableWidget table(kRows, 5);
        for (int row = 0; row < kRows; ++row) {
            for (int column = 0; column < 5; ++column) {
                table.setCellWidget(row, column, new QLabel(QStringLiteral("2021-03-28 02:30:00")));
            }
        }
        table.show();
        QApplication::processEvents();
        benchmark::DoNotOptimize(table.grab());
    }
}
BENCHMARK(BM_OpenBaselineWidgetPerCell)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_DetailsOfARow(benchmark::State& state) {
    Fixture& f = fixture();
    f.model.openPickerForFolder(f.folder.get());
    TimeZoneSheetDialog dialog(f.model, f.peers, f.help, f.thumbs, false);
    dialog.tableModel().setThumbProvider([](const MySinglePic&) { return QImage(); });
    dialog.show();
    QApplication::processEvents();
    int row = 0;
    for (auto _ : state) {
        f.model.dropCalculatedData();   // a zone choice drops what the rows computed
        dialog.showDetails(row);
        row = (row + 997) % kRows;
    }
    f.model.reallyAbort();
}
BENCHMARK(BM_DetailsOfARow)->Unit(benchmark::kMicrosecond);

struct Cities {
    std::vector<TimeZoneCity> table;
    Cities() {
        const auto& resources = tzmenus::ZoneResources::builtIn();
        const auto paths = tzmenus::localizeTimeZoneNames(tzmenus::knownZoneIdentifiers(), true, resources.placesEn);
        table = TimeZoneCitySearch::buildCityTable(resources, tzmenus::knownZoneIdentifiers(), paths, true);
    }
};

void BM_CitySearchPerKey(benchmark::State& state) {
    static Cities cities;
    TimeZoneCitySearch search;
    search.setCities(cities.table);
    const QStringList keys{QStringLiteral("b"), QStringLiteral("be"), QStringLiteral("ber")};
    for (auto _ : state) {
        for (const QString& typed : keys) {
            benchmark::DoNotOptimize(search.textDidChange(typed));
        }
        search.reset();
    }
    state.SetItemsProcessed(state.iterations() * keys.size());
}
BENCHMARK(BM_CitySearchPerKey)->Unit(benchmark::kMicrosecond);

void BM_CitySearchBaselineFoldAtEveryKey(benchmark::State& state) {
    static Cities cities;
    const QStringList keys{QStringLiteral("b"), QStringLiteral("be"), QStringLiteral("ber")};
    for (auto _ : state) {
        for (const QString& typed : keys) {
            std::vector<int> hits;
            const QString caseText = TimeZoneCitySearch::fold(typed, false);
            const QString fullText = TimeZoneCitySearch::fold(typed, true);
            for (int i = 0; i < static_cast<int>(cities.table.size()); ++i) {
                for (const QString& name : cities.table[i].names) {
                    if (TimeZoneCitySearch::fold(name, false).startsWith(caseText) ||
                        TimeZoneCitySearch::fold(name, true).startsWith(fullText)) {
                        hits.push_back(i);
                        break;
                    }
                }
            }
            benchmark::DoNotOptimize(hits);
        }
    }
    state.SetItemsProcessed(state.iterations() * keys.size());
}
BENCHMARK(BM_CitySearchBaselineFoldAtEveryKey)->Unit(benchmark::kMicrosecond);

}   // namespace

int main(int argc, char** argv) { return bench_fixtures::runWithOffscreenApplication<QApplication>(argc, argv); }
