// Re-importing and forgetting media from the running application: the re-import engine's view of the
// application (the four commands that use it are shell/commands/ReimportCommands).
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
