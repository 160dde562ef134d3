// The application and the map as the map's controllers see them in the benchmarks: the map view gets the pins,
// the selection is kept as a main item and a set.
#pragma once

#include "media/SplitType.h"
#include "shell/map/widget/MapView.h"
#include "media/MediaFolder.h"
#include "media/item/MySinglePic.h"
#include "platform/UserDefaults.h"
#include "shell/map/MapSelectionController.h"
#include "shell/map/MyLocationController.h"

#include <vector>

namespace bench_fixtures {

class MapBenchHub : public LocationControllerHub, public MapPinSurface, public MapSelectionHub {
public:
    explicit MapBenchHub(MapView& view) : m_view(view) {}
    MySinglePic* mainSelection() const override { return main; }
    PicSet multiSelection() const override { return multi; }
    MediaFolder* selectedFolder() const override { return selected; }
    std::vector<MySinglePic*> visibleItemsOf(const MediaFolder* folder) const override {
        std::vector<MySinglePic*> items;
        for (MySinglePic* pic : all) {
            if (pic->spSingleFolder() == folder) {
                items.push_back(pic);
            }
        }
        return items;
    }
    std::vector<MySinglePic*> filteredSource() const override { return all; }
    platform::UserDefaults& defaults() const override { return m_defaults; }
    platform::UndoManager* undoManager() const override { return nullptr; }
    QColor folderColorFor(const MySinglePic&, bool) const override { return QColor(40, 120, 220); }
    QColor dragFocusColor() const override { return QColor(0, 122, 255); }
    bool isDark() const override { return false; }
    bool isMapActive() const override { return true; }
    void showStatusText(const QString&, const QString&) override {}
    void refreshAfterLocationChange() override {}
    void pinsBuilt(bool, bool) override {}
    void pinStatesUpdated(bool) override {}
    void selectItem(MySinglePic& pic) override { main = &pic; }
    void showPins(std::vector<MapPinDrawing> pins) override { m_view.setPins(std::move(pins)); }
    // Only the changed pins go to the view, as in the application; off, every change hands all pins again.
    bool updatePins(std::vector<MapPinDrawing> pins) override {
        if (!handsOnlyChangedPins) {
            return false;
        }
        m_view.updatePins(std::move(pins));
        return true;
    }
    double backingScale() const override { return 1.0; }
    void setPinDraggingEnabled(bool) override {}
    void setVeiled(bool) override {}
    bool isThumbDateViewVisible() const override { return false; }
    SplitType gridSplitType() const override { return SplitType::None; }
    bool isFullScreenInFront() const override { return false; }
    bool isMapMenuOpen() const override { return false; }
    void mapControlsChanged() override {}
    void endSelectionModeForOtherFolder() override {}
    QSet<QString> previewTrackKeys() const override { return {}; }
    void toggleSelectionStateFor(MySinglePic&, int) override {}
    void removeCurrentFromMultiSelectionAndSelect(MySinglePic*) override {}
    std::vector<MySinglePic*> sortedAllSelectedThumbs() const override { return {}; }
    void setSelectionFromSet(const PicSet&, MySinglePic*) override {}
    void deselectAll() override {}
    bool isGridSplit() const override { return false; }
    bool isMapInOwnWindow() const override { return false; }
    void replaceMultiSelectionLive(const PicSet&) override {}
    void setMainSelectionSilently(MySinglePic*) override {}
    void mainMarkChangedLive(MySinglePic*) override {}
    void refreshWithoutSelectionChange() override {}
    void locationAccuracyChanged() override {}
    MapEdgeInsets optimizedEdgePadding() const override { return {}; }
    QString currentlyFilteredString() const override { return {}; }
    void pinsMoved() override {}
    std::optional<mapplacing::SnapCandidate> nearestVisibleTrackPoint(const GeoCoordinate&) const override {
        return std::nullopt;
    }
    double maxSnapDistanceInKilometers() const override { return 0.0; }
    bool trackSnapDatesWillStart() override { return false; }
    void trackSnapDateUpdated() override {}
    void trackSnapDateAccepted() override {}
    void trackSnapDateAborted() override {}
    void trackSnapEnded() override {}
    std::optional<mapfilter::TrackFacts> mapFilterTrackFor(const MySinglePic&) const override { return std::nullopt; }
    bool hasActiveTracks() const override { return false; }
    bool filterUsesMetricSystem() const override { return true; }
    bool isRectangleSelectionArmed() const override { return false; }
    bool isRadiusZoomingInProgress() const override { return false; }
    std::optional<PicSet> selectionDuringDrag() const override { return std::nullopt; }
    void mapFilterChanged() override {}
    void mapFilterValuesChanged() override {}
    void selectOnly(MySinglePic&) override {}
    void selectFolderWithCurrentImage() override {}
    PicSet unselectedMediaWithoutLocationBetween(const PicSet&) const override { return {}; }
    void setAutoCamBlocked(bool) override {}
    bool isAppBlocked() const override { return false; }
    bool usesMetricSystem() const override { return true; }

    MySinglePic* main = nullptr;
    PicSet multi;
    MediaFolder* selected = nullptr;
    std::vector<MySinglePic*> all;
    bool handsOnlyChangedPins = true;

private:
    MapView& m_view;
    mutable platform::UserDefaults m_defaults;
};

}   // namespace bench_fixtures
