#include "tools/SourceInspector.h"

#include "tools/FolderInspector.h"

#include "timeline/source/ShownSourceBuilder.h"

#include "folders/MyDroppedFolders.h"
#include "folders/MySingleFolder.h"
#include "media/item/MySinglePic.h"
#include "media/item/ItemDates.h"

std::vector<QVariantMap> SourceInspector::shownSource(const QStringList& folderPaths) {
    std::vector<QVariantMap> lines;
    std::vector<QVariantMap> errors = FolderInspector::importFolders(folderPaths, [&lines](MyDroppedFolders& collection,
                                                                                           const QVariantMap&) {
        ShownSourceBuilder::Inputs inputs;
        inputs.folders = collection.droppedFolders();
        const ShownSource source = ShownSourceBuilder::build(inputs);
        for (const MySinglePic* pic : source.full) {
            const MediaFolder* folder = pic->spSingleRealFolder();
            const platform::OptionalDate date = pic->dates().spDateTimeModified_sort();
            lines.push_back(
                {{QStringLiteral("index"), QVariant::fromValue<qint64>(pic->indexInSource_full())},
                 {QStringLiteral("filteredIndex"), QVariant::fromValue<qint64>(pic->indexInSource_filtered())},
                 {QStringLiteral("name"), pic->spName()},
                 {QStringLiteral("folder"), folder ? folder->sfFolderPath() : QString()},
                 {QStringLiteral("folderOrder"), QVariant::fromValue<qint64>(folder ? folder->folderSortGeneral() : 0)},
                 {QStringLiteral("date"), date ? QVariant::fromValue(*date) : QVariant()}});
        }
    });
    errors.insert(errors.end(), lines.begin(), lines.end());
    return errors;
}
