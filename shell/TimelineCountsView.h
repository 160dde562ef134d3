#pragma once

#include "timeline/controller/TimelineView.h"

#include <QtWidgets/QLabel>

class MyTimeline;

// Stands in the timelines' place of the main window until the strip exists: one line per timeline saying what
// it shows and what is selected. It is the timeline's view, so every change the model makes reaches it.
class TimelineCountsView : public QLabel, public TimelineView {
    Q_OBJECT
public:
    TimelineCountsView(MyTimeline& timeline, QWidget* parent = nullptr);
    ~TimelineCountsView() override;

    void refreshPic(MySinglePic* pic) override { refreshCounts(); }
    void redrawAll() override { refreshCounts(); }
    bool scrollIfNecessary() override { return false; }
    // Without a strip every thumb counts as on screen.
    double visibleWidthOfThumb(int64_t index) const override { return thumbSize(); }
    double thumbSize() const override { return 100.0; }
    void sourceChanged() override { refreshCounts(); }

    void refreshCounts();

private:
    MyTimeline& m_timeline;
};
