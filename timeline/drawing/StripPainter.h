#pragma once

#include "timeline/drawing/StripItemLook.h"
#include "timeline/drawing/ThumbCellGeometry.h"
#include "timeline/drawing/ThumbCellRenderer.h"
#include "timeline/source/ShownSource.h"
#include "timeline/view/StripGeometry.h"
#include "timeline/view/TimelineLabelPlanner.h"

#include <QtCore/QRect>
#include <QtGui/QColor>
#include <QtGui/QFont>
#include <QtGui/QImage>

#include <cstdint>
#include <functional>
#include <list>
#include <string>
#include <unordered_map>
#include <vector>

class MySinglePic;
class QPainter;
class StripCalendar;
class TimelineColors;

// Everything one pass of the strip drawing reads, gathered by the view: the list, the geometry, the selection and
// the switches. Coordinates are the widget's (downward y); the strip's own upward y is turned around here.
struct StripScene {
    const std::vector<MySinglePic*>* source = nullptr;
    StripGeometry geometry;
    StripGeometry::Rows rows;
    double height = 0.0;   // the view's height (its visible height: it never scrolls vertically)
    QRectF visible;   // the visible stretch
    int64_t thumbCacheIndex = 0;   // the view's slot in the items' layer records
    int64_t drawerSelection = -1;   // spCategory of the folder selected in the sidebar
    MySinglePic* picSelection = nullptr;
    const PicSet* multiSelection = nullptr;
    MySinglePic* selectionTarget = nullptr;
    bool isInvisible = false;
    bool isDark = false;
    bool monoFolderColors = true;
    bool displayLabels = true;
    bool displayGaps = false;
    bool displayDstMarkers = true;
    bool isImporting = false;
    // The thumb date view: open for this strip's timeline dims all but what it changes, open for another all.
    StripItemLook::DateView dateView = StripItemLook::DateView::Closed;
    bool isFullSourceEmpty = false;
    bool showLocationIcons = false;
    bool overlayScrollers = true;
    // The background: this strip is one of two and the active one; it has the keyboard focus.
    bool isHighlighted = false;
    bool hasActiveHighlighting = false;
    int dateDisplayMode = 1;
    const StripCalendar* calendar = nullptr;
    const TimelineColors* colors = nullptr;
    double scale = 1.0;   // device pixels per point
    QColor accentColor = QColor(0, 122, 255);
    QColor lineColorEmptyTl = QColor::fromRgbF(0.5, 0.5, 0.5, 0.5);
    std::vector<TimelineLabelPlanner::Label> labels;
    QColor labelColor = Qt::black;
    QColor secondaryLabelColor = QColor::fromRgbF(0, 0, 0, 0.5);
    // The item carries a warning (the mark's lighter colour); none: no such marks.
    std::function<bool(const MySinglePic&)> hasStaticAlert;
    // The count badge shows on the main item while a keyboard move runs; 0: none.
    int64_t badgeCount = 0;
};

// Paints a timeline strip from a scene: gap bands and daylight-saving markers, the cells (frame, halo, mat) with the
// pictures the items' layer records hold, silhouettes of inactive items, type icons, marks, Live Photo bars, the
// selection target's ring, the count badge, the date and time labels, and placeholders for an empty strip. Keeps a
// small cache of cell backgrounds keyed by everything they depend on (scale and appearance included).
class StripPainter {
public:
    // Where item i's cell goes: the cell image's top left corner, its thumb frame and its picture rectangle.
    struct CellPlacement {
        QPointF origin;
        QRectF frame;
        QRectF layerRect;
        ThumbCellGeometry cell;
        int64_t selection = 0;   // S' after the mono promotion
    };

    // A cell's background cut to its visible pixels, and where that part lies in the cell's canvas (points).
    struct CachedCell {
        QImage image;
        QPointF offset;
    };

    static CellPlacement placeCell(const StripScene& scene, MySinglePic& pic, int64_t index);
    // The range of items the dirty rectangle needs (widened by 20 on both sides, three items of reserve).
    static StripGeometry::Range drawRange(const StripScene& scene, const QRectF& dirty);
    // The label fonts by thumb size: 10, 12 or 14 points.
    static QFont labelFont(double thumbSize);
    // The top edges of the date and the time row (widget y).
    static double dateRowY(const StripScene& scene);
    static double timeRowY(const StripScene& scene);

    // The item under a widget point (its picture with the click tolerance of its selection frame); -1 for none.
    static int64_t picAt(const StripScene& scene, const QPointF& point);
    // The date or time label under a widget point, as painted; none.
    static const TimelineLabelPlanner::Label* labelAt(const StripScene& scene, const QPointF& point);
    // The item whose Live Photo composition bar (drawn under its picture) is under a widget point; -1 for none.
    static int64_t livePhotoCompositionAt(const StripScene& scene, const QPointF& point);

    void paint(QPainter& painter, const QRectF& dirty, const StripScene& scene);
    // The translucent lower band behind the strip and the tint of the active one of two strips (over its bounds).
    static void paintBackground(QPainter& painter, const QRectF& bounds, const StripScene& scene);
    // A type icon (movie, pair, Live Photo, location) in the colour at a scale: 12 high, 14 wide for one symbol and
    // 26 for a media symbol with the location symbol after it.
    static QImage typeIconImage(const MySinglePic& pic, const QColor& color, double scale, bool showLocationIcons);
    // The item shows a type icon at all.
    static bool hasTypeIcon(const MySinglePic& pic, bool showLocationIcons);
    [[nodiscard]] std::size_t cachedCellCount() const { return m_cells.size(); }
    [[nodiscard]] std::size_t cachedIconCount() const { return m_icons.size(); }
    void clearCaches() {
        m_cells.clear();
        m_order.clear();
        m_icons.clear();
    }

private:
    const CachedCell& cellImage(const StripScene& scene, const CellPlacement& placement, MySinglePic& pic,
                                const QColor& frameColor, bool silhouette, bool hidePicture, bool xtraStrongLine);
    const QImage& typeIcon(const StripScene& scene, MySinglePic& pic, const QColor& color);
    void paintPlaceholders(QPainter& painter, const QRectF& dirty, const StripScene& scene);
    void paintGap(QPainter& painter, const StripScene& scene, MySinglePic& pic, MySinglePic& next, int64_t index);
    void paintLabels(QPainter& painter, const StripScene& scene);

    // Backgrounds of cells: 64 kept, the oldest out first.
    static constexpr std::size_t kMaxCells = 64;
    std::unordered_map<std::string, CachedCell> m_cells;
    std::list<std::string> m_order;
    std::unordered_map<std::string, QImage> m_icons;
};
