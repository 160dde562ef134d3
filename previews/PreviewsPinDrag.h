#pragma once

#include <QtCore/QPointF>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class MySinglePic;

// What a pin drag asks of the application: the selection of the timeline the previews follow, the map, and the
// picture that follows the pointer.
class PinDragHost {
public:
    virtual ~PinDragHost() = default;
    [[nodiscard]] virtual MySinglePic* mainSelection() const = 0;
    [[nodiscard]] virtual std::vector<MySinglePic*> multiSelection() const = 0;
    // The main item becomes another without the usual announcements; the multi-selection is replaced.
    virtual void setMainSilently(MySinglePic*) = 0;
    virtual void setMultiSelection(const std::vector<MySinglePic*>&) = 0;
    // After the selection changed behind the views' backs: the bar, the map's pins, the grids or the list follow.
    virtual void selectionChangedSilently() = 0;
    // The selected items whose pins may be dragged, in the source's order.
    [[nodiscard]] virtual std::vector<MySinglePic*> draggableSelection() const = 0;
    // Where a drag of the items shows them, from global (screen) coordinates.
    virtual void beginPresentation(const std::vector<MySinglePic*>&, QPointF) = 0;
    virtual void movePresentation(QPointF) = 0;
    virtual void endPresentation() = 0;
    // The drop: inside the map's visible content (and not on the map strip's own tile); the items take the location
    // under the point (global, below the pointer by the pin's length). False when nothing was placed.
    [[nodiscard]] virtual bool isOverMap(QPointF) const = 0;
    virtual bool dropOnMap(QPointF) = 0;
    // The folder of the main item becomes the selected folder when it is not.
    virtual void selectFolderOfMainItem() = 0;
    // A drop kept the selection the drag made: it is announced as a selection change.
    virtual void announceSelection() = 0;
};

// A pin drag from the previews bar onto the map: idle, prepared by a press on a tile's pin, dragging once the pointer
// moved 5 points away. The drag carries the pins of the selected items; pressed on the pin of an item outside the
// selection, it first makes that item the selection alone, and gives the selection back when the drag is abandoned
// (Escape, Ctrl+".", a drop outside the map). Decided without a display: the bar's view feeds it its events.
class PreviewsPinDrag {
public:
    enum class State { Idle, Prepared, Dragging };
    // Movements below this in both axes start nothing.
    static constexpr double kThreshold = 5.0;
    // The point dropped lies this far below the pointer (the pin's tip).
    static constexpr double kDropBelowPointer = 22.0;

    explicit PreviewsPinDrag(PinDragHost& host) : m_host(host) {}

    [[nodiscard]] State state() const { return m_state; }
    [[nodiscard]] bool isPinDragging() const { return m_state != State::Idle; }

    // A press on a pin (in the bar view's coordinates).
    void prepare(QPointF at);
    // A press elsewhere, or a release without a drag.
    void clear();

    // The items the drag carries: the bar's tiles' items in `tileItems` (in the bar's order) that are among the
    // draggable selection, and the bar's first or last item standing for selected items beyond its ends.
    struct Span {
        std::vector<MySinglePic*> tileItems;
        MySinglePic* first = nullptr;   // the bar's first and last items in the source, with their places
        int64_t firstIndex = -1;
        MySinglePic* last = nullptr;
        int64_t lastIndex = -1;
    };
    // A move of the pointer (the view's and the global point); `under` is the item of the tile under it. The first
    // move beyond the threshold starts the drag and answers true.
    bool move(QPointF at, QPointF global, MySinglePic* under, const Span& span,
              const std::function<int64_t(const MySinglePic&)>& indexOf);
    // Escape or Ctrl+"." abandon the drag; other keys do nothing. True when the key was taken.
    bool key(int key, bool control);
    // The release: a drop on the map places the items, anywhere else the drag is abandoned.
    void release(QPointF global);

    [[nodiscard]] const std::vector<MySinglePic*>& dragged() const { return m_dragged; }
    // The selection before the drag, when the drag had to change it.
    [[nodiscard]] MySinglePic* reducedMain() const { return m_reducedMain; }
    [[nodiscard]] const std::optional<std::vector<MySinglePic*>>& reducedMulti() const { return m_reducedMulti; }

    // Gives back the selection the drag changed (also the map's answer when the user cancels its drop menu).
    void abortDragWith(MySinglePic* main, const std::optional<std::vector<MySinglePic*>>& multi);

private:
    void finish();

    PinDragHost& m_host;
    State m_state = State::Idle;
    QPointF m_down;
    std::vector<MySinglePic*> m_dragged;
    MySinglePic* m_reducedMain = nullptr;
    std::optional<std::vector<MySinglePic*>> m_reducedMulti;
};
