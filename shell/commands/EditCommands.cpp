#include "shell/commands/EditCommands.h"

#include "shell/commands/CommandTable.h"
#include "shell/datetime/AppDateEngines.h"
#include "shell/datetime/FolderShiftBarController.h"
#include "shell/datetime/ThumbDateView.h"
#include "shell/map/MapPlaceController.h"

#include "datetime/FolderDateShift.h"
#include "datetime/NavigationCommands.h"
#include "folders/MyCompoundFolder.h"
#include "folders/MySingleFolder.h"
#include "platform/UndoManager.h"
#include "timeline/controller/MyTimelinesController.h"

#include <QtCore/QPoint>

namespace {

// "Select all" on the preview-origin timeline, with the selected folder's display following an unchanged main item.
class TimelineSelectAll : public navigation::SelectAllTarget {
public:
    TimelineSelectAll(MyTimeline& timeline, const MediaFolder* selectedFolder, FolderShiftBarController* bar,
                      MapPlaceController* map)
        : m_timeline(timeline), m_selectedFolder(selectedFolder), m_bar(bar), m_map(map) {}
    MySinglePic* picSelection() const override { return m_timeline.picSelection(); }
    size_t multiSelectionCount() const override { return m_timeline.multiSelectionNEW().size(); }
    bool multiSelectionContains(MySinglePic* pic) const override {
        return m_timeline.multiSelectionNEW().count(pic) > 0;
    }
    std::vector<MySinglePic*> sortedVisibleThumbsFromSelectedFolder() const override {
        return m_timeline.sortedVisibleThumbsFromSelectedFolder();
    }
    void multiSelectionReplaceAll(const std::vector<MySinglePic*>& pics) override {
        m_timeline.multiSelectionReplaceAll(PicSet(pics.begin(), pics.end()));
    }
    void multiSelectionAddFromArray(const std::vector<MySinglePic*>& pics) override {
        PicSet set = m_timeline.multiSelectionNEW();
        set.insert(pics.begin(), pics.end());
        // The multi-selection always holds the main item.
        if (MySinglePic* main = m_timeline.picSelection()) {
            set.insert(main);
        }
        m_timeline.multiSelectionReplaceAll(set);
    }
    bool isSelectionFromActiveFolder() const override {
        MySinglePic* main = m_timeline.picSelection();
        return main && m_timeline.picSelectionCurrentIndex() >= 0 && m_selectedFolder &&
               m_timeline.visibleThumbsFromFolder(m_selectedFolder).count(main) > 0;
    }
    void showUnchangedMainSelection() override {
        if (m_bar) {
            m_bar->updateSinglePicSelectionUI();
        }
        m_timeline.redrawAll();
        (void)m_timeline.scrollIfNecessaryThenRedraw();
    }
    void selectThumbPossiblyKeepingMultiSelection(MySinglePic* pic) override {
        m_timeline.selectThumbPossiblyKeepingMultiSelection(pic, true);
    }
    void clearPreFilterValues() override { m_timeline.clearPreFilterValues(); }
    bool isMapActive() const override { return m_map && m_map->isMapActive(); }
    std::vector<MySinglePic*> mapSelectAllSet() const override {
        return m_map ? m_map->selectAllSet() : std::vector<MySinglePic*>();
    }
    void setSelectionFromSet(const std::vector<MySinglePic*>& pics) override {
        if (m_map) {
            m_map->setSelectionFromItems(pics);
        }
    }

private:
    MyTimeline& m_timeline;
    const MediaFolder* m_selectedFolder;
    FolderShiftBarController* m_bar;
    MapPlaceController* m_map;
};

}   // namespace

void EditCommands::registerInto(CommandTable& c, Host& host) {
    c.add(CommandId::SelectAll, [&host](qint64) {
        TimelineSelectAll target(host.timelinesController().timeline_previewOrigin(), host.selectedFolder(),
                                 host.folderShiftBar(), host.mapPlace());
        navigation::selectAll(target);
    });
    // The single-media bar's stepping to the previous or next changed item, also from the menu.
    c.add(CommandId::SingleModeNextImage, [&host](qint64) {
        if (FolderShiftBarController* bar = host.folderShiftBar()) {
            bar->singleModeNextImage();
        }
    });
    c.add(CommandId::SingleModePrevImage, [&host](qint64) {
        if (FolderShiftBarController* bar = host.folderShiftBar()) {
            bar->singleModePrevImage();
        }
    });
    // The folder date-shift bar's fields applied to the selected folder (tag 1: the days field was edited).
    c.add(CommandId::DateValuesModify, [&host](qint64 tag) {
        if (FolderShiftBarController* bar = host.folderShiftBar()) {
            bar->dateValuesModify(tag == 1);
        }
    });
    // The selected folder's (or every member's) folder-wide shift back to zero, as one undo step.
    c.add(CommandId::DateValuesReset,
          [&host](qint64) { host.dateEngines().folderShift().dateValuesReset(FolderDateShift::Sender::Reset); });
    c.add(CommandId::DeselectAll, [&host](qint64) {
        MyTimelinesController& timelines = host.timelinesController();
        timelines.deselectAll_redrawing(timelines.timeline_previewOrigin());
    });
    c.add(CommandId::ChangeDates, [&host](qint64) {
        const auto [anchor, below] = host.thumbDateViewAnchor();
        host.madeThumbDateView().showTDV(anchor, below ? ThumbDateView::Edge::Below : ThumbDateView::Edge::Above);
    });
    c.add(CommandId::Undo, [&host](qint64) { host.uManager()->undo(); });
    c.add(CommandId::Redo, [&host](qint64) { host.uManager()->redo(); });
}
