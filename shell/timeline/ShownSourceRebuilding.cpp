#include "shell/timeline/ShownSourceRebuilding.h"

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

#include <chrono>

namespace {

// A re-filter's slice: long enough to test thousands of items, short enough not to be felt while typing.
constexpr std::chrono::microseconds kRefilterSliceBudget{4000};

}   // namespace

ShownSourceRebuilding::ShownSourceRebuilding(Host& host) : m_host(host) {}

ShownSourceRebuilding::~ShownSourceRebuilding() = default;

const SourceFilter* ShownSourceRebuilding::shownSourceFilter() const {
    // The filter editor's final predicate while there is one; else a predicate set from outside (tests).
    const SourceFilter* editorFilter = m_host.editorFilter();
    return editorFilter ? editorFilter : m_filterPredicate;
}

void ShownSourceRebuilding::request(const MediaFolder* fromFolder) {
    // The full source changes: a re-filter's answers on its way are for items that may be gone.
    if (m_refilter) {
        m_refilter->cancel();
    }
    if (!m_gate.shouldRebuild(m_expressImports, fromFolder && fromFolder->isEXIFIgnored())) {
        return;
    }
    rebuildKeepingSelection(0, false);
}

void ShownSourceRebuilding::rebuildKeepingSelection(int option, bool optimizedRefilterOnly) {
    // A newer request replaces a pass on its way.
    MyTimelinesController& timelines = m_host.timelinesController();
    const SourceFilter* filter = shownSourceFilter();
    if (optimizedRefilterOnly && filter && !timelines.source_full().empty()) {
        if (!m_refilter) {
            m_refilter = std::make_unique<SlicedRefilter>(kRefilterSliceBudget);
        }
        m_refilter->start(timelines.source_full(), *filter, [this, option](const auto& answers) {
            m_refilterAnswers = &answers;
            const auto done = qScopeGuard([this] { m_refilterAnswers = nullptr; });
            SelectionKeeping::rebuild(m_host.timelinesController(), option, [this] { rebuild(true); });
        });
        return;
    }
    if (m_refilter) {
        m_refilter->cancel();
    }
    SelectionKeeping::rebuild(timelines, option, [this, optimizedRefilterOnly] { rebuild(optimizedRefilterOnly); });
}

void ShownSourceRebuilding::rebuild(bool optimized) {
    // The information popover catches up once the new source stands.
    m_host.pauseInfoRefresh();
    const auto resume = qScopeGuard([this] { m_host.resumeInfoRefresh(); });
    MyTimelinesController& timelines = m_host.timelinesController();
    ShownSourceBuilder::Inputs inputs;
    inputs.folders = m_host.openFolders();
    MediaFolder* selected = m_host.selectedFolder();
    inputs.compoundFolder = compoundFolderOf(selected);
    inputs.filter = shownSourceFilter();
    inputs.foldersFilterActive = m_host.userDefaults().boolForKey(QStringLiteral("isFoldersFilterActive"));
    if (inputs.foldersFilterActive && selected) {
        for (MediaFolder* member : selected->folders()) {
            if (auto* single = singleFolderOf(member)) {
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
        // The added media count only for the folders filter: a set of every item is not made for nothing.
        if (inputs.foldersFilterActive) {
            inputs.allAddedMedia = quick.valueSets().allAddedMedia().toPicSet();
        }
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
    // Answers tested before count only for this filter as it was then, over this full source.
    if (optimized && m_refilterAnswers && m_refilterAnswers->filter == inputs.filter &&
        m_refilterAnswers->predicateFormat == m_lastFilterPredicate &&
        m_refilterAnswers->items == *inputs.previousFull) {
        inputs.filterAnswers = &m_refilterAnswers->passed;
    }
    timelines.setShownSource(ShownSourceBuilder::build(inputs), optimized);
    // The full-screen preview tells what the filters now leave to show.
    if (AppFullScreenPreview* preview = m_host.existingFullScreenPreview()) {
        preview->controller().shownSourceRebuilt(hiddenCount() != hiddenBefore ||
                                                 m_lastFilterPredicate != predicateBefore);
    }
    m_host.sourceRebuilt();
}
