#include "tools/SourceInspector.h"

#include "tools/FolderInspector.h"

#include "timeline/source/ShownSourceBuilder.h"

#include "folders/MyDroppedFolders.h"
#include "folders/MySingleFolder.h"
#include "media/item/ItemQueries.h"
#include "media/item/ItemParts.h"
#include "media/item/ItemDates.h"

std::vector<QVariantMap> SourceInspector::shownSource(const QStringList& folderPaths) {
    std::vector<QVariantMap> lines;
    std::vector<QVariantMap> errors = FolderInspector::importFolders(folderPaths, [&lines](MyDroppedFolders& collection,
                                                                                           const QVariantMap&) {
        ShownSourceBuilder::Inputs inputs;
        inputs.folders = collection.droppedFolders();
        const ShownSource source = ShownSourceBuilder::build(inputs);
        for (const MySinglePic* pic : source.full) {
            const MediaFolder* folder = mediaItem::spSingleRealFolder(*pic);
            const platform::OptionalDate date = mediaItem::dates(*pic).spDateTimeModified_sort();
            lines.push_back(
                {{QStringLiteral("index"), QVariant::fromValue<qint64>(mediaItem::indexInSource_full(*pic))},
                 {QStringLiteral("filteredIndex"),
                  QVariant::fromValue<qint64>(mediaItem::indexInSource_filtered(*pic))},
                 {QStringLiteral("name"), mediaItem::spName(*pic)},
                 {QStringLiteral("folder"), folder ? folder->sfFolderPath() : QString()},
                 {QStringLiteral("folderOrder"), QVariant::fromValue<qint64>(folder ? folder->folderSortGeneral() : 0)},
                 {QStringLiteral("date"), date ? QVariant::fromValue(*date) : QVariant()}});
        }
    });
    errors.insert(errors.end(), lines.begin(), lines.end());
    return errors;
}
