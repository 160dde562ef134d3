#pragma once

#include "folders/watch/FolderUnlockEvents.h"
#include "media/AppHub.h"
#include "media/MediaFolder.h"
#include "media/item/MySinglePic.h"
#include "media/item/ItemDates.h"
#include "media/thumbs/ThumbsController.h"
#include "media/writing/ExifToolDriver.h"
#include "platform/TimeZone.h"
#include "platform/UndoManager.h"
#include "platform/UserDefaults.h"

#include <QtCore/QByteArray>
#include <QtCore/QFileInfo>

#include "media/thumbs/ThumbsController.h"
#include "tests/media/thumbs/FakeThumbsHost.h"

#include <atomic>
#include <limits>
#include <memory>
#include <mutex>
#include <vector>

namespace media_testing {

// A folder with fixed answers, for the hub its items ask; a compound one lists the member folders it was given.
class FakeFolder : public MediaFolder {
public:
    FakeFolder(AppHub& appHub, QString path, QString name = {})
        : hub(&appHub), m_path(std::move(path)), m_name(std::move(name)) {}
    FakeFolder(AppHub& appHub, QString name, std::vector<MediaFolder*> members)
        : hub(&appHub), m_name(std::move(name)), m_members(std::move(members)), m_compound(true) {}

    AppHub& appHub() const override { return *hub; }
    QString sfFolderPath() const override { return m_path; }
    QString sfFolder() const override { return m_name; }
    bool isCompound() const override { return m_compound; }
    MySingleFolder* asSingleFolder() override { return nullptr; }
    const MySingleFolder* asSingleFolder() const override { return nullptr; }
    MyCompoundFolder* asCompoundFolder() override { return nullptr; }
    const MyCompoundFolder* asCompoundFolder() const override { return nullptr; }
    std::vector<MediaFolder*> folders() override { return m_compound ? m_members : std::vector<MediaFolder*>{this}; }
    int32_t modifyImportBecauseOfCommand() const override { return modifier; }
    int64_t folderSortGeneral() const override { return sortGeneral; }
    bool isQuicktimeMVHDTimezoneCorrectionEnabled() const override { return mvhdCorrection; }
    platform::TimeZone sourceTimeZoneForPic(const MySinglePic&) const override { return sourceZone; }
    int64_t imageCounter() const override { return counter; }
    void setImageCounter(int64_t value) override { counter = value; }

    // A folder shifted as a whole, without shift, options, zone maps, counters or tracks; reached while its path is
    // a directory. Tests that need another answer set the field or override the member.
    EditMode sfEditMode() const override { return editMode; }
    double sfDateModificationsTimeInterval() const override { return 0.0; }
    bool isEXIFIgnored() const override { return exifIgnored; }
    bool isQuicktimeMDTADateEnabled() const override { return mdtaDate; }
    RawJpgHarmonizing rawJpgHarmonizing() override { return RawJpgHarmonizing::Off; }
    bool sortFolderLPsByMov() override { return false; }
    bool isDisconnected() const override { return false; }
    std::optional<QString> unlockedSecUrl() const override {
        return !m_path.isEmpty() && QFileInfo(m_path).isDir() ? std::optional<QString>(m_path) : std::nullopt;
    }
    RawJpgDisplay rawJpgDisplay() override { return RawJpgDisplay::Raw; }
    platform::OptionalDate lastLocalChange() const override { return std::nullopt; }
    int64_t compoundFoldersCount() const override { return m_compound ? static_cast<int64_t>(m_members.size()) : 0; }
    int64_t cacheableColorIndex() const override { return std::numeric_limits<int64_t>::max(); }
    platform::TimeZone targetTimeZoneForPic(const MySinglePic&) const override { return platform::TimeZone::system(); }
    platform::TimeZone targetTimeZoneForPic(const MySinglePic&,
                                            const std::optional<platform::TimeZone>&) const override {
        return platform::TimeZone::system();
    }
    std::optional<platform::TimeZone> changedSourceTimeZoneForAllPics() const override { return std::nullopt; }
    bool hasAnyTimeZoneChangeForPic(const MySinglePic&) const override { return false; }
    void validateTZCUnsavedForPic(MySinglePic&) const override {}
    void validateTZCUnsavedForPic(MySinglePic& pic, const ZoneProvider*) const override {
        validateTZCUnsavedForPic(pic);
    }
    bool updateSourceTimeZoneFromTargetTimeZoneForPic(const MySinglePic&, const platform::TimeZone&,
                                                      const platform::TimeZone&) override {
        return false;
    }
    void addSinglePicModeImage(MySinglePic&) override {}
    void removeSinglePicModeImage(MySinglePic&) override {}
    void addRenameError() override {}
    bool hasLinkedTracks() const override { return false; }
    QVariantMap datesDataForPic(MySinglePic&) const override { return {}; }
    QVariantMap movieDictForMov(const MySinglePic&) const override { return {}; }

    AppHub* hub;
    int32_t modifier = 0;
    int64_t sortGeneral = 0;
    bool mvhdCorrection = false;
    bool mdtaDate = false;
    platform::TimeZone sourceZone = platform::TimeZone::gmt();
    int64_t counter = 0;
    EditMode editMode = EditMode::Folder;
    bool exifIgnored = false;

private:
    QString m_path;
    QString m_name;
    std::vector<MediaFolder*> m_members;
    bool m_compound = false;
};

// The application hub of the tests: settable answers, its own in-memory settings, and a record of what folders and
// items asked of it (callable from any thread, like the application's). The item's own follow-ups of a date change
// run as in the application. Tests that watch a question more closely override it.
class FakeHub : public AppHub {
public:
    FakeHub() = default;
    ~FakeHub() override = default;

    // --- Answers.
    MediaFolder* selectedFolder() const override { return selected; }
    QString activeSearchStringImages() const override { return search; }
    QVariantList specValues() const override { return cameraRecords; }
    platform::UserDefaults& userDefaults() const override { return defaults; }
    bool isRestoreInProgress() const override { return restoring; }
    bool isReImporting() const override { return reImporting; }
    bool sortLPsByMov() const override { return defaults.boolForKey(QStringLiteral("sortLPsByMov")); }
    int64_t folderColorsCount() const override {
        return defaults.boolForKey(QStringLiteral("useMonoFolderColors")) ? 1 : kPaletteSize;
    }
    platform::UndoManager* uManager() const override { return undoManager; }
    MediaFolder* locationActiveFolder() const override { return locationFolder; }
    bool isAnyPrevOpening() const override { return previewOpening; }
    bool isGridShowingSelection() const override { return gridShowsSelection; }
    bool shouldShowLocationIcons() const override {
        return defaults.boolForKey(QStringLiteral("shouldShowLocationIcons"));
    }
    bool addRawLocationsOnlyInSidecars() const override { return SaveContext::addRawLocationsOnlyInSidecars(); }
    double timeCorrectionForTrackKey(const QString&) const override { return 0.0; }
    std::optional<GPXPointInfos> infosForPic(const MySinglePic&) const override { return std::nullopt; }
    double showAccuracyThreshold() const override { return kAccuracyThreshold; }
    bool shouldDiffCamerasBySerialNumber() const override { return true; }
    bool shouldDiffLensesBySerialNumber() const override { return true; }
    bool isSavingPhotosWithoutDateChangesEnabled() const override { return false; }
    PreSaveErrors savingPreProcessErrors() const override { return {}; }
    double mainWindowBackingScaleFactor() const override { return backingScale; }
    XtController& xtController() const override { return *m_xtController; }
    // No folder watching unless a test sets its own: a lost folder stays marked by its own flags.
    FolderUnlockEvents& folderUnlockEvents() const override { return unlockEvents ? *unlockEvents : m_noWatching; }
    ThumbsController& thumbsController() const override {
        std::call_once(m_thumbsMade, [this] {
            m_thumbsController = std::make_unique<ThumbsController>(const_cast<FakeHub&>(*this));
            m_thumbsController->setHost(&m_thumbsViews);   // no view shows anything unless a test sets its own
        });
        return *m_thumbsController;
    }

    // --- Requests: the item's own follow-ups run; the rest is counted or recorded.
    void markForUnsavedStateRefresh() override { ++unsavedRefreshes; }
    void requestTrackLocationRefresh(MySinglePic& pic) override {
        ++trackRefreshes;
        pic.dates().requestTrackLocationRefresh();
    }
    void validateDSTAmbiguityAtExportForBundle(MySinglePic& pic) override {
        ++dstValidations;
        pic.dates().validateDSTAmbiguityAtExportForBundle();
    }
    void markForPicsDateTimeRefresh(const std::vector<MySinglePic*>& pics) override {
        std::lock_guard lock(mutex);
        dateRefreshBatches.push_back(pics);
    }
    void undoRedoFullSettings(MediaFolder& folder, const ZoneProvider&) override {
        std::lock_guard lock(mutex);
        zoneUndoFolders.push_back(&folder);
    }
    void setUndoRedoLastAffectedObject(MediaFolder*) override {}
    void setUndoRedoSelection(MySinglePic*) override {}
    void setUndoRedoFirstRespState(int64_t) override {}
    void setUndoRedoLastAffectedObject(MySinglePic*) override {}
    void undoRedoAddImageToMultiSelection(MySinglePic*) override {}
    void undoRedoAddMultiFromHashTable(const std::optional<QSet<MySinglePic*>>&) override {}
    void setPreventSelectionChangeAfterUndoRedo(bool) override {}
    void refreshPositionForPic(MySinglePic&) override {}
    void removedTrackFromUsageSilent(const QString&) override {}
    void setTracksListIsInUndoRedo(bool) override {}
    void setMarkersNeedUpdate(bool needsUpdate) override { markerUpdates += needsUpdate ? 1 : 0; }
    void removePicFromGrids(MySinglePic& pic) override { record(removedFromGrids, pic); }
    void removePicFromSubTLs(MySinglePic& pic) override { record(removedFromSubTLs, pic); }
    void removePicLayers(MySinglePic& pic) override { record(layersRemoved, pic); }
    void removePicFromRandomSource(MySinglePic&) override {}
    void removePicFromStaticAlerts(const MySinglePic& pic) override {
        std::lock_guard lock(mutex);
        removedFromStaticAlerts.push_back(&pic);
    }
    void multiSelectionRemove(MySinglePic& pic) override { record(removedFromMultiSelection, pic); }
    void clearMarkersFromImage(MySinglePic& pic) override {
        pic.setMarker(0);
        setMarkersNeedUpdate(true);
    }
    void removedTrackFromUsage(const QString& key) override {
        std::lock_guard lock(mutex);
        releasedTracks.push_back(key);
    }
    void removeFixedValuesFor(const std::vector<MySinglePic*>&, bool) override {}
    void setHadLocationChange(bool changed) override { hadLocationChanges += changed ? 1 : 0; }
    void setDidUndoRedoMapAction(bool) override {}
    void addErrorID(int64_t errorId, MySinglePic&) override {
        std::lock_guard lock(mutex);
        errorIds.push_back(errorId);
    }
    void setDidUndoRedoAddExiDateTimeTags(bool) override {}
    void updateBivInfosIfVisibleFromPic(uint32_t sessionUniqueId) override {
        std::lock_guard lock(mutex);
        bivRefreshes.push_back(sessionUniqueId);
    }

    static constexpr int64_t kPaletteSize = 8;
    static constexpr double kAccuracyThreshold = 20.0;

    MediaFolder* selected = nullptr;
    QString search;
    QVariantList cameraRecords;
    mutable platform::UserDefaults defaults;
    bool restoring = false;
    bool reImporting = false;
    platform::UndoManager* undoManager = nullptr;
    MediaFolder* locationFolder = nullptr;
    bool previewOpening = false;
    bool gridShowsSelection = false;
    double backingScale = 1.0;
    FolderUnlockEvents* unlockEvents = nullptr;   // the folder records' access events, when a test watches them

    std::atomic<int> unsavedRefreshes{0};
    std::atomic<int> trackRefreshes{0};
    std::atomic<int> dstValidations{0};
    std::atomic<int> markerUpdates{0};
    std::atomic<int> hadLocationChanges{0};
    std::mutex mutex;   // guards the records below
    std::vector<std::vector<MySinglePic*>> dateRefreshBatches;
    std::vector<MediaFolder*> zoneUndoFolders;
    std::vector<MySinglePic*> removedFromGrids;
    std::vector<MySinglePic*> removedFromSubTLs;
    std::vector<const MySinglePic*> removedFromStaticAlerts;
    std::vector<MySinglePic*> layersRemoved;
    std::vector<MySinglePic*> removedFromMultiSelection;
    std::vector<QString> releasedTracks;
    std::vector<int64_t> errorIds;
    std::vector<uint32_t> bivRefreshes;

private:
    void record(std::vector<MySinglePic*>& list, MySinglePic& pic) {
        std::lock_guard lock(mutex);
        list.push_back(&pic);
    }

    struct NoFolderWatching final : FolderUnlockEvents {
        void handleFirstUnlockError(MySingleFolder&) override {}
        void repairUnlockError(MySingleFolder&, const QString&) override {}
        std::optional<QString> grantedFolderCovering(const QString&) const override { return std::nullopt; }
    };

    std::unique_ptr<XtController> m_xtController = std::make_unique<XtController>();
    mutable NoFolderWatching m_noWatching;
    mutable std::once_flag m_thumbsMade;
    mutable thumbs_testing::FakeThumbsHost m_thumbsViews;
    mutable std::unique_ptr<ThumbsController> m_thumbsController;
};

// The tests' hub over the process's settings (a test puts its own in with UserDefaults::setStandardForTesting).
class StandardSettingsHub : public FakeHub {
public:
    platform::UserDefaults& userDefaults() const override { return platform::UserDefaults::standard(); }
};

// The hub of a test that watches nothing of what folders and items ask.
inline AppHub& neutralHub() {
    static StandardSettingsHub hub;
    return hub;
}

// Sets TZ for the test's lifetime so that the system zone is known; restores it afterwards.
class ScopedSystemZone {
public:
    explicit ScopedSystemZone(const char* zone) : m_old(qgetenv("TZ")), m_had(qEnvironmentVariableIsSet("TZ")) {
        qputenv("TZ", zone);
        platform::TimeZone::resetSystem();
    }
    ~ScopedSystemZone() {
        if (m_had) {
            qputenv("TZ", m_old);
        } else {
            qunsetenv("TZ");
        }
        platform::TimeZone::resetSystem();
    }
    ScopedSystemZone(const ScopedSystemZone&) = delete;
    ScopedSystemZone& operator=(const ScopedSystemZone&) = delete;

private:
    QByteArray m_old;
    bool m_had;
};

}   // namespace media_testing
