#pragma once

#include "folders/MySingleFolder.h"
#include "platform/ArchivedField.h"
#include "folders/FolderZoneMap.h"
#include "media/AppHub.h"
#include "media/item/MySinglePic.h"
#include "media/item/ItemChangeStates.h"
#include "media/item/ItemDates.h"
#include "platform/TimeZone.h"
#include "platform/UndoManager.h"
#include "platform/UserDefaults.h"
#include "tests/media/MediaTestDoubles.h"
#include "tests/support/TestSupport.h"

#include <QtCore/QMap>

#include <QtCore/QStringList>

#include <QtCore/QVariantMap>

#include <atomic>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace folder_testing {

// What a folder holds, as values to compare: every stored field of the record and of each item (items by name, with
// the names of their group partners and their unsaved state), the zone maps and the quick selection by name.
struct FolderView {
    QVariantMap record;
    QMap<QString, QVariantMap> items;
    QVariantMap zones;
    QStringList selection;
    bool operator==(const FolderView&) const = default;
};

inline QVariantMap fieldsOf(const MySinglePic& pic) {
    QVariantMap fields;
    for (const auto& field : MySinglePic::archivedFields()) {
        if (field.kind != platform::ArchivedKind::Custom && (!field.applies || field.applies(pic))) {
            fields.insert(QString::fromLatin1(field.key), field.get(pic));
        }
    }
    fields.insert(QStringLiteral("master"), pic.bundleMasterImage() ? pic.bundleMasterImage()->spName() : QString());
    fields.insert(QStringLiteral("dependent"),
                  pic.bundleDependentImage() ? pic.bundleDependentImage()->spName() : QString());
    fields.insert(QStringLiteral("isUnsaved"), pic.changeStates().isUnsaved());
    return fields;
}

inline QStringList sortedNamesOf(const std::vector<const MySinglePic*>& pics) {
    QStringList names;
    for (const MySinglePic* pic : pics) {
        names.append(pic->spName());
    }
    names.sort();
    return names;
}

inline FolderView viewOf(const MySingleFolder& folder) {
    FolderView view;
    for (const auto& field : MySingleFolder::archivedFields()) {
        if (field.kind != platform::ArchivedKind::Custom) {
            view.record.insert(QString::fromLatin1(field.key), field.get(folder));
        }
    }
    view.record.insert(QStringLiteral("sfFolder"), folder.sfFolder());
    view.record.insert(QStringLiteral("sfFolderPath"), folder.sfFolderPath());
    for (const auto& list :
         {folder.sfPicDetails_fullArray(), folder.bundleDependentsRawAndJPG(), folder.bundleDependentsLivePhotos()}) {
        for (const MySinglePic* pic : list) {
            view.items.insert(pic->spName(), fieldsOf(*pic));
        }
    }
    const ZoneProvider maps = folder.zoneMaps();
    for (const auto& [side, map] :
         {std::pair{"source", &maps.sourceTimeZones}, std::pair{"target", &maps.targetTimeZones}}) {
        if (!*map) {
            continue;
        }
        view.zones.insert(QStringLiteral("%1 _DEFAULT").arg(QLatin1StringView(side)), (*map)->defaultName());
        for (const QString& name : (*map)->zoneNames()) {
            view.zones.insert(QStringLiteral("%1 %2").arg(QLatin1StringView(side), name),
                              sortedNamesOf((*map)->picsWithZoneName(name)));
        }
    }
    if (const auto selection = folder.quickSelection()) {
        for (const MySinglePic* pic : *selection) {
            view.selection.append(pic->spName());
        }
        view.selection.sort();
    }
    return view;
}

// The tests' hub with its own undo manager (every registration a step of its own), where the items' follow-ups of a
// date change are only counted and a folder's recorded zone maps are kept.
class RecordingHub : public media_testing::FakeHub {
public:
    RecordingHub() {
        undo.setGroupsByEvent(false);
        undoManager = &undo;
    }

    void requestTrackLocationRefresh(MySinglePic&) override { ++trackRefreshes; }
    void validateDSTAmbiguityAtExportForBundle(MySinglePic&) override { ++dstValidations; }
    void undoRedoFullSettings(MediaFolder& folder, const ZoneProvider& record) override {
        FakeHub::undoRedoFullSettings(folder, record);
        zoneUndoRecords.emplace_back(&folder, record);
    }

    std::vector<std::pair<MediaFolder*, ZoneProvider>> zoneUndoRecords;
    mutable platform::UndoManager undo;
};

using media_testing::ScopedSystemZone;

// An item of the folder dated at the instant; the folder owns it.
inline MySinglePic* addItem(MySingleFolder& folder, const QString& name, platform::OptionalDate date,
                            DateSource type = DateSource::ExifOriginal) {
    return folder.addPic(std::make_unique<MySinglePic>(name, folder, type, date));
}

// A dependent grouped with its master, as the import's grouping links them; the folder owns it.
inline MySinglePic* addDependent(MySingleFolder& folder, MySinglePic& master, const QString& name,
                                 DateSource type = DateSource::ExifOriginal) {
    const auto kind = !dateSource::isMovie(type) ? MySingleFolder::DependentKind::RawAndJpg
                                                 : MySingleFolder::DependentKind::LivePhoto;
    MySinglePic* dependent = folder.addDependentPic(
        std::make_unique<MySinglePic>(name, folder, type, master.dates().spDateTimeOriginal()), kind);
    master.setBundleDependentImage(dependent);
    dependent->setBundleMasterImage(&master);
    dependent->setIsBundleDependentImage(true);
    return dependent;
}

}   // namespace folder_testing
