// The save and rename sheet over 10,000 items: the names list after a template edit (the list is reset and the
// view asks for its visible rows) beside building every row's name, and the pre-save alert of 5,000 rows opening
// (its rows and the visible rows' problem texts) beside a QStandardItemModel filled with every row.
#include "folders/MySingleFolder.h"
#include "media/AppHub.h"
#include "tests/media/MediaTestDoubles.h"
#include "media/item/ItemDisplayStrings.h"
#include "media/item/MySinglePic.h"
#include "platform/RegisteredDefaults.h"
#include "platform/UserDefaults.h"
#include "saving/PreSaveAlertModel.h"
#include "saving/RenameNamesModel.h"
#include "tools/ViewlessSavingHub.h"

#include "bench/BenchFixtures.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QStandardItemModel>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int kItems = 10000;
constexpr int kAlertRows = 5000;
constexpr int kVisibleRows = 40;

struct Items {
    media_testing::StandardSettingsHub appHub;
    std::unique_ptr<MySingleFolder> folder =
        std::make_unique<MySingleFolder>(appHub, QStringLiteral("/bench/folder"), true);
    std::vector<std::unique_ptr<MySinglePic>> owned;
    std::vector<MySinglePic*> pics;
    Items() {
        for (int i = 0; i < kItems; ++i) {
            const platform::Date date = platform::Date::fromSecondsSince1970(1380676363.0 + 61.0 * i);
            auto pic = std::make_unique<MySinglePic>(QStringLiteral("IMG_%1.JPG").arg(i, 5, 10, QLatin1Char('0')),
                                                     *folder, DateSource::ExifOriginal, platform::OptionalDate(date));
            pic->setSpNameAtImport(pic->spName());
            pic->setIndexInSource_full(i);
            pics.push_back(pic.get());
            owned.push_back(std::move(pic));
        }
    }
};

Items& items() {
    static Items shared;
    return shared;
}

platform::UserDefaults& defaults() {
    static platform::UserDefaults shared;
    static bool registered = [] {
        platform::RegisteredDefaults::registerAll(shared);
        return true;
    }();
    (void)registered;
    return shared;
}

// A template edit: another counter option, the list reset, then the visible rows drawn or every row built.
void namesListAfterEdit(benchmark::State& state, bool everyRow) {
    ViewlessSavingHub hub;
    hub.source = items().pics;
    RenameNamesModel model;
    int64_t counter = 0;
    for (auto _ : state) {
        defaults().setValue(QStringLiteral("templateSelectedIndex"), static_cast<qlonglong>(++counter % 5));
        model.setInput(
            RenameNamesModel::inputFor(hub, defaults(), RenameSheetOptions{}, RenameSheetType::RenameAll, false));
        const int rows = everyRow ? model.rowCount() : kVisibleRows;
        for (int row = 0; row < rows; ++row) {
            benchmark::DoNotOptimize(model.data(model.index(row, 1), RenameNamesModel::AttributedNameRole));
        }
    }
}

void NamesListAfterTemplateEdit(benchmark::State& state) { namesListAfterEdit(state, false); }
BENCHMARK(NamesListAfterTemplateEdit)->Unit(benchmark::kMillisecond);

void NamesListEveryRowBuilt(benchmark::State& state) { namesListAfterEdit(state, true); }
BENCHMARK(NamesListEveryRowBuilt)->Unit(benchmark::kMillisecond);

AppHub::PreSaveErrors alertErrors() {
    AppHub::PreSaveErrors errors;
    for (int i = 0; i < kAlertRows; ++i) {
        errors[i % 3 == 0 ? QStringLiteral("error_06_modifiedAfterImport") : QStringLiteral("error_05_notFound")]
            .insert(items().pics[static_cast<size_t>(i)]);
    }
    return errors;
}

void PreSaveAlertOpening(benchmark::State& state) {
    const AppHub::PreSaveErrors errors = alertErrors();
    for (auto _ : state) {
        PreSaveAlertModel alert(errors, SaveRenameProcessType::Save);
        const auto& rows = alert.allSortedPicsWithError();
        for (int row = 0; row < kVisibleRows; ++row) {
            benchmark::DoNotOptimize(alert.problemsText(*rows[static_cast<size_t>(row)]));
        }
        benchmark::DoNotOptimize(alert.detailsForPic(*rows.front()));
    }
}
BENCHMARK(PreSaveAlertOpening)->Unit(benchmark::kMillisecond);

void PreSaveAlertStandardItemModel(benchmark::State& state) {
    const AppHub::PreSaveErrors errors = alertErrors();
    for (auto _ : state) {
        PreSaveAlertModel alert(errors, SaveRenameProcessType::Save);
        QStandardItemModel model;
        for (const MySinglePic* pic : alert.allSortedPicsWithError()) {
            model.appendRow({new QStandardItem(pic->displayStrings().spNameComplete()),
                             new QStandardItem(alert.problemsText(*pic))});
        }
        benchmark::DoNotOptimize(model.rowCount());
    }
}
BENCHMARK(PreSaveAlertStandardItemModel)->Unit(benchmark::kMillisecond);

}   // namespace

int main(int argc, char** argv) { return bench_fixtures::runWithCoreApplication(argc, argv); }
