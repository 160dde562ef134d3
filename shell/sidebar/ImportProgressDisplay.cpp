#include "shell/sidebar/ImportProgressDisplay.h"

#include <algorithm>

void ImportProgressDisplay::setupProgressBar(int64_t steps) {
    if (steps == 0) {
        return;
    }
    m_sidebar.maximum = steps;
    m_folder.maximum = steps;
}

void ImportProgressDisplay::advanceProgressBar(int64_t units) {
    m_sidebar.value = std::min(m_sidebar.value + units, m_sidebar.maximum);
    m_folder.value = m_sidebar.value;
}

void ImportProgressDisplay::clearProgressBar() {
    m_sidebar.value = 0;
    m_folder.value = 0;
}

std::vector<int> ImportProgressDisplay::validateImportProgressUI(int64_t count, bool abortable, bool isReImporting) {
    std::vector<int> posted;
    m_count = count;
    const bool wasShowing = m_sidebar.visible;
    if (count > 0) {
        m_counterVisible = true;
        m_sidebar.visible = true;
        m_sidebar.alpha = 1.0;
        m_folder.visible = true;
        m_folder.alpha = 1.0;
    } else {
        m_counterVisible = false;
        m_sidebar.visible = false;
        m_sidebar.alpha = 0.5;
        // The folder bar's indicator leaves the toolbar; its edit-mode item comes back.
        if (wasShowing || m_folder.visible) {
            posted.push_back(5);
        }
        m_folder.visible = false;
    }
    const bool hide = (count < 2 && !abortable) || isReImporting;
    if (hide) {
        posted.push_back(4);
        m_abortShown = false;
    } else {
        posted.push_back(1);
        posted.push_back(2);
        m_abortShown = true;
        m_abortEnabled = true;
    }
    return posted;
}

QRect ImportProgressDisplay::dimmViewPositioningFrame(const PositioningInputs& inputs) {
    QRect frame;
    if (inputs.fullScreenPreviewInFront || !inputs.folderBarVisible) {
        frame = inputs.contentFrame;
    } else if (inputs.previewOpening) {
        frame = inputs.gridVisibleContent;
    } else if (!inputs.secondTimeline) {
        frame = inputs.firstTimeline;
    } else {
        // The first timeline's frame stretched over the second.
        frame = inputs.firstTimeline;
        frame.setTop(std::min(inputs.firstTimeline.top(), inputs.secondTimeline->top()));
        frame.setBottom(std::max(inputs.firstTimeline.bottom(), inputs.secondTimeline->bottom()));
    }
    frame.translate(-inputs.sidebarWidth, 0);
    return frame;
}
