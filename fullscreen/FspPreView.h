#pragma once

#include "fullscreen/layers/FspLayers.h"

#include <QtCore/QRectF>
#include <QtGui/QImage>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class MySinglePic;

// The preview's view without a display: the photo layer, the background box that fades over the main window, the
// 0.25 s opening zoom out of the item's place and the closing shrink back into it. A widget paints `engine()`'s
// layers; the controller hears the end of each zoom. Coordinates: the main window's content, in points.
class FspPreView {
public:
    static constexpr double kZoomDuration = 0.25;
    static constexpr double kBackgroundFadeInDuration = 0.55;
    static constexpr double kBackgroundFadeOutDuration = 0.2;
    static constexpr double kSwipeDuration = 0.4;
    // How far beyond the view's edge a picture swiped out ends.
    static constexpr double kSwipeOvershoot = 100.0;

    struct Delegate {
        // The zoom of an opening (false) or a closing (true) has ended, finished or not.
        std::function<void(bool closed)> endedZoom;
        // The layers changed: paint again (and keep painting while `engine().isAnimating()`).
        std::function<void()> needsDisplay;
        // A swipe ended, finished or cut short by the next one; `item` is the item it brought in.
        std::function<void(bool finished, MySinglePic* item)> swipeEnded;
        // Whether the item is still the one the preview shows (a replacement parked during a swipe waits for it).
        std::function<bool(MySinglePic* item)> isSelected;
    };

    FspPreView(const FspClock& clock, Delegate delegate);
    ~FspPreView();
    FspPreView(const FspPreView&) = delete;
    FspPreView& operator=(const FspPreView&) = delete;

    void setNeedsDisplayHandler(std::function<void()> handler) { m_delegate.needsDisplay = std::move(handler); }
    void setNeedsDisplay() const { display(); }
    // The background box follows the size at once.
    void setViewSize(QSizeF size);
    [[nodiscard]] QSizeF viewSize() const { return m_viewSize; }

    // The opening: the picture starts at `start` and grows to `target` while the background fades in; with
    // `animated` false everything is set at once and the zoom ends now. A null picture ends the opening at once.
    // `contentsRect` is the part of the picture shown (a Live Photo's still may show enlarged inside its frame).
    void addPhotoLayer(const QImage& contents, const QRectF& start, const QRectF& target, bool animated,
                       const QRectF& contentsRect = QRectF(0.0, 0.0, 1.0, 1.0));
    // The shown picture fits another rectangle at once (the window changes size).
    void replacePhotoLayer(const QImage& contents, const QRectF& target);
    // Puts the item's picture on screen in a new photo layer: with `direction` 0 a plain exchange (parked while a
    // swipe runs, then applied when it ends if the item is still shown); 1 to 4 a 0.4 s swipe, the old picture
    // leaving to the left, right, top or bottom while the new one enters from the opposite edge.
    void showPhotoLayer(const QImage& contents, const QRectF& target, int64_t direction, MySinglePic* item);
    // A running swipe ends at once: both pictures stand where the swipe takes them (a parked exchange follows).
    void endSwipeAnims();
    // A better picture of the shown item (parked while the opening zoom runs).
    void useFullImage(const QImage& contents);
    void removePhotoLayer();
    // Takes the photo layer out while the grid shows inside the preview, and puts it back.
    void setPhotoLayerHidden(bool hidden);
    // The closing: the picture shrinks to `target` in 0.25 s while the background fades out in 0.2 s; the end of
    // the fade ends the closing.
    void clearLayerShrinkingToRect(const QRectF& target, bool animated);
    // Advances the animations (the end handlers run here).
    void tick();

    [[nodiscard]] const FspLayerEngine& engine() const { return m_engine; }
    // The engine the markers and the toolbar add their layers to.
    [[nodiscard]] FspLayerEngine& layerEngine() { return m_engine; }
    [[nodiscard]] const std::shared_ptr<FspLayer>& photoLayer() const { return m_photoLayer; }
    [[nodiscard]] const std::shared_ptr<FspLayer>& backgroundLayer() const { return m_background; }
    [[nodiscard]] const std::shared_ptr<FspLayer>& photoLayerInOutAnim() const { return m_photoLayerInOutAnim; }
    [[nodiscard]] bool isSwipeAnimRunning() const { return m_isSwipeAnimRunning; }
    [[nodiscard]] bool hasParkedReplacement() const { return m_swipeDelayData.has_value(); }
    [[nodiscard]] bool isZoomRunning() const { return m_isZoomRunning; }
    [[nodiscard]] bool isClosed() const { return m_isClosed; }
    // Something is painted: the preview is open, or an opening or closing runs.
    [[nodiscard]] bool isShowing() const { return m_background != nullptr; }

private:
    struct ParkedReplacement {
        QImage contents;
        QRectF target;
        MySinglePic* item = nullptr;
    };
    void plainExchange(const QImage& contents, const QRectF& target);
    void swipe(const QImage& contents, const QRectF& target, int64_t direction, MySinglePic* item);
    void swipeDidStop(bool finished, const std::shared_ptr<FspLayer>& layer, MySinglePic* item);
    void endedZoom();
    void ensureBackground();
    void display() const;

    FspLayerEngine m_engine;
    Delegate m_delegate;
    QSizeF m_viewSize;
    std::shared_ptr<FspLayer> m_photoLayer;
    std::shared_ptr<FspLayer> m_background;
    std::shared_ptr<FspLayer> m_photoLayerInOutAnim;
    std::optional<ParkedReplacement> m_swipeDelayData;
    std::optional<QImage> m_zoomRunningWait;
    bool m_isSwipeAnimRunning = false;
    bool m_isZoomRunning = false;
    bool m_isClosed = true;
};
