#pragma once

#include "map/selection/MapSelection.h"
#include "timeline/source/ShownSource.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QTimer>

#include <functional>
#include <optional>
#include <vector>

class MapPin;
class QKeyEvent;
class MapRadiusPanel;
class MapSelectionLayer;
class MapView;
class MediaFolder;
class MyLocationController;
class MySinglePic;

namespace platform {
class ObserverToken;
class UserDefaults;
}   // namespace platform

// What the map's selections need of the application: the preview-origin timeline's selection and its operations,
// the folders, the settings and the automatic camera.
class MapSelectionHub {
public:
    virtual ~MapSelectionHub() = default;
    [[nodiscard]] virtual MySinglePic* mainSelection() const = 0;
    [[nodiscard]] virtual PicSet multiSelection() const = 0;
    [[nodiscard]] virtual MediaFolder* selectedFolder() const = 0;
    [[nodiscard]] virtual std::vector<MySinglePic*> visibleItemsOf(const MediaFolder* folder) const = 0;
    [[nodiscard]] virtual std::vector<MySinglePic*> filteredSource() const = 0;
    [[nodiscard]] virtual platform::UserDefaults& defaults() const = 0;
    // A click on the item's pin: 0 plain, 1 Command (toggle), 2 Shift (range).
    virtual void toggleSelectionStateFor(MySinglePic& pic, int modifier) = 0;
    // The main item leaves the selection; `next` (when given) becomes the main item.
    virtual void removeCurrentFromMultiSelectionAndSelect(MySinglePic* next) = 0;
    [[nodiscard]] virtual std::vector<MySinglePic*> sortedAllSelectedThumbs() const = 0;
    // The set becomes the selection, `newMain` (or the main item when it is in the set, else the first in order) the
    // main item; one selection change.
    virtual void setSelectionFromSet(const PicSet& pics, MySinglePic* newMain) = 0;
    virtual void deselectAll() = 0;
    // The item becomes the only selection.
    virtual void selectOnly(MySinglePic& pic) = 0;
    virtual void selectFolderWithCurrentImage() = 0;
    [[nodiscard]] virtual PicSet unselectedMediaWithoutLocationBetween(const PicSet& members) const = 0;
    virtual void setAutoCamBlocked(bool blocked) = 0;
    [[nodiscard]] virtual bool isAppBlocked() const = 0;
    [[nodiscard]] virtual bool usesMetricSystem() const = 0;
    // The grid beside the map is split (its second half another grid or the selection list): the views show a
    // rectangle drag's selection while it runs.
    [[nodiscard]] virtual bool isGridSplit() const = 0;
    // The map shows in its own window (not in the main window's grid area).
    [[nodiscard]] virtual bool isMapInOwnWindow() const = 0;
    // The live steps of such a drag: the multi-selection replaced without a selection change being announced (the
    // list beside the grid follows it); the main item set without announcements; the main item's mark drawn again in
    // the view beside the map (nothing announced: the previews bar keeps its items until the release); the views
    // drawn again without a selection change.
    virtual void replaceMultiSelectionLive(const PicSet& pics) = 0;
    virtual void setMainSelectionSilently(MySinglePic* pic) = 0;
    virtual void mainMarkChangedLive(MySinglePic* pic) = 0;
    virtual void refreshWithoutSelectionChange() = 0;
    // The timelines' focus colour (the accuracy edit's circle).
    [[nodiscard]] virtual QColor dragFocusColor() const = 0;
    // The main item's horizontal accuracy was set anew: its circle and the views follow.
    virtual void locationAccuracyChanged() = 0;
    // The paddings of the part of the map the panels leave free.
    [[nodiscard]] virtual MapEdgeInsets optimizedEdgePadding() const = 0;
};

// The map's selections: a click on a pin (the front pin of several; Shift extends, Ctrl, standing for Command,
// toggles; Command on the main pin hands the main role to its nearest selected neighbour), the arrow keys walking
// the located items in date order, the rectangle (from its control or while Meta and Alt, standing for Control and
// Option, are held) and the radius around the main pin, and the status text while they change the selection. The
// rules are `mapselection`'s; this class applies them to the pins and the timeline.
class MapSelectionController : public QObject {
    Q_OBJECT
public:
    MapSelectionController(MapSelectionHub& hub, MyLocationController& pins, QObject* parent = nullptr);
    ~MapSelectionController() override;

    // The map view (its layer and panel are made over it); none while the map has no view.
    void setView(MapView* view);
    // The items the arrow keys walk on the map, in date order (the located ones of the folders the map shows, or of
    // the filtered source).
    [[nodiscard]] std::vector<MySinglePic*> navigationSource() const;

    // --- Clicks and keys
    void clickAt(QPointF point, Qt::KeyboardModifiers modifiers);
    // A click that hits several pins hands them (the chosen one first) to this handler, which offers them in the
    // overlapping pins' menu; without one, or when it declines, the chosen pin is taken.
    using OverlapHandler = std::function<bool(QPointF point, const std::vector<uint64_t>& pins, Qt::KeyboardModifiers)>;
    void setOverlapHandler(OverlapHandler handler) { m_overlapHandler = std::move(handler); }
    // A pin chosen as a click would choose it (with the click's modifiers): the main pin leaves the selection with
    // Ctrl, any other is selected.
    void choosePin(uint64_t pinId, Qt::KeyboardModifiers modifiers);
    // The hit pins of a click, the chosen one first (nothing changes).
    [[nodiscard]] mapselection::HitResult hitTestAt(QPointF point, bool contextMenu) const;
    // The arrow keys (Up and Down act as Left and Right); false when the key is not the selection's.
    bool navigateByKey(int key, Qt::KeyboardModifiers modifiers);
    // Whether the arrow keys' walk could reach the item: a located item (any, with "select media without location
    // too") of the folders the walk takes, as the folder filter chooses them. A trash run picks its next item by it.
    [[nodiscard]] bool isPicPartOfRestrictedNavSource(const MySinglePic& pic) const;
    // Modifier keys changed: Meta and Alt held together switch the rectangle selection on while they are held.
    void flagsChanged(Qt::KeyboardModifiers modifiers);
    // The modifiers held after a key event (a modifier key's own event may not count it yet).
    [[nodiscard]] static Qt::KeyboardModifiers modifiersAfter(const QKeyEvent& event);
    // Escape: the rectangle selection, else the radius selection, ends; false when neither was on.
    bool cancelOperation();
    // The map's own window stopped being the active window: a rectangle selection the keys switched on ends.
    void windowResignedKey();

    // --- Rectangle selection
    [[nodiscard]] bool isRectSelectionEnabled() const { return m_rectEnabled; }
    [[nodiscard]] bool wasRectSelectionEnabledHere() const { return m_rectByKeys; }
    void setRectSelectionEnabled(bool on);
    // Steps of a drag (view points); the tests and the layer call them.
    void rectDragStarted(Qt::KeyboardModifiers modifiers);
    void rectDragMoved(const QRectF& rect, QPointF end, Qt::KeyboardModifiers modifiers);
    void rectDragEnded(QPointF end, Qt::KeyboardModifiers modifiers);
    [[nodiscard]] MapSelectionLayer* layer() const { return m_layer; }

    // --- Radius selection
    [[nodiscard]] bool isRadiusSelectionEnabled() const { return m_radiusEnabled; }
    void setRadiusSelectionEnabled(bool on);
    // The radius selection started anew with the given radius: the map shows the main item's surroundings (three
    // radii across, centred in the free part) and the circle selects the pins within the radius, or within the
    // largest radius the view allows.
    void startMultiSelectionWithRadius(double meters);
    // The accuracy variant of the radius: the circle around the main pin edits the main item's horizontal accuracy
    // (up to 100 km, starting at its accuracy) and selects nothing; switching it off stores the radius as the item's
    // new accuracy. Offered by the radius control clicked with Alt.
    void startAccuracyEdit();
    [[nodiscard]] bool shouldUseAltRadius() const { return m_radiusEnabled && m_altRadius; }
    // The circle shown on the map (0: none).
    [[nodiscard]] int radiusCircleId() const { return m_circleId; }
    [[nodiscard]] double selectionRadius() const { return m_radius; }
    void setSelectionRadius(double meters);
    [[nodiscard]] double radiusMaximum() const { return m_radiusMaximum; }
    [[nodiscard]] bool isRadiusChangingSelection() const { return m_radiusChangingSelection; }
    // A rectangle is being dragged over the map (from the press's first move to the release).
    [[nodiscard]] bool isRectDragging() const { return m_rectDragging; }
    // The selection a rectangle drag without Shift or Ctrl took away as it started (the multi-selection, else the
    // main item): the map filter keeps its pins shown until the rectangle mode ends; none otherwise.
    [[nodiscard]] const std::optional<PicSet>& selectionDuringDrag() const { return m_selectionDuringDrag; }
    [[nodiscard]] MapRadiusPanel* radiusPanel() const { return m_panel; }
    // The slider's range from the map's frame; true when the radius had to shrink.
    bool updateRadiusRegion();
    void updateRadiusSelection();

    // The selection control: 0 toggles the radius, 1 the rectangle. The radius started with Alt held edits the main
    // item's accuracy instead; `held` is what the click or the menu item came with, nothing for the radius given
    // back after a state save.
    void segmentedSelectionClicked(int64_t tag, Qt::KeyboardModifiers held = Qt::NoModifier);
    // "Select all" while the map is in front: the located items of the active folder (with the setting, every shown
    // item of it). While the map filter is on, the pins it lets through and the selected ones; with the setting too,
    // the items without location between the first and the last of them.
    [[nodiscard]] std::vector<MySinglePic*> selectAllSet() const;

    // The map stopped showing, its folder changed or it was disabled: both modes end.
    void endModes();
    // The distance unit changed (metric or imperial, by the menu's choice): the radius reads in the new unit.
    void distanceUnitChanged() { refreshRadiusText(); }

Q_SIGNALS:
    void modesChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The map shows satellite imagery (the selection's shape takes its light look).
    [[nodiscard]] bool isSatelliteMap() const;
    struct RectPin {
        MapPin* pin;
        MapPoint point;
    };
    void didSelectPin(MapPin& pin, Qt::KeyboardModifiers modifiers);
    void deselectMainPin(MapPin& pin, Qt::KeyboardModifiers modifiers);
    // The items of the accuracy filter's pins in date order while that filter lets some through; none otherwise.
    [[nodiscard]] std::vector<MySinglePic*> accuracyFilteredItems() const;
    [[nodiscard]] int64_t navigationFolderFilter() const;
    [[nodiscard]] bool selectsWithoutLocationToo() const;
    void updateRectSelection(bool command);
    void applyLiveRectSelection(const PicSet& picked);
    void prepareRectCandidates();
    void refreshRectSelectionAfterTempDisabling();
    void startRectKeyTimer();
    void checkRectSelectionState();
    void disableKeyRectSelection();
    void enableRadiusSelection();
    void disableRadiusSelection();
    void refreshRadiusText();
    void removeCircle();
    [[nodiscard]] std::optional<GeoCoordinate> circleCentre() const;
    [[nodiscard]] PicSet currentSelection() const;

    MapSelectionHub& m_hub;
    MyLocationController& m_pins;
    OverlapHandler m_overlapHandler;
    QPointer<MapView> m_view;
    MapSelectionLayer* m_layer = nullptr;
    MapRadiusPanel* m_panel = nullptr;

    // Rectangle selection.
    bool m_rectEnabled = false;
    bool m_rectByKeys = false;
    bool m_rectDragging = false;
    std::optional<PicSet> m_preRectMulti;
    std::optional<PicSet> m_selectionDuringDrag;
    MySinglePic* m_preRectMain = nullptr;
    QRectF m_selectionRect;
    QPointF m_endLocation;
    std::vector<RectPin> m_rectPins;   // the drag's candidates
    mapselection::PinIndex m_rectIndex;
    std::vector<char> m_rectMarked;   // candidates marked selected now
    std::vector<size_t> m_rectMarkedList;
    QTimer m_rectKeyTimer;

    // Radius selection.
    bool m_radiusEnabled = false;
    bool m_altRadius = false;
    bool m_radiusChangingSelection = false;
    double m_radius = 0.0;
    double m_radiusMaximum = 0.0;
    int m_circleId = 0;
    std::vector<platform::ObserverToken> m_radiusObservers;
};
