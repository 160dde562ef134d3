// The sidebar with 1,000 open folders, side by side with the plain ways:
// - the outline rebuilt from the open folders keeping its selection (target: under 10 ms), beside refilling a
//   QStandardItemModel with the same rows;
// - 1,000 folder icons drawn through the icon cache (target: under 20 ms), beside drawing each icon anew.
// Run: SidebarOutlineBench --benchmark_min_time=1

#include "bench/BenchFixtures.h"
#include "folders/MyDroppedFolders.h"
#include "folders/import/UnattendedImportHub.h"
#include "folders/MySingleFolder.h"
#include "media/item/MySinglePic.h"
#include "media/MyFullScreenSimpleCache.h"
#include "sidebar/FolderIcons.h"
#include "sidebar/FolderOutlineModel.h"
#include "sidebar/FolderSelectionModel.h"
#include "sidebar/FolderTree.h"
#include "tools/RegisteredSettingsHub.h"

#include <QtCore/QTemporaryDir>
#include <QtGui/QGuiApplication>
#include <QtGui/QPainter>
#include <QtGui/QStandardItemModel>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int kFolders = 1000;

struct Library {
    Library() {
        std::vector<std::shared_ptr<MySingleFolder>> folders;
        for (int i = 0; i < kFolders; ++i) {
            const QString path = dir.filePath(QStringLiteral("Folder %1").arg(i));
            auto folder = std::make_shared<MySingleFolder>(settings, path, i % 3 != 0);
            for (int item = 0; item < 3; ++item) {   // loaded folders with a few media each
                folder->addPic(std::make_unique<MySinglePic>(
                    QStringLiteral("IMG_%1.JPG").arg(item), *folder, DateSource::ExifOriginal,
                    platform::Date::fromSecondsSince1970(1.7e9 + 3600.0 * i + item)));
            }
            folder->sfUpdatePicsFromAndTill();
            folders.push_back(std::move(folder));
        }
        collection.setDroppedFolders(std::move(folders));
        for (MySingleFolder* folder : collection.droppedFolders()) {
            sidebar::FolderIconFacts f;
            f.colorIndex = folder->colorIndex();
            f.editMode = folder->sfEditMode();
            f.isAdvanced = folder->folderSortGeneral() % 7 == 0;
            facts.push_back(f);
        }
    }

    RegisteredSettingsHub settings;
    QTemporaryDir dir;
    UnattendedImportHub imports;
    MyDroppedFolders collection{settings, imports};
    std::vector<sidebar::FolderIconFacts> facts;
};

Library& library() {
    static Library instance;
    return instance;
}

// The outline rebuilt from the collection; the selected rows (every thirtieth folder, those of one kind) kept.
void OutlineRebuildKeepingSelection(benchmark::State& state) {
    Library& lib = library();
    sidebar::FolderOutlineModel model;
    model.setTree(sidebar::FolderTree::fromCollection(lib.collection));
    sidebar::FolderSelectionModel selection(model);
    std::vector<int> rows;
    for (int folder = 0; folder < kFolders; folder += 30) {
        if (const int row = model.tree().rowOfFolderIndex(folder); row >= 0) {
            rows.push_back(row);
        }
    }
    selection.selectFlatRows(rows);
    for (auto _ : state) {
        const std::vector<int> kept = selection.selectedFlatRows();
        model.setTree(sidebar::FolderTree::fromCollection(lib.collection));
        selection.selectFlatRows(kept);
        benchmark::DoNotOptimize(selection.selectedFlatRows().size());
    }
    state.counters["rows"] = double(model.tree().flatRows().size());
    state.counters["selected"] = double(selection.selectedFlatRows().size());
}
BENCHMARK(OutlineRebuildKeepingSelection)->Unit(benchmark::kMillisecond);

// Reference: a standard item model refilled with a row of name and count per folder.
void OutlineReferenceStandardModel(benchmark::State& state) {
    Library& lib = library();
    QStandardItemModel model;
    for (auto _ : state) {
        model.clear();
        for (const MySingleFolder* folder : lib.collection.droppedFolders()) {
            QList<QStandardItem*> row{new QStandardItem(folder->sfFolder()),
                                      new QStandardItem(QString::number(folder->sfPics()))};
            model.appendRow(row);
        }
        benchmark::DoNotOptimize(model.rowCount());
    }
}
BENCHMARK(OutlineReferenceStandardModel)->Unit(benchmark::kMillisecond);

void drawIcons(benchmark::State& state, bool cached) {
    Library& lib = library();
    QImage canvas(40, 20 * kFolders / 10, QImage::Format_ARGB32_Premultiplied);
    const std::vector<double> scales{1.0, 2.0};
    for (auto _ : state) {
        MyFullScreenSimpleCache<QIcon> cache(80);   // emptied with each outline rebuild
        QPainter painter(&canvas);
        int y = 0;
        for (const sidebar::FolderIconFacts& facts : lib.facts) {
            const QString key = sidebar::folderIconCacheKey(facts, sidebar::FolderIconType::Light);
            QIcon icon;
            if (std::optional<QIcon> found = cached ? cache.objectForUniqueString(key) : std::nullopt) {
                icon = *found;
            } else {
                icon = sidebar::folderIcon(facts, QColor::fromHsv(facts.colorIndex * 45 % 360, 200, 220), Qt::black,
                                           scales, sidebar::FolderIconType::Light, false);
                if (cached) {
                    cache.setObject(icon, key);
                }
            }
            icon.paint(&painter, QRect(5, y, 30, 15));
            y = (y + 20) % canvas.height();
        }
    }
}

// 1,000 icons through the cache, as the outline and the move submenu get them.
void IconsDrawnThroughTheCache(benchmark::State& state) { drawIcons(state, true); }
BENCHMARK(IconsDrawnThroughTheCache)->Unit(benchmark::kMillisecond);

// Reference: every icon made anew.
void IconsReferenceWithoutCache(benchmark::State& state) { drawIcons(state, false); }
BENCHMARK(IconsReferenceWithoutCache)->Unit(benchmark::kMillisecond);

}   // namespace

int main(int argc, char** argv) { return bench_fixtures::runWithOffscreenApplication<QGuiApplication>(argc, argv); }
