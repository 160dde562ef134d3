#pragma once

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

namespace platform {
class UndoManager;
}

// The application's date engines and what they work on: the timelines through the timelines controller (the
// preview-origin timeline's selection, the second timeline and the focus), the views the application controller
// gives, and the undo restoration that follows the application's undo manager (with the tracks list it restores).
// The application controller owns one and forwards the undo bookkeeping of every date step to it. Main thread.
class AppDateEngines {
public:
    AppDateEngines(AppHub& app, platform::UndoManager& undo, MyTimelinesController& timelines, UndoTracks& tracks,
                   DateViewsRefresh& views);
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

    std::unique_ptr<HostAdapter> m_host;
    std::unique_ptr<TimelineAdapter> m_timeline;
    DateViewsRefresh& m_views;
    std::unique_ptr<FolderDateShift> m_folderShift;
    std::unique_ptr<SingleDateChanges> m_singleChanges;
    std::unique_ptr<UndoRestoration> m_undoRestoration;
};
