// Re-importing and forgetting media from the running application: the re-import engine's view of the
// application, and the four commands that use it.
#include "shell/AppController.h"

#include "folders/import/MediaReimport.h"
#include "folders/MyDroppedFolders.h"
#include "folders/MySingleFolder.h"
#include "media/item/MySinglePic.h"
#include "platform/NotificationCenter.h"
#include "timeline/controller/MyTimeline.h"
#include "timeline/controller/MyTimelinesController.h"

namespace {

class AppReimportHub final : public MediaReimport::Hub {
public:
    explicit AppReimportHub(AppController& app) : m_app(app) {}

    bool isOnShelf(const MySinglePic& pic) const override {
        const PicSet* shelf = m_app.timelinesController().source_allShelfs();
        return shelf && shelf->count(const_cast<MySinglePic*>(&pic)) != 0;
    }
    void reimportMovedFiles(MySingleFolder& folder) override { m_app.theDataSource().reimportMovedFiles(folder); }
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

} // namespace

MediaReimport& AppController::mediaReimport() {
    if (!m_mediaReimport) {
        m_reimportHub = std::make_unique<AppReimportHub>(*this);
        m_mediaReimport = std::make_unique<MediaReimport>(m_reimportHub.get());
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

void AppController::registerReimportCommands() {
    const auto start = [this](qint64 tag) {
        mediaReimport().startReimport(tag == 8883 ? MediaReimport::Type::OlderState : MediaReimport::Type::ChangedOnDisk);
    };
    m_commands.add(CommandId::ReimportSelection, [this, start](qint64 tag) {
        start(tag);
        const std::vector<MySinglePic*> pics = selectedMediaOfPreviewOrigin();
        m_timelinesController->timeline_previewOrigin().deselectAll();
        mediaReimport().reimportUnverified(pics);
    });
    m_commands.add(CommandId::ReimportAll, [this, start](qint64 tag) {
        if (!m_selectedFolder) {
            return;
        }
        start(tag);
        for (MyTimeline* timeline : m_timelinesController->visibleTimelines()) {
            timeline->deselectAll();
        }
        std::vector<MySinglePic*> all;
        for (MySingleFolder* folder : selectedFolders()) {
            const std::vector<MySinglePic*> media = folder->sfPicDetails_fullArray();
            all.insert(all.end(), media.begin(), media.end());
        }
        if (!m_timelinesController->isShelfed()) {
            mediaReimport().reimportUnverified(all);
            return;
        }
        // Shelf media first, as two batches.
        std::vector<MySinglePic*> shelf;
        std::vector<MySinglePic*> rest;
        const PicSet* onShelf = m_timelinesController->source_allShelfs();
        for (MySinglePic* pic : all) {
            (onShelf && onShelf->count(pic) ? shelf : rest).push_back(pic);
        }
        mediaReimport().reimportUnverified(shelf);
        mediaReimport().reimportUnverified(rest);
    });
    m_commands.add(CommandId::RemoveSelectionData,
                      [this](qint64) { mediaReimport().removeData(selectedMediaOfPreviewOrigin()); });
    m_commands.add(CommandId::RemoveAllData, [this](qint64) {
        for (MySingleFolder* folder : selectedFolders()) {
            mediaReimport().removeData(folder->sfPicDetails_fullArray());
        }
    });
}
