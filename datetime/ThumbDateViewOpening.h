#pragma once

#include <QtCore/QPoint>
#include <QtCore/QRect>
#include <QtCore/QSize>

// How the thumb date view opens: it fades in while it grows (or shrinks) from the size it had last to the size its
// picker needs, standing on its anchor all the time. An opening again for the other picker kind only changes the
// size. Times are milliseconds of any steady clock the owner passes in.
namespace tdvopening {

constexpr int kDurationMs = 250;

// The side of its anchor the view stands on: above a strip's thumbnail, below a grid's cell.
enum class Edge { Above, Below };

// The frame of a view of `size` whose edge's middle is at `anchor`.
[[nodiscard]] QRect frameAt(QPoint anchor, Edge edge, QSize size);
// The anchor of a frame: the middle of its lower edge (Above) or of its upper edge (Below).
[[nodiscard]] QPoint anchorOf(const QRect& frame, Edge edge);

struct Look {
    QSize size;
    double opacity = 1.0;
    bool operator==(const Look&) const = default;
};

class Opening {
public:
    // Starts at `nowMs` towards `to`. From an empty `from` (the first opening) only the opacity changes; `fadeIn`
    // false (the other picker kind while the view is open) keeps it opaque.
    void start(QSize from, QSize to, bool fadeIn, qint64 nowMs);
    // A new size the view wants: while it opens, the opening goes on from the look shown now for a whole duration;
    // afterwards the view simply takes it.
    void retarget(QSize to, qint64 nowMs);
    [[nodiscard]] Look lookAt(qint64 nowMs) const;
    [[nodiscard]] bool isRunning(qint64 nowMs) const;
    // The size the view has when the opening has ended.
    [[nodiscard]] QSize target() const { return m_to; }
    // Ends at once: the look is the final one.
    void finish() { m_running = false; }

private:
    [[nodiscard]] double progress(qint64 nowMs) const;

    QSize m_from;
    QSize m_to;
    double m_fromOpacity = 1.0;
    qint64 m_startMs = 0;
    bool m_running = false;
};

}   // namespace tdvopening
