#pragma once

#include "platform/Date.h"

#include <QtCore/QVariant>
#include <QtCore/QVariantMap>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

// What a restored state's interface data asks of the views, in the order they take it: the sidebar's folder
// selection, the main timeline's scroll position and selection, the jump markers, the random order, the thumbnail
// size mode, the tray's loaded state and the resumed state's name, the thumb date view's edit and the shown map's
// settings. Every position is checked here against what exists (folder rows, items of
// the full source); what does not fit is left out on its own. The second timeline (mirror or shelf) comes back with
// its own scroll position and selection. The shell implements every step over its views.
// The main timeline's scroll values as a state stored them, and the item to centre on when they no longer fit.
struct StoredTimelineScroll {
    double position = 0.0;   // "tlvScrollPosition"
    double completeWidth = 0.0;   // "tlvCompleteWidth": the strip's width
    double viewWidth = 0.0;   // "tlvViewWidth": the visible width
    double extraAreaWidth = 0.0;   // "tlvXtraScrollAreaWidth"
    std::optional<int64_t> centerIndex;
};

class RestoredInterface {
public:
    virtual ~RestoredInterface() = default;

    [[nodiscard]] virtual int64_t folderRowCount() const = 0;
    // Rows of the folder outline; none: no folder is selected.
    virtual void selectFolderRows(const std::vector<int64_t>& rows) = 0;
    virtual void setMainScroll(const StoredTimelineScroll& stored) = 0;
    // The second timeline: a shelf holding the items at these positions, or (without items) a mirror. Its
    // scroll values and selection follow; `focused`: it had the keyboard focus, and its current item is its main
    // selection rather than its target.
    virtual void addSecondTimeline(bool shelf, const std::vector<int64_t>& shelfItems) = 0;
    virtual void setSecondScroll(const StoredTimelineScroll& stored) = 0;
    virtual void setSecondSelection(const std::vector<int64_t>& items, std::optional<int64_t> current,
                                    bool focused) = 0;
    // Items by their position in the full source; the current one, when any, is among them or alone.
    virtual void setMainSelection(const std::vector<int64_t>& items, std::optional<int64_t> current) = 0;
    // Marker n (1 to 5) on the item at position `markers[n - 1]`.
    virtual void setMarkers(const std::array<std::optional<int64_t>, 5>& markers) = 0;
    // Place i of the random order holds the item at full-source position order[i].
    virtual void setRandomOrder(const std::vector<int64_t>& order) = 0;
    virtual void setThumbSizeMode(int64_t mode, bool emptyCachesOptionVisible) = 0;
    virtual void setTrayBookmarkAndChanges(const QVariant& data) = 0;
    // The name and note of the state the last quit worked on (empty: none), for the tray's next store of it.
    virtual void setUserDataCurrentState(const QVariantMap& data) = 0;
    // The thumb date view was editing a date: it opens again for the main item (when there is one and no
    // full-screen mode is in front) with that date, its own field highlighting the element of `calUnit` (0: none).
    virtual void reopenThumbDateView(platform::OptionalDate date, int calUnit) = 0;
    // The map had been shown: its filter panel's visibility and the radius selection's radius (none: not kept).
    virtual void restoreShownMap(bool filterUIVisible, std::optional<double> selectionRadius) = 0;
};

// What a restored state's filters ask of the settings and the filter controller (the quick selections themselves
// come back through the sidebar). A state records neither the extended filter's switch nor the rating filter's, so
// both stay off after a restore; the editor's predicate comes back and is applied.
struct RestoredFilters {
    std::optional<int64_t> ratingOption;   // "ratingFilterSelectedOption", with the quick selections
    std::optional<int64_t> folderDisplayType;   // with the quick selections, not while a tray restore ignores them
    std::optional<int64_t> camLensDisplayType;
    bool rebuildQuickSelections = false;   // "filterSelectionsAndLockState" is there
    // The editor's predicate is put back and applied (the extended filter off); its stored tree, invalid when the
    // state had none (the empty predicate then).
    bool restorePredicate = false;
    QVariant predicate;
    bool combined = false;   // the state combined its filters (only while the extended filter is available)
};

class StateInterfaceRestore {
public:
    struct FilterContext {
        bool extendedFilterAvailable = false;   // "reEnableLegacyExtendedFilterThatMightEndUpNotWorkingAnyReleaseNow"
        bool ignoreWindowData = false;   // "stateTrayIgnoreWindowData"
        bool fromTray = false;
    };
    [[nodiscard]] static RestoredFilters filtersOf(const QVariantMap& data, const FilterContext& context);

    struct Context {
        int64_t itemCount = 0;   // the full source
        bool fromTray = false;   // a package resumed from the tray (else the launch restore)
    };
    static void apply(const QVariantMap& data, const Context& context, RestoredInterface& views);
    // Where a timeline scrolls back to: the stored position, corrected for an extra area that came or went, when
    // the strip and the visible width are what they were; nothing when they changed (the timeline then centres
    // on its item).
    [[nodiscard]] static std::optional<double> scrollPosition(const StoredTimelineScroll& stored, double extraAreaWidth,
                                                              double stripWidth, double viewWidth);

    // The item positions of an index set or list value, each below `count`; none when any is not.
    [[nodiscard]] static std::optional<std::vector<int64_t>> positions(const QVariant& value, int64_t count);
};
