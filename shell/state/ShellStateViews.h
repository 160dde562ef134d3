#pragma once

#include "media/SplitType.h"
#include "shell/window/HubModeQueries.h"
#include "state/StateViews.h"
#include "timeline/controller/SecondTimeline.h"

#include <QtCore/QString>

#include <cstdint>
#include <vector>

class AppFullScreenPreview;
class AppStateTray;
class FilterSourceController;
class LOTController;
class MainWindowController;
class MapPlaceController;
class MyDroppedFolders;
class MyPicInfoController;
class MySidebarController;
class MySingleFolder;
class MyTimelinesController;
class MyTimelineView;
class SelectionListPlace;
class ThumbDateView;
class ThumbsController;
class VQSController;
class WorkingStateStore;
namespace platform {
class UserDefaults;
}

// The shell's part of a saved state's interface data: the navigation in front ("stateAtQuitType", the navigation tag
// plus 100 with the full-screen preview in front, else plus 200 with the grid's full-screen mode in front, and
// "splitAtQuitType", the grid's split type), which popover was up and the selection list's settings
// ("selectionListPrefs"). Applying a restored state navigates there and gives the list its settings back.
class ShellStateViews : public StateViews {
public:
    // The views, folders and settings a state records and restores.
    class Host {
    public:
        [[nodiscard]] virtual MyDroppedFolders& theDataSource() const = 0;
        [[nodiscard]] virtual MyTimelinesController& timelinesController() const = 0;
        [[nodiscard]] virtual platform::UserDefaults& userDefaults() const = 0;
        [[nodiscard]] virtual ThumbsController& thumbsController() const = 0;
        [[nodiscard]] virtual std::vector<MySingleFolder*> selectedFolders() const = 0;
        [[nodiscard]] virtual HubModeQueries::PreviewState previewState() const = 0;
        [[nodiscard]] virtual bool isMapVisible() const = 0;
        [[nodiscard]] virtual std::vector<MyTimelineView*> timelineStrips() const = 0;
        // Each none until made.
        [[nodiscard]] virtual MyTimelineView* mainTimelineStrip() const = 0;
        [[nodiscard]] virtual MainWindowController* mainWindowController() const = 0;
        [[nodiscard]] virtual MapPlaceController* mapPlace() const = 0;
        [[nodiscard]] virtual VQSController* vqsController() const = 0;
        [[nodiscard]] virtual LOTController* tracks() const = 0;
        [[nodiscard]] virtual MyPicInfoController* existingPicInfoController() const = 0;
        [[nodiscard]] virtual ThumbDateView* thumbDateView() const = 0;
        [[nodiscard]] virtual AppStateTray* stateTray() const = 0;
        [[nodiscard]] virtual AppFullScreenPreview* existingFullScreenPreview() const = 0;
        [[nodiscard]] virtual SelectionListPlace* selectionListPlace() const = 0;
        [[nodiscard]] virtual MySidebarController* sidebarController() const = 0;
        [[nodiscard]] virtual FilterSourceController* filterSourceController() const = 0;
        [[nodiscard]] virtual WorkingStateStore* stateStore() const = 0;
        // Made on first use (the preview: none before the window).
        [[nodiscard]] virtual AppStateTray& appStateTray() = 0;
        [[nodiscard]] virtual AppFullScreenPreview* fullScreenPreview() = 0;
        // The media search.
        [[nodiscard]] virtual QString currentSearchString() const = 0;
        virtual void setCurrentSearchString(const QString& text) = 0;
        [[nodiscard]] virtual bool isSearchOpen() const = 0;
        virtual void openSearch() = 0;
        [[nodiscard]] virtual bool isEmptyCachesOptionVisible() const = 0;
        virtual void setEmptyCachesOptionVisible(bool visible) = 0;
        // The restore's steps through the application.
        virtual bool selectFoldersIfPossible(const std::vector<MySingleFolder*>& folders) = 0;
        virtual void addOrRemoveSecondTimeline(SecondTimeline kind) = 0;
        virtual void restoreNavigation(int64_t stateAtQuitType, SplitType splitAtQuitType) = 0;
        // Opens the date change (the thumb date view) for the main item.
        virtual void changeDates() = 0;
        // The frame the main window goes back to when it leaves full screen (Qt coordinates), with its screen's room.
        virtual void setLeaveFullscreenRestoredFrame(const QRectF& frame, const QRectF& area) = 0;

    protected:
        ~Host() = default;
    };

    explicit ShellStateViews(Host& host) : m_hub(host) {}

    QVariantMap interfaceData(int popoverType) override;
    int popoverTypeAtSave() override;
    void restoreBegins() override;
    void applyInterfaceData(const QVariantMap& data) override;
    MySinglePic* previewItem() override;
    // The main window's frame strings, and whether the map was in front ("wasMapActive"): kept with the window
    // data, the map's state not applied on restoring.
    QVariantMap windowData() override;
    // The main window takes the package's frame (kept for leaving full screen while the window fills the screen),
    // and the views lay out anew with the sizes its settings brought.
    void applyWindowData(const QVariantMap& data) override;

private:
    // The navigation in front at the save, and the full-screen preview when it was.
    void restoreNavigation(const QVariantMap& data);

    Host& m_hub;
    // The full-screen preview's record as this save's interface data built it (building it stops the playback it
    // records): the window data of the same save keeps it rather than a second record of nothing playing.
    QVariantMap m_previewRecordAtSave;
};
