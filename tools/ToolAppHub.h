#pragma once

#include "media/AppHub.h"
#include "media/item/MySinglePic.h"
#include "media/item/ItemDates.h"
#include "media/thumbs/ThumbsController.h"
#include "media/writing/ExifToolDriver.h"
#include "folders/watch/FolderUnlockEvents.h"
#include "platform/UserDefaults.h"

#include <QtCore/QDebug>

#include <memory>
#include <mutex>

// The application hub of a maintainer's run: no window, no views, no tracks, no undo and no sidebar, so what the
// folders and items of the run ask of them changes nothing; the settings are the ones the run gives, the items do
// their own date follow-ups, and save errors are printed. A run that needs more (a tracks list) answers it itself.
class ToolAppHub : public AppHub {
public:
    explicit ToolAppHub(platform::UserDefaults& defaults) : m_defaults(defaults) {}

    [[nodiscard]] platform::UserDefaults& userDefaults() const override { return m_defaults; }
    [[nodiscard]] XtController& xtController() const override { return *m_xtController; }
    [[nodiscard]] ThumbsController& thumbsController() const override {
        std::call_once(m_thumbsMade,
                       [this] { m_thumbs = std::make_unique<ThumbsController>(const_cast<ToolAppHub&>(*this)); });
        return *m_thumbs;
    }
    // No folder watching: a folder the run cannot reach is marked by its own flags, and no other directory takes its
    // place.
    [[nodiscard]] FolderUnlockEvents& folderUnlockEvents() const override { return m_unlockEvents; }

    // No view selects, searches, previews or restores anything.
    [[nodiscard]] MediaFolder* selectedFolder() const override { return nullptr; }
    [[nodiscard]] QString activeSearchStringImages() const override { return {}; }
    [[nodiscard]] bool isRestoreInProgress() const override { return false; }
    [[nodiscard]] bool isReImporting() const override { return false; }
    [[nodiscard]] platform::UndoManager* uManager() const override { return nullptr; }
    [[nodiscard]] MediaFolder* locationActiveFolder() const override { return nullptr; }
    [[nodiscard]] bool isAnyPrevOpening() const override { return false; }
    [[nodiscard]] bool isGridShowingSelection() const override { return false; }
    [[nodiscard]] double mainWindowBackingScaleFactor() const override { return 1.0; }

    // The settings as the application reads them.
    [[nodiscard]] QVariantList specValues() const override { return {}; }
    [[nodiscard]] bool sortLPsByMov() const override { return m_defaults.boolForKey(QStringLiteral("sortLPsByMov")); }
    [[nodiscard]] int64_t folderColorsCount() const override {
        constexpr int64_t kRegisteredPaletteSize = 8;
        return m_defaults.boolForKey(QStringLiteral("useMonoFolderColors")) ? 1 : kRegisteredPaletteSize;
    }
    [[nodiscard]] bool shouldShowLocationIcons() const override {
        return m_defaults.boolForKey(QStringLiteral("shouldShowLocationIcons"));
    }
    [[nodiscard]] bool addRawLocationsOnlyInSidecars() const override {
        return SaveContext::addRawLocationsOnlyInSidecars();
    }
    [[nodiscard]] double showAccuracyThreshold() const override { return 20.0; }
    [[nodiscard]] bool shouldDiffCamerasBySerialNumber() const override { return true; }
    [[nodiscard]] bool shouldDiffLensesBySerialNumber() const override { return true; }

    // The items' own follow-ups of a date change.
    void requestTrackLocationRefresh(MySinglePic& pic) override { pic.dates().requestTrackLocationRefresh(); }
    void validateDSTAmbiguityAtExportForBundle(MySinglePic& pic) override {
        pic.dates().validateDSTAmbiguityAtExportForBundle();
    }

    // No tracks list.
    void refreshPositionForPic(MySinglePic&) override {}
    void removedTrackFromUsageSilent(const QString&) override {}
    void removedTrackFromUsage(const QString&) override {}
    void setTracksListIsInUndoRedo(bool) override {}
    [[nodiscard]] double timeCorrectionForTrackKey(const QString&) const override { return 0.0; }
    [[nodiscard]] std::optional<GPXPointInfos> infosForPic(const MySinglePic&) const override { return std::nullopt; }

    // No views, sidebar, undo or markers to follow.
    void markForUnsavedStateRefresh() override {}
    void markForPicsDateTimeRefresh(const std::vector<MySinglePic*>&) override {}
    void undoRedoFullSettings(MediaFolder&, const ZoneProvider&) override {}
    void setUndoRedoLastAffectedObject(MediaFolder*) override {}
    void setUndoRedoSelection(MySinglePic*) override {}
    void setUndoRedoFirstRespState(int64_t) override {}
    void setUndoRedoLastAffectedObject(MySinglePic*) override {}
    void undoRedoAddImageToMultiSelection(MySinglePic*) override {}
    void undoRedoAddMultiFromHashTable(const std::optional<QSet<MySinglePic*>>&) override {}
    void setPreventSelectionChangeAfterUndoRedo(bool) override {}
    void setMarkersNeedUpdate(bool) override {}
    void removePicFromGrids(MySinglePic&) override {}
    void removePicFromSubTLs(MySinglePic&) override {}
    void removePicLayers(MySinglePic&) override {}
    void removePicFromRandomSource(MySinglePic&) override {}
    void removePicFromStaticAlerts(const MySinglePic&) override {}   // the tools keep no warnings register
    void multiSelectionRemove(MySinglePic&) override {}
    void clearMarkersFromImage(MySinglePic& pic) override { pic.setMarker(0); }
    void removeFixedValuesFor(const std::vector<MySinglePic*>&, bool) override {}
    void setHadLocationChange(bool) override {}
    void setDidUndoRedoMapAction(bool) override {}
    void setDidUndoRedoAddExiDateTimeTags(bool) override {}
    void updateBivInfosIfVisibleFromPic(uint32_t) override {}

    // Saves outside a run: printed.
    void addErrorID(int64_t errorId, MySinglePic& pic) override {
        qWarning().noquote() << "save error" << errorId << "for" << pic.spPath();
    }
    [[nodiscard]] bool isSavingPhotosWithoutDateChangesEnabled() const override { return false; }
    [[nodiscard]] PreSaveErrors savingPreProcessErrors() const override { return {}; }

private:
    // What a tool answers of its folders' access: the folder's own flags say it all.
    struct NoFolderWatching final : FolderUnlockEvents {
        void handleFirstUnlockError(MySingleFolder&) override {}
        void repairUnlockError(MySingleFolder&, const QString&) override {}
        [[nodiscard]] std::optional<QString> grantedFolderCovering(const QString&) const override {
            return std::nullopt;
        }
    };

    platform::UserDefaults& m_defaults;
    mutable NoFolderWatching m_unlockEvents;
    std::unique_ptr<XtController> m_xtController = std::make_unique<XtController>();
    mutable std::once_flag m_thumbsMade;
    mutable std::unique_ptr<ThumbsController> m_thumbs;
};
