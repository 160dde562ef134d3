// Re-importing and forgetting media from the running application: the re-import engine's view of the
// application (the four commands that use it are shell/commands/ReimportCommands), and the end of a restore that
// loads older folders again and offers their re-import.
#include "shell/AppController.h"

#include "folders/import/ImportBookkeeping.h"
#include "folders/import/MediaReimport.h"
#include "folders/MyDroppedFolders.h"
#include "folders/MySingleFolder.h"
#include "media/item/ItemQueries.h"
#include "media/thumbs/ThumbCacheEntry.h"
#include "media/thumbs/ThumbsController.h"
#include "platform/Localized.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "shell/AppLateLoading.h"
#include "shell/map/MapPlaceController.h"
#include "shell/map/MyLocationController.h"
#include "shell/sheets/AlertBox.h"
#include "shell/sheets/SheetManager.h"
#include "shell/state/AppStateTray.h"
#include "shell/state/MyStateErrorController.h"
#include "shell/window/MainWindow.h"
#include "saving/StaticAlerts.h"
#include "state/RestoreCompletion.h"

#include <QtWidgets/QMessageBox>
#include "timeline/controller/MyTimeline.h"
#include "timeline/controller/MyTimelinesController.h"

namespace {

const QString kHideAutoUpdates = QStringLiteral("improvedImportsAlertHideAutoUpdates");

class AppReimportHub final : public MediaReimport::Hub {
public:
    explicit AppReimportHub(AppController& app) : m_app(app) {}

    bool isOnShelf(const MySinglePic& pic) const override {
        const PicSet* shelf = m_app.timelinesController().source_allShelfs();
        return shelf && shelf->count(const_cast<MySinglePic*>(&pic)) != 0;
    }
    std::optional<QByteArray> cachedThumbData(const MySinglePic& pic) const override {
        const ThumbCache::Entry entry =
            m_app.thumbsController().thumbCache().objectForKey(mediaItem::sessionUniqueId(pic));
        return entry && !entry->compressedData.isEmpty() ? std::optional<QByteArray>(entry->compressedData)
                                                         : std::nullopt;
    }
    void disableImportAbortButton() override { m_app.importBookkeeping().disableImportAbortButton(); }
    void setIsReImporting(bool reimporting) override { m_app.importBookkeeping().setIsReImporting(reimporting); }
    void reimportMovedFiles(MySingleFolder& folder) override { m_app.theDataSource().reimportMovedFiles(folder); }
    void removeFromSelections(const std::vector<MySinglePic*>& pics) override {
        m_app.timelinesController().timeline_previewOrigin().forgetPics(PicSet(pics.begin(), pics.end()));
    }
    bool isSecondTimelineShelf() const override { return m_app.timelinesController().isShelfed(); }
    void deselectAllTimelines() override {
        for (MyTimeline* timeline : m_app.timelinesController().visibleTimelines()) {
            timeline->deselectAll();
        }
    }
    void refreshAfterRemoval() override { m_app.buildNewSource(); }

private:
    AppController& m_app;
};

}   // namespace

MediaReimport& AppController::mediaReimport() {
    if (!m_mediaReimport) {
        m_reimportHub = std::make_unique<AppReimportHub>(*this);
        m_mediaReimport = std::make_unique<MediaReimport>(*m_reimportHub);
    }
    return *m_mediaReimport;
}

std::vector<MySinglePic*> AppController::selectedMediaOfPreviewOrigin() const {
    std::vector<MySinglePic*> pics;
    if (const std::optional<PicSet> selected = m_timelinesController->timeline_previewOrigin().allSelectedThumbs()) {
        pics.assign(selected->begin(), selected->end());
    }
    return pics;
}

void AppController::finishRestoredState(std::function<void()> restored) {
    auto then = [this, restored = std::move(restored)] {
        revalidateRestoredAlerts();
        restored();
    };
    const RestoreCompletion::FullDataDecision decision =
        RestoreCompletion::decideFullDataLoad(m_dataSource->droppedFolders());
    if (decision.locationChanged) {
        m_timelinesController->setNeedsDisplayOnTimelines();
    }
    if (decision.folders.empty()) {
        then();
        return;
    }
    // The load is part of the restore: its sheet has no cancel button and the blocked interface does not refuse it.
    m_isRestoreInProgress = true;
    auto shared = std::make_shared<std::function<void()>>(std::move(then));
    const bool started = lateLoading().loadMissingAllValues(decision.folders, [this, shared] {
        m_isRestoreInProgress = false;
        const int64_t session = lateLoading().sessionId();
        const std::vector<MySingleFolder*> open = m_dataSource->droppedFolders();
        const RestoreCompletion::LoadSummary summary = RestoreCompletion::finishFullDataLoad(open, session);
        buildNewSource();
        const std::optional<RestoreCompletion::BetterImportAlert> alert =
            RestoreCompletion::betterImportAlert(summary, session, userDefaults().boolForKey(kHideAutoUpdates));
        if (!alert || !m_sheetManager || !mainWindow()) {
            (*shared)();
            return;
        }
        QMessageBox* box =
            alertbox::make(mainWindow(), alert->message, alert->informative, alert->buttons, alert->suppressionTitle);
        box->setObjectName(QStringLiteral("betterImportAlert"));
        if (alert->offersReimport) {
            box->setEscapeButton(alertbox::button(*box, alertbox::kFirstButton));   // Escape means later
        }
        m_sheetManager->beginSheet(box, [this, box, shared, session, offers = alert->offersReimport](int) {
            if (alertbox::isSuppressed(*box)) {
                userDefaults().setValue(kHideAutoUpdates, true);
            }
            // Only the re-import button re-imports: Escape or closing the alert leaves it for later.
            if (offers && box->clickedButton() &&
                box->clickedButton() == alertbox::button(*box, alertbox::kSecondButton)) {
                mediaReimport().setLateLoadSessionId(session);
                mediaReimport().reimportLastLateLoadSession(m_dataSource->droppedFolders());
            }
            (*shared)();
        });
    });
    if (!started) {
        m_isRestoreInProgress = false;
        (*shared)();
    }
}

void AppController::finishLaunchRestore(std::function<void()> restored) {
    MyStateErrorController* sheet =
        mainWindow() ? appStateTray().showStateErrorSheetIfNeeded(MyStateErrorController::Kind::LaunchRestore)
                     : nullptr;
    if (!sheet) {
        finishRestoredState(std::move(restored));
        return;
    }
    // The restore goes on (older folders loaded again, folders opened with the application, the tray reopened)
    // once the missing folders are reconnected or left.
    setIsStandardBlocked(true);
    connect(
        sheet, &QDialog::finished, this,
        [this, restored = std::move(restored)] {
            setIsStandardBlocked(false);
            finishRestoredState(restored);
        },
        Qt::SingleShotConnection);
}

void AppController::revalidateRestoredAlerts() {
    MyLocationController* location = m_mapPlace ? &m_mapPlace->locationController() : nullptr;
    if (location) {
        location->setIsStateLoad(true);
    }
    m_staticAlerts->validateAlertsWithStaticsRecheck();
    if (location) {
        location->setIsStateLoad(false);
    }
}
