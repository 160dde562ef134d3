#pragma once

#include <QtCore/QPointF>
#include <QtCore/QRectF>
#include <QtCore/QSizeF>
#include <QtCore/QString>
#include <QtGui/QImage>

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <utility>

// The loupe of the full-screen preview without a display: a square magnifier over the photo that follows the mouse
// and shows the spot under it at 40 % to 500 % of the photo's full size. It holds the loupe's frame in the preview
// (points, origin at the upper left corner), the scroll position of its content, its magnification step and the
// last three full-size pictures; a widget paints it. The frame stays inside the window: where it is stopped at an
// edge, the part cut off (the diversion) keeps content and mouse together. Command (Ctrl) pins the frame; scrolling
// and pinching resize it, or with Option (Alt) or another mouse button change the magnification, with a 0.3 s stop
// at 100 %. Main thread only.
class FspLoupe {
public:
    static constexpr double kMinSide = 150.0;
    static constexpr double kDefaultSide = 200.0;
    // The highest step: 500 %.
    static constexpr double kMaxStep = 4.0;
    // The frame's inset around the content, in points.
    static constexpr double kInset = 5.0;
    // After a direct scroll or pinch reached 100 %, changes of the magnification wait this long.
    static constexpr double kDetentSeconds = 0.3;
    // The number of full-size pictures kept.
    static constexpr size_t kCacheLimit = 3;

    // --- Rules.
    // The factor of a step a: a + 1 from 0 up, 1 / (1 − a) below.
    [[nodiscard]] static double magnification(double step);
    // The lowest step for a picture of `content` shown at `shown` (points): 1 (200 %) at exactly 100 %, for an
    // enlarged picture its whole scale minus one, otherwise the scale rounded up to a tenth; none for empty sizes.
    [[nodiscard]] static std::optional<double> lowestStep(QSizeF content, QSizeF shown, bool upscaleable);
    // The magnification badge: empty at 100 %, "200 %" for a whole percentage, "≈ 33 %" otherwise.
    [[nodiscard]] static QString badgeText(double step);
    // A picture that is not loupeable may still be magnified when it is not enlarged beyond the highest step:
    // `target` the size it is shown at, `unscaled` the size before enlarging.
    [[nodiscard]] static bool isJustAltLoupeable(QSizeF target, QSizeF unscaled);
    // The frame's size from the stored side: at least 150, at most the window's larger side, clipped to the window.
    [[nodiscard]] static QSizeF frameSize(double storedSide, QSizeF window);

    struct Placement {
        QRectF frame;
        QPointF diversion;   // the part cut off at a window edge
    };
    // A frame of `size` centred on `mouse`, kept inside the window; halves away from zero when `rounded`, otherwise
    // made integral outward.
    [[nodiscard]] static Placement centredFrame(QPointF mouse, QSizeF size, QSizeF window, bool rounded);

    // Where the content scrolls to for the mouse and the diversion.
    struct ScrollGeometry {
        QRectF frame;   // the loupe's frame
        QSizeF scroll;   // the content's viewport (the frame less the inset)
        QSizeF imageView;   // the content's picture: its size at the magnification plus twice the inset
        QSizeF shown;   // the photo's size on screen, centred in the window
        QSizeF window;
    };
    [[nodiscard]] static QPointF scrollPoint(const ScrollGeometry& g, QPointF mouse, QPointF diversion, bool pinned);

    // The amount of a scroll or pinch: a pinch's magnification times 200; a scroll's vertical delta (else its
    // horizontal one), times 30 for a wheel that counts lines, divided by 5; rounded down.
    [[nodiscard]] static double amountForMagnify(double magnification);
    [[nodiscard]] static double amountForScroll(double deltaX, double deltaY, bool precise);

    // --- What the loupe is given.
    struct Host {
        std::function<QSizeF()> windowSize;
        // The photo's size on screen (points).
        std::function<QSizeF()> shownSize;
        std::function<QPointF()> mouseLocation;
        // Seconds on a steady clock.
        std::function<double()> now;
        std::function<double()> storedSide;   // "loupeSize"
        std::function<void(double)> storeSide;
        std::function<void()> changed;   // paint again
    };
    explicit FspLoupe(Host host);

    // --- Opening and closing.
    // Opens (or rebuilds, keeping a pinned frame) over a picture whose full size is `content` points, at the
    // item's lowest step or above; false when nothing can be shown. `cursorHidden`: the cursor stays hidden over the
    // following loupe (opened with Option); a loupe that comes back after a temporary close keeps that.
    bool open(const QImage& image, QSizeF content, bool upscaleable, bool cursorHidden);
    void close();
    // The user opens or closes the loupe: whether the cursor hides is asked anew at the next opening.
    void forgetCursorHiding() { m_shouldHideCursor = false; }
    // A sharper picture of the shown item in place of the stretched one; the frame stays.
    void exchangeImage(const QImage& image);
    [[nodiscard]] bool isOpen() const { return m_isOpen; }

    // --- Input.
    enum class Momentum : uint8_t { None, Began, Changed, Ended };
    struct Delta {
        bool isMagnify = false;
        double magnification = 0.0;   // a pinch's
        double deltaX = 0.0, deltaY = 0.0;   // a scroll's
        bool precise = true;
        Momentum momentum = Momentum::None;
        bool option = false;   // Alt held
        bool command = false;   // Ctrl held
    };
    // The mouse moved to `mouse`; Command pins the frame where it is.
    void moved(QPointF mouse, bool command);
    void deltaed(const Delta& delta);
    // The size keys (±100 points, animated by the widget) and the magnification keys (±1 step).
    void changeSize(double amount, const Delta* event, bool command);
    void changeMagnification(double amount, const Delta* event);
    void setOtherButtonDown(bool down) { m_otherButtonDown = down; }

    // --- The full-size pictures of the last items, by their unique key.
    [[nodiscard]] std::optional<QImage> cachedImage(const QString& key);
    void cacheImage(const QString& key, const QImage& image);
    void clearCache() { m_cache.clear(); }

    // --- What the widget paints.
    [[nodiscard]] QRectF frame() const { return m_frame; }
    // The viewport of the content inside the frame (frame coordinates).
    [[nodiscard]] QRectF scrollFrame() const;
    // The picture's rectangle in frame coordinates (it may reach far beyond the viewport).
    [[nodiscard]] QRectF imageRect() const;
    [[nodiscard]] const QImage& image() const { return m_image; }
    [[nodiscard]] QPointF scrollOffset() const { return m_scroll; }
    [[nodiscard]] double step() const { return m_step; }
    [[nodiscard]] double lowestStepShown() const { return m_minStep; }
    [[nodiscard]] QSizeF contentSize() const { return m_content; }
    [[nodiscard]] bool isPinned() const { return m_pin.has_value(); }
    [[nodiscard]] bool hidesCursor() const { return m_hideCursor; }
    // The last resize asked to animate (the size keys).
    [[nodiscard]] bool animatesFrame() const { return m_animateFrame; }
    [[nodiscard]] double blockedTill() const { return m_blockedTill; }

private:
    void scrollFor(QPointF mouse, QPointF diversion);
    void applyStep();
    [[nodiscard]] QSizeF imageViewSize() const;
    [[nodiscard]] QRectF validWindow() const;

    Host m_host;
    bool m_isOpen = false;
    QImage m_image;
    QSizeF m_content;
    QRectF m_frame;
    QPointF m_scroll;
    double m_step = 0.0;
    double m_minStep = 0.0;
    std::optional<QPointF> m_pin;
    bool m_shouldHideCursor = false;
    bool m_hideCursor = false;
    bool m_animateFrame = false;
    // The current scroll session: −1 undecided, 1 resizing, 2 magnifying; the 100 % stops of a momentum scroll.
    int m_sessionType = -1;
    int m_maxTemp = -1;
    int m_minTemp = -1;
    bool m_ignoreSession = false;
    bool m_otherButtonDown = false;
    double m_blockedTill = 0.0;
    std::deque<std::pair<QString, QImage>> m_cache;
};
