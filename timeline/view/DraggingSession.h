#pragma once

#include <QtCore/QPointF>
#include <QtCore/QRectF>
#include <QtCore/QSizeF>
#include <QtGui/QImage>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

// The application's own picture of a drag of thumbnails, drawn over the whole window rather than inside the view the
// drag started in: every dragged item's picture starts on its thumbnail and gathers, in a short ease-in, under the
// pointer; the pile then follows the pointer wherever it goes (other strips, the grid, the sidebar). The main item
// lies on top with the count badge, the others half transparent below it. The cursor shows a copy while a drop
// would copy. One session per drag; it decides nothing about drops.
//
// Coordinates are global (the screen's, y downwards); whoever draws the session subtracts its own origin. Times are
// seconds given by the caller, so the session is decided without a display or a clock.
class DraggingSession {
public:
    // Kind of drag by its source.
    enum class Type : int64_t { Grid = 0, Timeline = 1, Other = 2 };

    struct Item {
        QRectF frame;   // the item's thumbnail on the screen
        QImage image;   // what is drawn in that frame
    };
    struct Start {
        Type type = Type::Other;
        std::vector<Item> items;   // the main item first
        QPointF pointer;
        int64_t selectionCount = 0;   // the folder's media in folder mode, else the multi-selection (0 alone)
        double gridRowBottomPadding = 0.0;   // the padding below the main grid's last row
        double pinShadowExtension = 0.0;   // pin drags beside a split grid whose pins cast shadows: 10 points
        double time = 0.0;   // seconds (the hooks' clock replaces it)
    };
    struct Hooks {
        std::function<void()> changed;   // the picture needs drawing again
        std::function<void(bool copy)> setCopyCursor;   // the copy cursor, or the arrow again
        std::function<double()> now;   // seconds; when given, it times the start
    };

    explicit DraggingSession(Hooks hooks = {}) : m_hooks(std::move(hooks)) {}

    void begin(Start start);
    // The pointer moved: the pile keeps its place relative to it. `snapCorrection`: the shift that puts a dragged
    // pin onto the track it snaps to (the single picture of a pin drag follows it).
    void refreshPosition(const QPointF& pointer, const QPointF& snapCorrection = {});
    // The operation a drop here would perform (1 copy); the cursor changes only when it does.
    void setDragOperation(uint64_t operation);
    void endDraggingSession();

    [[nodiscard]] bool isRunning() const { return m_running; }
    [[nodiscard]] Type type() const { return m_start.type; }
    [[nodiscard]] QPointF startPoint() const { return m_start.pointer; }
    [[nodiscard]] QPointF pointer() const { return m_pointer; }
    [[nodiscard]] uint64_t dragOperation() const { return m_operation; }
    [[nodiscard]] int64_t selectionCount() const { return m_start.selectionCount; }
    [[nodiscard]] const std::vector<Item>& items() const { return m_start.items; }

    // Location drags: the pin hanging below the dragged picture (`activeImage`) and the active mode in which, once
    // gathered, the pile gives way to the main item's single picture (with the count badge) carrying that pin. A drag
    // of thumbnails turns active while it hovers the map and back when it leaves; `singleImage`, when given, stands
    // for the main item there (its pin head), placed so that the pin's tip stands on the pointer, where the drop of
    // thumbnails places the items.
    // `tip`: where the pin's tip lies in its picture (points).
    void setActiveImage(QImage image, QPointF tip);
    void setIsActive(bool active);
    void setIsActive(bool active, QImage singleImage);
    [[nodiscard]] bool isActive() const { return m_active; }
    [[nodiscard]] const QImage& activeImage() const { return m_activeImage; }
    // Where the single picture of the active mode stands for the current pointer (drawn once the pile has gathered).
    [[nodiscard]] QRectF dragImageLayerFrame() const;
    // The pin below it: its left edge on the picture's, its bottom 22 points below the picture's bottom (less the
    // shadow's room); and where a drop lets the pin's tip into the map.
    [[nodiscard]] QRectF activeLayerFrame() const;
    // Where the active pin's tip stands for the current pointer: where a drop places the items.
    [[nodiscard]] std::optional<QPointF> activePinTip() const;
    // The kind the single picture is placed by: the drag's own, or a pin drag's while thumbnails hover the map.
    [[nodiscard]] Type singleImageType() const { return m_singleImage.isNull() ? m_start.type : Type::Other; }

    // Grid drags are raised by the grid's bottom padding less 6 points (none without padding).
    [[nodiscard]] double xTraPadding() const;
    // Where the pictures' centres gather: under the pointer for strip drags; for grid drags so that the main
    // picture's upper left corner lies 10 points right of and below the pointer.
    [[nodiscard]] QPointF collapseTarget() const;
    // 0.21 s for one item, 0.18 s for several.
    [[nodiscard]] double collapseDuration() const;
    [[nodiscard]] bool isCollapsing(double time) const;
    // The pile of the other items exists from two counted items on (and then carries the count badge).
    [[nodiscard]] bool hasPile() const { return m_running && m_start.selectionCount >= 2; }

    // Where the count badge stands on a picture of `imageSize` (in the picture's coordinates).
    [[nodiscard]] static QPointF badgeOrigin(Type type, QSizeF badgeSize, QSizeF imageSize, double xTraPadding);
    [[nodiscard]] QPointF badgeOrigin(QSizeF badgeSize, QSizeF imageSize) const {
        return badgeOrigin(m_active ? singleImageType() : type(), badgeSize, imageSize, xTraPadding());
    }

    struct Layer {
        QRectF frame;
        const QImage* image = nullptr;
        double opacity = 1.0;
        bool isMain = false;   // the top picture: the badge goes on it
        bool isPin = false;   // the active mode's pin
    };
    // What is drawn at `time`, back to front: the other items (later items below earlier ones), then the main item;
    // in the active mode, once gathered, the single picture and its pin.
    [[nodiscard]] std::vector<Layer> layersAt(double time) const;

private:
    Hooks m_hooks;
    Start m_start;
    QPointF m_pointer;
    QPointF m_snap;
    uint64_t m_operation = 0;
    bool m_running = false;
    bool m_active = false;
    QImage m_activeImage;
    QPointF m_activeTip;
    QImage m_singleImage;
};
