#include "shell/strips/ShownSourceRebuilding.h"

#include "shell/fullscreen/AppFullScreenPreview.h"
#include "shell/sidebar/MySidebarController.h"

#include "filters/QuickSelections.h"
#include "folders/MyCompoundFolder.h"
#include "folders/MySingleFolder.h"
#include "fullscreen/FullScreenPreviewController.h"
#include "platform/UserDefaults.h"
#include "timeline/controller/MyTimelinesController.h"
#include "timeline/source/SelectionKeeping.h"
#include "timeline/source/ShownSourceBuilder.h"
#include "timeline/source/SourceFilter.h"

#include <QtCore/QScopeGuard>

void ShownSourceRebuilding::request(const MediaFolder* fromFolder) {
    if (!m_gate.shouldRebuild(m_expressImports, fromFolder && fromFolder->isEXIFIgnored())) {
        return;
    }
    rebuildKeepingSelection(0, false);
}

void ShownSourceRebuilding::rebuildKeepingSelection(int option, bool optimizedRefilterOnly) {
    SelectionKeeping::rebuild(m_host.timelinesController(), option,
                              [this, optimizedRefilterOnly] { rebuild(optimizedRefilterOnly); });
}

void ShownSourceRebuilding::rebuild(bool optimized) {
    // The information popover catches up once the new source stands.
    m_host.pauseInfoRefresh();
    const auto resume = qScopeGuard([this] { m_host.resumeInfoRefresh(); });
    MyTimelinesController& timelines = m_host.timelinesController();
    ShownSourceBuilder::Inputs inputs;
    inputs.folders = m_host.openFolders();
    MediaFolder* selected = m_host.selectedFolder();
    inputs.compoundFolder = dynamic_cast<MyCompoundFolder*>(selected);
    // The filter editor's final predicate while there is one; else a predicate set from outside (tests).
    const SourceFilter* editorFilter = m_host.editorFilter();
    inputs.filter = editorFilter ? editorFilter : m_filterPredicate;
    inputs.foldersFilterActive = m_host.userDefaults().boolForKey(QStringLiteral("isFoldersFilterActive"));
    if (inputs.foldersFilterActive && selected) {
        for (MediaFolder* member : selected->folders()) {
            if (auto* single = dynamic_cast<MySingleFolder*>(member)) {
                const std::vector<MySinglePic*> items = single->sfPicDetails_fullArray();
                inputs.selectedFolderItems.insert(inputs.selectedFolderItems.end(), items.begin(), items.end());
            }
        }
    }
    // The sidebar's quick selections: new media join their value sets first, then their filter set applies.
    if (MySidebarController* sidebar = m_host.sidebarController()) {
        sidebar->registerMediaOf(inputs.folders);
        const QuickSelections& quick = sidebar->quickSelections();
        inputs.quickSelection = quick.selectedPicsToFilter();
        inputs.allAddedMedia = quick.valueSets().allAddedMedia().toPicSet();
    }
    inputs.shelf = timelines.source_allShelfs();
    inputs.optimized = optimized;
    inputs.previousFull = &timelines.source_full();
    inputs.previousHidden = &timelines.allFilteredImages();
    const QString predicateBefore = m_lastFilterPredicate;
    const auto hiddenCount = [&timelines]() -> int64_t {
        const std::optional<PicSet>& hidden = timelines.allFilteredImages();
        return hidden ? static_cast<int64_t>(hidden->size()) : -1;
    };
    const int64_t hiddenBefore = hiddenCount();
    m_lastFilterPredicate = inputs.filter ? inputs.filter->predicateFormat() : QString();
    timelines.setShownSource(ShownSourceBuilder::build(inputs));
    // The full-screen preview tells what the filters now leave to show.
    if (AppFullScreenPreview* preview = m_host.existingFullScreenPreview()) {
        preview->controller().shownSourceRebuilt(hiddenCount() != hiddenBefore ||
                                                 m_lastFilterPredicate != predicateBefore);
    }
    m_host.sourceRebuilt();
}
