#pragma once

#include <QtCore/QPointF>
#include <QtCore/QRectF>
#include <QtCore/QSizeF>
#include <QtGui/QImage>

#include <cstdint>
#include <functional>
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
        std::vector<Item> items;            // the main item first
        QPointF pointer;
        int64_t selectionCount = 0;         // the folder's media in folder mode, else the multi-selection (0 alone)
        double gridRowBottomPadding = 0.0;  // the padding below the main grid's last row
        double pinShadowExtension = 0.0;    // location drags beside the map in the grid's split: 10 points
        double time = 0.0;                  // seconds (the hooks' clock replaces it)
    };
    struct Hooks {
        std::function<void()> changed;                 // the picture needs drawing again
        std::function<void(bool copy)> setCopyCursor;  // the copy cursor, or the arrow again
        std::function<double()> now;                   // seconds; when given, it times the start
    };

    explicit DraggingSession(Hooks hooks = {}) : m_hooks(std::move(hooks)) {}

    void begin(Start start);
    // The pointer moved: the pile keeps its place relative to it.
    void refreshPosition(const QPointF& pointer);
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

    // Active mode (location drags): once the pictures have gathered, the main picture alone follows the pointer, with
    // the count badge and the active image (the pin) hanging below its bottom left corner. Set before or during the
    // drag; the end of the drag clears both.
    void setActiveImage(QImage image) { m_activeImage = std::move(image); }
    [[nodiscard]] const QImage& activeImage() const { return m_activeImage; }
    void setIsActive(bool active);
    [[nodiscard]] bool isActive() const { return m_active; }
    // Where that single picture stands for the pointer (global): for grid drags its top left corner 10 points right
    // of and below the pointer (raised by xTraPadding); for strip drags centred on the pointer; for other drags
    // with its bottom left corner a little left of and below the pointer, moved by half the pin's shadow extension.
    [[nodiscard]] QRectF dragImageLayerFrame() const;
    // The active image below the single picture at `imageFrame`: its bottom 22 points (less the pin's shadow
    // extension) under the picture's bottom, its left edge on the picture's.
    [[nodiscard]] QRectF activeImageFrame(const QRectF& imageFrame) const;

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
        return badgeOrigin(type(), badgeSize, imageSize, xTraPadding());
    }

    struct Layer {
        QRectF frame;
        const QImage* image = nullptr;
        double opacity = 1.0;
        bool isMain = false;   // the top picture: the badge goes on it
        bool isActiveImage = false;   // the pin of active mode
    };
    // What is drawn at `time`, back to front: the other items (later items below earlier ones), then the main item;
    // in active mode, once gathered, the main item's picture alone and the active image.
    [[nodiscard]] std::vector<Layer> layersAt(double time) const;

private:
    Hooks m_hooks;
    Start m_start;
    QPointF m_pointer;
    uint64_t m_operation = 0;
    bool m_running = false;
    bool m_active = false;
    QImage m_activeImage;
};
