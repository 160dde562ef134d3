#pragma once

#include <functional>
#include <memory>
#include <vector>

class AppHub;
class DateEngineHost;
class DateTimeline;
class DateViewsRefresh;
class FolderDateShift;
class MySinglePic;
class MyTimelinesController;
class SingleDateChanges;
class UndoRestoration;
class UndoTracks;
class VQSController;

namespace platform {
class UndoManager;
}

// The application's date engines and what they work on: the timelines through the timelines controller (the
// preview-origin timeline's selection, the second timeline and the focus), the views through the application
// controller, and the undo restoration that follows the application's undo manager (with the tracks list it restores). The application controller owns
// one and forwards the undo bookkeeping of every date step to it. Main thread.
class AppDateEngines {
public:
    struct Views {
        std::function<void()> buildNewSource;
        std::function<void()> beep;
        // The grid: whether its selection mode shows (alone, or also in a split), whether a preview is open, and its
        // controller (the split's second grid is that one's partner).
        std::function<bool()> isVqsSelectionModeVisible;
        std::function<bool()> isVqsSelectionModeVisibleNonSplit;
        std::function<bool()> isAnyPrevOpening;
        std::function<VQSController*()> grid;
        // The map: whether it shows, and its pins after undo or redo of location steps.
        std::function<bool()> isMapVisible;
        std::function<void(const std::vector<MySinglePic*>&, bool)> refreshMapAfterUndoRedo;
    };

    AppDateEngines(AppHub& app, platform::UndoManager& undo, MyTimelinesController& timelines, UndoTracks& tracks,
                   Views views);
    ~AppDateEngines();
    AppDateEngines(const AppDateEngines&) = delete;
    AppDateEngines& operator=(const AppDateEngines&) = delete;

    [[nodiscard]] FolderDateShift& folderShift() const { return *m_folderShift; }
    [[nodiscard]] SingleDateChanges& singleChanges() const { return *m_singleChanges; }
    [[nodiscard]] UndoRestoration& undoRestoration() const { return *m_undoRestoration; }
    // The application as the date engines see it (the clipboard, the aligner and the time-zone sheet take it too).
    [[nodiscard]] DateEngineHost& host() const;
    // The preview-origin timeline as the date engines see it (the time-zone sheet works on it too).
    [[nodiscard]] DateTimeline& timeline() const;
    // The views the engines refresh (the clipboard and the aligner refresh them too).
    [[nodiscard]] DateViewsRefresh& views() const;

private:
    class HostAdapter;
    class TimelineAdapter;
    class ViewsAdapter;

    std::unique_ptr<HostAdapter> m_host;
    std::unique_ptr<TimelineAdapter> m_timeline;
    std::unique_ptr<ViewsAdapter> m_views;
    std::unique_ptr<FolderDateShift> m_folderShift;
    std::unique_ptr<SingleDateChanges> m_singleChanges;
    std::unique_ptr<UndoRestoration> m_undoRestoration;
};
