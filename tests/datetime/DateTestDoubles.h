#pragma once

#include "datetime/DateEngineSupport.h"
#include "datetime/DateViews.h"
#include "datetime/FolderDateShift.h"
#include "datetime/SingleDateChanges.h"
#include "datetime/TimeZoneSheetModel.h"
#include "datetime/UndoRestoration.h"
#include "folders/MySingleFolder.h"
#include "media/item/MySinglePic.h"
#include "media/item/ItemDates.h"
#include "platform/CivilTime.h"
#include "platform/NotificationCenter.h"
#include "tests/folders/FolderTestDoubles.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace date_testing {

// Seconds since 1970 of UTC wall-clock fields.
inline platform::Date utc(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
    return platform::Date::fromSecondsSince1970(
        static_cast<double>(platform::civil::secondsFromCivil({year, month, day, hour, minute, second})));
}

// The recording hub of the folder tests, also the application as the date engines see it, with the undo bookkeeping
// forwarded to the restoration under test, and undo steps grouped per event-loop pass as in the application (tests
// close a pass with closeEventGroup()).
class DateHub : public folder_testing::RecordingHub, public DateEngineHost {
public:
    DateHub() { undo.setGroupsByEvent(true); }

    MediaFolder* selectedFolder() const override { return RecordingHub::selectedFolder(); }
    platform::UndoManager* uManager() const override { return RecordingHub::uManager(); }
    platform::UserDefaults& userDefaults() const override { return RecordingHub::userDefaults(); }
    void validateDSTAmbiguityAtExportForBundle(MySinglePic& pic) override {
        RecordingHub::validateDSTAmbiguityAtExportForBundle(pic);
    }
    void requestTrackLocationRefresh(MySinglePic& pic) override { RecordingHub::requestTrackLocationRefresh(pic); }
    void markForPicsDateTimeRefresh(const std::vector<MySinglePic*>& pics) override {
        RecordingHub::markForPicsDateTimeRefresh(pics);
    }

    void setUndoRedoLastAffectedObject(MediaFolder* folder) override {
        if (restoration) {
            restoration->setUndoRedoLastAffectedObject(folder);
        }
    }
    void setUndoRedoSelection(MySinglePic* pic) override {
        if (restoration) {
            restoration->setUndoRedoSelection(pic);
        }
    }
    void setUndoRedoFirstRespState(int64_t state) override {
        if (restoration) {
            restoration->setUndoRedoFirstRespState(state);
        }
    }
    void setUndoRedoLastAffectedObject(MySinglePic* pic) override {
        if (restoration) {
            restoration->setUndoRedoLastAffectedObject(pic);
        }
    }
    void undoRedoAddImageToMultiSelection(MySinglePic* pic) override {
        if (restoration) {
            restoration->undoRedoAddImageToMultiSelection(pic);
        }
    }
    void setPreventSelectionChangeAfterUndoRedo(bool prevent) override {
        if (restoration) {
            restoration->setPreventSelectionChangeAfterUndoRedo(prevent);
        }
    }
    void setDidUndoRedoAddExiDateTimeTags(bool did) override {
        if (restoration) {
            restoration->setDidUndoRedoAddExiDateTimeTags(did);
        }
    }
    void setDidUndoRedoMapAction(bool did) override {
        if (restoration) {
            restoration->setDidUndoRedoMapAction(did);
        }
    }

    // The time-zone sheet puts a folder's recorded maps back.
    void undoRedoFullSettings(MediaFolder& folder, const ZoneProvider& record) override {
        if (auto* single = singleFolderOf(&folder); single && sheet) {
            sheet->undoRedoFullSettings(*single, record);
        }
    }

    UndoRestoration* restoration = nullptr;
    TimeZoneSheetModel* sheet = nullptr;
};

// A preview-origin timeline holding a selection; records what the restoration asks of it.
class FakeTimeline : public DateTimeline {
public:
    bool hasPreviewOrigin() const override { return hasTimeline; }
    bool isArrowsLiveMoveInProgress() const override { return liveMove; }
    MySinglePic* picSelection() const override { return selection; }
    std::vector<MySinglePic*> sortedSelectedThumbsArray() const override { return sortedThumbsArray(multi); }
    std::vector<MySinglePic*> allSelectedThumbs() const override {
        std::vector<MySinglePic*> all = multi;
        if (selection && std::find(all.cbegin(), all.cend(), selection) == all.cend()) {
            all.push_back(selection);
        }
        return all;
    }
    // Source order: new date, then name.
    std::vector<MySinglePic*> sortedThumbsArray(const std::vector<MySinglePic*>& pics) const override {
        std::vector<MySinglePic*> sorted = pics;
        std::stable_sort(sorted.begin(), sorted.end(), [](const MySinglePic* a, const MySinglePic* b) {
            const auto da = a->dates().spDateTimeModified_sort();
            const auto db = b->dates().spDateTimeModified_sort();
            return da != db ? da < db : a->spName() < b->spName();
        });
        return sorted;
    }
    int64_t mirrorFirstRespState() const override { return state; }
    void clearSelection() override {
        selection = nullptr;
        multi.clear();
        ++clears;
    }
    void setPicSelection(MySinglePic* pic) override { selection = pic; }
    void setSelectedThumbs(const std::vector<MySinglePic*>& pics) override { multi = pics; }
    std::vector<MySinglePic*> visibleThumbsFromFolder(MediaFolder* folder) const override {
        std::vector<MySinglePic*> shown;
        for (MySinglePic* pic : date_engines::folderPics(folder)) {
            if (!pic->isMovedToTrash()) {
                shown.push_back(pic);
            }
        }
        return sortedThumbsArray(shown);
    }
    bool hasSecondTimeline() const override { return secondTimeline; }
    bool isSecondTimelineShelf() const override { return secondIsShelf; }
    bool shelfHolds(const MySinglePic* pic) const override {
        return std::find(shelf.cbegin(), shelf.cend(), pic) != shelf.cend();
    }
    void simpleClearSelection(Which which) override { simpleCleared.push_back(which); }
    void focusTimeline(Which which) override { focused.push_back(which); }

    bool hasTimeline = true;
    bool liveMove = false;
    bool secondTimeline = false;
    bool secondIsShelf = false;
    std::vector<MySinglePic*> shelf;
    int64_t state = 0;
    MySinglePic* selection = nullptr;
    std::vector<MySinglePic*> multi;
    int clears = 0;
    std::vector<Which> simpleCleared;
    std::vector<Which> focused;
};

// Views that count refreshes and refusals.
class FakeViews : public DateViewsRefresh {
public:
    void beep() override { ++beeps; }
    void buildNewSource() override { ++sourceRebuilds; }
    void refreshFolderSelectionUIOptimizeOnlyDatesChanged() override {}
    void updateChangesUI() override { ++changesUIUpdates; }
    void updateSinglePicSelectionUI() override {}
    void validateAlerts() override {}
    // No rows are selected before the restoration selects some.
    void selectFolderRows(const std::vector<MySingleFolder*>& folders, bool) override { selectedRows = folders; }
    bool areFolderRowsSelected(const std::vector<MySingleFolder*>&) const override { return false; }
    bool intersectsSelectedFolderRows(const std::vector<MySingleFolder*>&) const override { return false; }
    void refreshFolderSelectionUI() override {}
    void selectionChanged() override {}
    void redrawTimelines() override { ++timelineRedraws; }
    void setNeedsDisplayOnGrids() override { ++gridRedraws; }
    bool isVqsSelectionModeVisible() const override { return gridSelectionMode; }
    // The grid's selection mode shows as one half of a split.
    bool isVqsSelectionModeVisibleNonSplit() const override { return false; }
    bool isAnyPrevOpening() const override { return previewOpening; }
    bool isMapVisible() const override { return false; }
    void refreshMapAfterUndoRedo(const std::vector<MySinglePic*>&, bool) override {}
    // The grid's scrolling as the restoration hands it over: "held" and "released", "shown" for its main item,
    // "front:shelf" or "front:main" for the split grid brought forward.
    void setGridsScrollingCaredFor(bool caredFor) override { gridEvents.push_back(caredFor ? "held" : "released"); }
    void scrollGridMainSelectionVisible() override { gridEvents.push_back("shown"); }
    void swapSplitGridsForShelf(bool shelf) override { gridEvents.push_back(shelf ? "front:shelf" : "front:main"); }

    int beeps = 0;
    int sourceRebuilds = 0;
    int changesUIUpdates = 0;
    int timelineRedraws = 0;
    int gridRedraws = 0;
    bool gridSelectionMode = false;
    bool previewOpening = false;
    std::vector<MySingleFolder*> selectedRows;
    std::vector<std::string> gridEvents;
};

// The time-zone sheet's surroundings: the imports' pause is counted and the table's selection kept; the rest is
// not looked at.
class RecordingSheetPeers : public TimeZoneSheetPeers {
public:
    void silenceImports() override { ++silenced; }
    void resumeImports() override { --silenced; }
    void setIsTimezoneRefreshPaused(bool) override {}
    void setIsStandardBlocked(bool) override {}
    void selectTableRows(const std::set<size_t>& rows) override { tableSelection = rows; }
    void reloadTable() override {}
    void validateStaticAlertsForFolder(MySingleFolder&) override {}
    void validateFolderName() override {}

    int silenced = 0;
    std::set<size_t> tableSelection;
};

// The tracks list as the restoration sees it: a step of tracks marks it; what the restoration asks is recorded in order.
class FakeTracks : public UndoTracks {
public:
    bool isInUndoRedo() const override { return inUndoRedo; }
    void finishTracksUndoRedo() override {
        inUndoRedo = false;
        calls.push_back("finished");
    }
    void clearUndoRedoRelevantTrackKeys() override { ++keyClears; }
    void openMapForUndoRedo() override { calls.push_back("map"); }
    void addedNewLocations() override { calls.push_back("located"); }

    bool inUndoRedo = false;
    int keyClears = 0;
    std::vector<std::string> calls;
};

// Counts "expertRelevantChangeWasMade" by change kind.
class ExpertChanges {
public:
    ExpertChanges()
        : m_token(platform::NotificationCenter::main().observe(
              date_engines::kExpertRelevantChangeWasMade, [this](const platform::Notification& n) {
                  kinds.push_back(n.userInfo.value(QStringLiteral("changeType")).toLongLong());
              })) {}
    std::vector<int64_t> kinds;

private:
    platform::ObserverToken m_token;
};

// The hub, the fakes and the engines wired as the application wires them.
struct DateEngines {
    DateEngines() { hub.restoration = &restoration; }
    ~DateEngines() { hub.restoration = nullptr; }

    // Ends the current event-loop pass: what was registered so far is one undo step.
    void endPass() { hub.undo.closeEventGroup(); }

    DateHub hub;
    FakeTimeline timeline;
    FakeViews views;
    FakeTracks tracks;
    ExpertChanges changes;
    FolderDateShift folderShift{hub, timeline, views};
    SingleDateChanges singleChanges{hub, timeline, views};
    UndoRestoration restoration{hub, hub.undo, timeline, views, folderShift, singleChanges, tracks};
};

// The items' new dates, in the order given.
inline std::vector<platform::OptionalDate> newDates(const std::vector<MySinglePic*>& pics) {
    std::vector<platform::OptionalDate> dates;
    for (const MySinglePic* pic : pics) {
        dates.push_back(pic->dates().spDateTimeModified());
    }
    return dates;
}

// A folder of items at the given UTC dates, counted as the import leaves it.
inline std::unique_ptr<MySingleFolder> folderWith(AppHub& hub, const QString& path,
                                                  const std::vector<platform::Date>& dates, bool singleMode) {
    auto folder = std::make_unique<MySingleFolder>(hub, path, singleMode);
    int index = 0;
    for (const platform::Date date : dates) {
        MySinglePic* pic = folder_testing::addItem(*folder, QStringLiteral("IMG_%1.JPG").arg(++index), date);
        pic->setIndexInFolder_full(index);
    }
    folder->sfUpdatePicsFromAndTill();
    folder->setMediaTypesState(1);   // stills only, as the import records it
    return folder;
}

}   // namespace date_testing
