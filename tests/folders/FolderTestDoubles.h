#pragma once

#include "folders/MySingleFolder.h"
#include "media/AppHub.h"
#include "media/item/MySinglePic.h"
#include "platform/TimeZone.h"
#include "platform/UndoManager.h"
#include "platform/UserDefaults.h"
#include "tests/media/MediaTestDoubles.h"
#include "tests/support/TestSupport.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace folder_testing {

// A hub that records what folders ask of it, with its own in-memory settings and undo manager; installed for
// its lifetime.
class RecordingHub : public AppHub {
public:
    RecordingHub() {
        undo.setGroupsByEvent(false);   // every registration is a step of its own
        AppHub::install(this);
    }
    ~RecordingHub() override { AppHub::install(nullptr); }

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
                            int32_t type = 1) {
    return folder.addPic(std::make_unique<MySinglePic>(name, &folder, type, date));
}

// A dependent grouped with its master, as the import's grouping links them; the folder owns it.
inline MySinglePic* addDependent(MySingleFolder& folder, MySinglePic& master, const QString& name, int32_t type = 1) {
    const auto kind = type < 14 ? MySingleFolder::DependentKind::RawAndJpg : MySingleFolder::DependentKind::LivePhoto;
    MySinglePic* dependent =
        folder.addDependentPic(std::make_unique<MySinglePic>(name, &folder, type, master.spDateTimeOriginal()), kind);
    master.setBundleDependentImage(dependent);
    dependent->setBundleMasterImage(&master);
    dependent->setIsBundleDependentImage(true);
    return dependent;
}

} // namespace folder_testing
