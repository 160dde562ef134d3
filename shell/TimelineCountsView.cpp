#include "shell/TimelineCountsView.h"

#include "timeline/controller/MyTimeline.h"

#include "platform/Localized.h"

TimelineCountsView::TimelineCountsView(MyTimeline& timeline, QWidget* parent) : QLabel(parent), m_timeline(timeline) {
    setObjectName(timeline.slot() == 1 ? QStringLiteral("timelineCounts1") : QStringLiteral("timelineCounts2"));
    setAlignment(Qt::AlignCenter);
    setFrameShape(QFrame::StyledPanel);
    refreshCounts();
}

TimelineCountsView::~TimelineCountsView() {
    if (m_timeline.view() == this) {
        m_timeline.setView(nullptr);
    }
}

void TimelineCountsView::refreshCounts() {
    const QString role = platform::localized(m_timeline.slot() == 1 ? QStringLiteral("timelineCounts_main")
                                             : m_timeline.isShelf() ? QStringLiteral("timelineCounts_shelf")
                                                                    : QStringLiteral("timelineCounts_mirror"));
    const qsizetype shown = static_cast<qsizetype>(m_timeline.source_filtered().size());
    qsizetype selected = static_cast<qsizetype>(m_timeline.multiSelectionNEW().size());
    if (selected == 0 && m_timeline.picSelection()) {
        selected = 1;
    }
    setText(platform::localized(QStringLiteral("timelineCounts_text")).arg(role).arg(shown).arg(selected));
}
