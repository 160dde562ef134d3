#pragma once

#include "folders/MySingleFolder.h"
#include "platform/ArchivedField.h"
#include "folders/FolderZoneMap.h"
#include "media/AppHub.h"
#include "media/item/MySinglePic.h"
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
    fields.insert(QStringLiteral("isUnsaved"), pic.isUnsaved());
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

// A hub that records what folders ask of it, with its own in-memory settings and undo manager.
class RecordingHub : public AppHub {
public:
    RecordingHub() {
        undo.setGroupsByEvent(false);   // every registration is a step of its own
    }

    void markForUnsavedStateRefresh() override { ++unsavedRefreshes; }
    platform::UserDefaults& userDefaults() const override { return defaults; }
    bool isRestoreInProgress() const override { return restoring; }
    MediaFolder* selectedFolder() const override { return selected; }
    void setMarkersNeedUpdate(bool) override { ++markerUpdates; }
    bool isReImporting() const override { return reImporting; }
    platform::UndoManager* uManager() const override { return &undo; }
    MediaFolder* locationActiveFolder() const override { return locationFolder; }
    void requestTrackLocationRefresh(MySinglePic&) override { ++trackRefreshes; }
    void validateDSTAmbiguityAtExportForBundle(MySinglePic&) override { ++dstValidations; }
    void markForPicsDateTimeRefresh(const std::vector<MySinglePic*>& pics) override {
        std::lock_guard lock(mutex);
        dateRefreshBatches.push_back(pics);
    }
    bool isAnyPrevOpening() const override { return previewOpening; }
    bool isGridShowingSelection() const override { return gridShowsSelection; }
    void undoRedoFullSettings(MediaFolder& folder, const ZoneProvider& record) override {
        zoneUndoRecords.emplace_back(&folder, record);
    }
    void removePicLayers(MySinglePic& pic) override { record(layersRemoved, pic); }
    void removePicFromGrids(MySinglePic& pic) override { record(removedFromGrids, pic); }
    void removePicFromStaticAlerts(MySinglePic& pic) override { record(removedFromAlerts, pic); }
    void removedTrackFromUsage(const QString& key) override {
        std::lock_guard lock(mutex);
        releasedTracks.push_back(key);
    }

    std::atomic<int> unsavedRefreshes{0};
    std::atomic<int> trackRefreshes{0};
    std::atomic<int> dstValidations{0};
    bool restoring = false;
    bool reImporting = false;
    MediaFolder* locationFolder = nullptr;
    MediaFolder* selected = nullptr;
    std::atomic<int> markerUpdates{0};
    bool previewOpening = false;
    bool gridShowsSelection = false;
    std::vector<std::pair<MediaFolder*, ZoneProvider>> zoneUndoRecords;
    std::vector<MySinglePic*> layersRemoved;
    mutable platform::UserDefaults defaults;
    mutable platform::UndoManager undo;
    std::mutex mutex;
    std::vector<std::vector<MySinglePic*>> dateRefreshBatches;
    std::vector<MySinglePic*> removedFromGrids;
    std::vector<MySinglePic*> removedFromAlerts;
    std::vector<QString> releasedTracks;

private:
    void record(std::vector<MySinglePic*>& list, MySinglePic& pic) {
        std::lock_guard lock(mutex);
        list.push_back(&pic);
    }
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
    MySinglePic* dependent =
        folder.addDependentPic(std::make_unique<MySinglePic>(name, folder, type, master.spDateTimeOriginal()), kind);
    master.setBundleDependentImage(dependent);
    dependent->setBundleMasterImage(&master);
    dependent->setIsBundleDependentImage(true);
    return dependent;
}

}   // namespace folder_testing
