#include "fullscreen/layers/FspMarkers.h"

#include "fullscreen/layers/FspMarkerImages.h"

#include <algorithm>
#include <cmath>

namespace {

const QColor kFspSystemRed(255, 59, 48);
const QColor kFspSystemOrange(255, 149, 0);

}   // namespace

FspMarkers::FspMarkers(FspLayerEngine& engine, After after) : m_engine(engine), m_after(std::move(after)) {}

FspMarkers::~FspMarkers() { *m_alive = false; }

void FspMarkers::setViewSize(QSizeF size) {
    m_viewSize = size;
    placeBadges();
    placeStatusLayers();
    if (m_fileMissing) {
        m_fileMissing->setFrame(fileMissingFrame(m_viewSize));
    }
    if (m_fileUnplayable) {
        m_fileUnplayable->setFrame(movieNotPlayableFrame(m_viewSize));
    }
}

// --- Rules without layers.

FspMarkers::StatusFade FspMarkers::statusFade(double seconds) {
    StatusFade fade;
    fade.delay = seconds > 2.0 ? (seconds - 2.0) + 0.7 : 0.7;
    // A box shown for less than the delay disappears at the delay's end.
    fade.duration = std::max(0.0, seconds - fade.delay);
    return fade;
}

QRectF FspMarkers::typeIconFrame(QSizeF icon, const QRectF& photo, const QRectF& badge) {
    QRectF frame(QPointF(photo.x(), photo.bottom() - icon.height()), icon);
    if (!badge.isEmpty()) {
        // The badge enlarged by 20 points towards the photo's inside (up and to the right).
        const QRectF near(badge.x(), badge.y() - 20.0, badge.width() + 20.0, badge.height() + 20.0);
        if (frame.intersects(near)) {
            frame.moveLeft(photo.x() + photo.width() - frame.width());
        }
    }
    return frame;
}

FspMarkers::TypeIconLayout FspMarkers::typeIconLayout(const TypeIconInputs& in) {
    TypeIconLayout layout;
    const bool kind = in.isMovie || in.hasDependent;
    if (!kind && !in.showsLocation) {
        return layout;
    }
    layout.shown = true;
    layout.showsLocation = in.showsLocation;
    layout.showsTrackAlert = in.showsLocation && in.isLocatedApartFromItsTracks;
    const bool livePhoto = !in.isMovie && in.hasDependent && in.dependentIsMovie;
    if (in.isMovie) {
        layout.kindSymbol = QStringLiteral("film");
    } else if (livePhoto) {
        layout.kindSymbol = QStringLiteral("livephoto.play");
    } else if (in.hasDependent) {
        layout.kindSymbol = QStringLiteral("rectangle.on.rectangle");
        layout.kindRotation = in.usesRawPlusJpgAlternativeDisplay ? 0.0 : 180.0;
    }
    const double side = kTypeIconSide;
    if (livePhoto && in.visualizeOverlaps && (in.hasOverlapPrev || in.hasOverlapNext)) {
        layout.kindPointSize = 17.0;
        const bool both = in.hasOverlapPrev && in.hasOverlapNext;
        const QRectF bottom(0, side - 2, side, 2);
        const double half = std::floor(side / 2.0);
        const QRectF rightEdge(side - 2, side - half, 2, half);
        const QRectF leftEdge(0, side - half, 2, half);
        layout.overlapBars.push_back(bottom);
        if (!both) {
            layout.overlapBars.push_back(in.hasOverlapPrev ? rightEdge : leftEdge);
        }
        const auto alertColor = [](int64_t state) { return state == 2 ? kFspSystemRed : kFspSystemOrange; };
        const auto marks = [](int64_t state) { return state == 1 || state == 2; };
        if (both) {
            const double left = std::floor(side / 2.0);
            if (marks(in.overlapStatePrev)) {
                layout.alertBars.push_back({QRectF(0, side - 2, left, 2), alertColor(in.overlapStatePrev)});
            }
            if (marks(in.overlapStateNext)) {
                layout.alertBars.push_back({QRectF(left, side - 2, side - left, 2), alertColor(in.overlapStateNext)});
            }
        } else if (in.hasOverlapPrev && marks(in.overlapStatePrev)) {
            layout.alertBars.push_back({bottom, alertColor(in.overlapStatePrev)});
            layout.alertBars.push_back({rightEdge, alertColor(in.overlapStatePrev)});
        } else if (in.hasOverlapNext && marks(in.overlapStateNext)) {
            layout.alertBars.push_back({bottom, alertColor(in.overlapStateNext)});
            layout.alertBars.push_back({leftEdge, alertColor(in.overlapStateNext)});
        }
    }
    if (kind && in.showsLocation) {
        layout.container = QSizeF(2 * side, side);
        layout.locationFrame = QRectF(31, 3, 22, 22);
    } else {
        layout.container = QSizeF(side, side);
        layout.locationFrame = QRectF(3, 3, 22, 22);
    }
    return layout;
}

// --- Rating badges.

std::shared_ptr<FspLayer>& FspMarkers::badge(Which which) {
    switch (which) {
    case Which::Keeper:
        return m_keeper;
    case Which::Rejected:
        return m_rejected;
    case Which::Neutral:
        break;
    }
    return m_neutral;
}

bool& FspMarkers::hiddenFlag(Which which) {
    switch (which) {
    case Which::Keeper:
        return m_isKeeperIconHidden;
    case Which::Rejected:
        return m_isRejectedIconHidden;
    case Which::Neutral:
        break;
    }
    return m_isNeutralIconHidden;
}

bool FspMarkers::shouldMarkerBeHidden() const {
    return m_state.hideMode == 2 || (m_state.hideMode == 1 && m_state.isSlideShowActive);
}

bool FspMarkers::shouldShowNeutralLayer() const { return shouldMarkerBeHidden() && !m_state.isPicInfoLayerVisible; }

void FspMarkers::showBadge(Which which) {
    std::shared_ptr<FspLayer>& layer = badge(which);
    if (layer) {
        return;
    }
    const Rating rating = which == Which::Keeper ? Rating::Keeper : Rating::Rejected;
    layer = m_engine.addLayer(QStringLiteral("badge"), kBadgeZ);
    layer->contents = FspMarkerImages::badge(rating, which == Which::Neutral);
    layer->bounds = layer->contents.deviceIndependentSize();
    const bool hides = which == Which::Neutral || (!m_state.isPicInfoLayerVisible && shouldMarkerBeHidden());
    if (hides) {
        layer->opacity = 0.0;
        hiddenFlag(which) = true;
    }
    placeBadges();
}

void FspMarkers::hideBadge(Which which) {
    std::shared_ptr<FspLayer>& layer = badge(which);
    if (layer) {
        m_engine.removeLayer(layer);
        layer.reset();
    }
}

void FspMarkers::placeBadges() {
    for (const std::shared_ptr<FspLayer>& layer : {m_keeper, m_rejected, m_neutral}) {
        if (layer) {
            layer->setFrame(QRectF(QPointF(kMarkerMargin, m_viewSize.height() - kMarkerMargin - layer->bounds.height()),
                                   layer->bounds));
        }
    }
}

void FspMarkers::updateRatingImages(Rating rating) {
    rating == Rating::Keeper ? showBadge(Which::Keeper) : hideBadge(Which::Keeper);
    rating == Rating::Rejected ? showBadge(Which::Rejected) : hideBadge(Which::Rejected);
    hideBadge(Which::Neutral);
}

void FspMarkers::didRate(Rating rating) {
    switch (rating) {
    case Rating::Keeper:
    case Rating::Rejected: {
        const Which which = rating == Rating::Keeper ? Which::Keeper : Which::Rejected;
        hideBadge(rating == Rating::Keeper ? Which::Rejected : Which::Keeper);
        hideBadge(Which::Neutral);
        showBadge(which);
        if (badge(which)->opacity == 0.0) {
            m_forceRatingLayerType = rating == Rating::Keeper ? kForceKeeper : kForceRejected;
            updateLayerHiddenStates();
        }
        break;
    }
    case Rating::Neutral:
        hideBadge(Which::Rejected);
        hideBadge(Which::Keeper);
        if (shouldShowNeutralLayer()) {
            showBadge(Which::Neutral);
            m_forceRatingLayerType = kForceNeutral;
            updateLayerHiddenStates();
        }
        break;
    }
}

void FspMarkers::setMarkerHidden(const std::shared_ptr<FspLayer>& layer, bool& flag, bool hidden,
                                 std::vector<std::shared_ptr<FspLayer>>& fadeOut,
                                 std::vector<std::shared_ptr<FspLayer>>& fadeIn) {
    if (flag == hidden) {
        return;
    }
    flag = hidden;
    if (layer && m_engine.contains(layer)) {
        (hidden ? fadeOut : fadeIn).push_back(layer);
    } else if (layer) {
        m_engine.removeAllAnimations(*layer);
        layer->opacity = hidden ? 0.0 : 1.0;
    }
}

void FspMarkers::updateLayerHiddenStates() {
    std::vector<std::shared_ptr<FspLayer>> fadeOut;
    std::vector<std::shared_ptr<FspLayer>> fadeIn;
    const bool playing = m_state.isMainMoviePlaying || m_state.isLivePhotoPlaying;
    const auto set = [&](Which which, bool hidden) {
        setMarkerHidden(badge(which), hiddenFlag(which), hidden, fadeOut, fadeIn);
    };
    if (m_state.hideMode == 0) {
        setMarkerHidden(m_typeIcon, m_isTypeIconHidden, playing, fadeOut, fadeIn);
        set(Which::Keeper, false);
        set(Which::Neutral, true);
        set(Which::Rejected, false);
    } else if (m_state.hideMode == 1 && !playing && !m_state.isSlideShowActive) {
        setMarkerHidden(m_typeIcon, m_isTypeIconHidden, false, fadeOut, fadeIn);
        set(Which::Keeper, false);
        set(Which::Rejected, false);
    } else {
        setMarkerHidden(m_typeIcon, m_isTypeIconHidden, true, fadeOut, fadeIn);
        set(Which::Keeper, m_forceRatingLayerType != kForceKeeper);
        set(Which::Neutral, m_forceRatingLayerType != kForceNeutral);
        set(Which::Rejected, m_forceRatingLayerType != kForceRejected);
    }
    if (fadeOut.empty() && fadeIn.empty()) {
        return;
    }
    double duration = kFadeDuration;
    if (m_forceRatingLayerType != kForceNone) {
        // A forced badge appears at once and fades again a second later.
        duration = 0.0;
        const uint64_t generation = ++m_forceTimerGeneration;
        m_after(kForcedFlashSeconds, [this, alive = std::weak_ptr<bool>(m_alive), generation] {
            if (const auto flag = alive.lock(); flag && *flag && generation == m_forceTimerGeneration) {
                clearForceRatingLayer();
            }
        });
    }
    const auto fade = [&](const std::vector<std::shared_ptr<FspLayer>>& layers, double to, const QString& key) {
        for (const std::shared_ptr<FspLayer>& layer : layers) {
            const double from = m_engine.presentationOpacity(*layer);
            layer->opacity = to;
            if (duration > 0.0) {
                m_engine.addAnimation(
                    *layer, key,
                    {QStringLiteral("opacity"), from, to, duration, FspTiming::EaseIn, QStringLiteral("status"), {}});
            } else {
                m_engine.removeAllAnimations(*layer);
            }
        }
    };
    fade(fadeOut, 0.0, QStringLiteral("animateOpacity"));
    fade(fadeIn, 1.0, QStringLiteral("animateOpacity2"));
}

void FspMarkers::clearForceRatingLayer() {
    m_forceRatingLayerType = kForceNone;
    updateLayerHiddenStates();
}

// --- The type icon.

void FspMarkers::updateTypeImage(const TypeIconInputs& in, const QRectF& photoFrame) {
    m_lastPhotoFrame = photoFrame;
    const TypeIconLayout layout = typeIconLayout(in);
    if (!layout.shown || m_hideTypeIconLayer) {
        if (m_typeIcon && m_engine.contains(m_typeIcon)) {
            m_engine.removeLayer(m_typeIcon);
        }
        return;
    }
    if (!m_typeIcon || !m_engine.contains(m_typeIcon)) {
        const double opacity = m_typeIcon ? m_typeIcon->opacity : 1.0;
        m_typeIcon = m_engine.addLayer(QStringLiteral("typeIcon"), kTypeIconZ);
        m_typeIcon->opacity = opacity;
        const bool playing = m_state.isMainMoviePlaying || m_state.isLivePhotoPlaying;
        if (m_state.hideMode == 2 || (m_state.hideMode == 1 && m_state.isSlideShowActive) ||
            (m_state.hideMode == 0 && playing)) {
            m_typeIcon->opacity = 0.0;
            m_isTypeIconHidden = true;
        }
    }
    m_typeIcon->contents = FspMarkerImages::typeIcon(layout);
    const QRectF badgeFrame = m_keeper ? m_keeper->frame() : m_rejected ? m_rejected->frame() : QRectF();
    m_typeIcon->setFrame(typeIconFrame(layout.container, photoFrame, badgeFrame));
}

// --- Status boxes.

void FspMarkers::displayStatusOfType(int64_t type) {
    const QImage content = type == 6 ? FspMarkerImages::duration(m_slideDuration) : FspMarkerImages::status(type);
    displayStatus(content, kStatusShownSeconds);
}

void FspMarkers::displayStatusWithString(const QString& text, double seconds, double fontSize) {
    displayStatus(FspMarkerImages::text(text, fontSize), seconds);
}

void FspMarkers::displayStatusWithImageAndString(int64_t type, const QString& text) {
    displayStatus(FspMarkerImages::symbolAndText(type, text), kStatusShownSeconds);
}

void FspMarkers::displayStatus(const QImage& content, double seconds) {
    addStatusLayer(content);
    hideStatusLayerWithDuration(seconds);
}

void FspMarkers::addStatusLayer(const QImage& content) {
    // Boxes already off the screen neither stack nor take a slot.
    for (std::shared_ptr<FspLayer>* slot : {&m_status, &m_status2}) {
        if (*slot && !m_engine.contains(*slot)) {
            slot->reset();
        }
    }
    if (!m_status && m_status2) {
        m_status = std::exchange(m_status2, nullptr);
    }
    const bool stacking = m_addNextStatusLayer && m_status && !m_status2;
    if (!stacking) {
        for (const std::shared_ptr<FspLayer>& layer : {m_status, m_status2}) {
            if (layer) {
                infoLayerLeaves(layer);
                m_engine.removeLayer(layer);
            }
        }
    }
    std::shared_ptr<FspLayer> layer = m_engine.addLayer(QStringLiteral("status"), kStatusZ);
    layer->contents = content;
    layer->bounds = content.deviceIndependentSize();
    (m_status ? m_status2 : m_status) = layer;
    placeStatusLayers();
}

void FspMarkers::showInfoLayer(const QImage& content) {
    const std::shared_ptr<FspLayer> previous = m_info.lock();
    m_info.reset();
    if (previous && m_addNextStatusLayer) {
        // A refreshed overlay replaces its own box, never stacks under it.
        for (std::shared_ptr<FspLayer>* slot : {&m_status, &m_status2}) {
            if (*slot == previous) {
                m_engine.removeLayer(previous);
                slot->reset();
            }
        }
    }
    addStatusLayer(content);
    m_info = m_status2 ? m_status2 : m_status;
}

void FspMarkers::hideInfoLayerWithDuration(double seconds) {
    const std::shared_ptr<FspLayer> layer = m_info.lock();
    m_info.reset();
    m_state.isPicInfoLayerVisible = false;
    if (layer && m_engine.contains(layer)) {
        fadeStatusLayer(layer, seconds);
    }
}

void FspMarkers::infoLayerLeaves(const std::shared_ptr<FspLayer>& layer) {
    if (!layer || layer != m_info.lock()) {
        return;
    }
    m_info.reset();
    m_state.isPicInfoLayerVisible = false;
    if (m_infoGone) {
        m_infoGone();
    }
}

void FspMarkers::placeStatusLayers() {
    double y = kMarkerMargin;
    for (const std::shared_ptr<FspLayer>& layer : {m_status, m_status2}) {
        if (layer && m_engine.contains(layer)) {
            layer->setFrame(QRectF(QPointF(kMarkerMargin, y), layer->bounds));
            y += layer->bounds.height() + kMarkerMargin;
        }
    }
}

void FspMarkers::hideStatusLayerWithDuration(double seconds) {
    m_state.isPicInfoLayerVisible = false;
    const std::shared_ptr<FspLayer> layer = m_status2 ? m_status2 : m_status;
    if (!layer) {
        return;
    }
    infoLayerLeaves(layer);
    fadeStatusLayer(layer, seconds);
}

void FspMarkers::fadeStatusLayer(const std::shared_ptr<FspLayer>& layer, double seconds) {
    const StatusFade fade = statusFade(seconds);
    FspAnimation animation{QStringLiteral("opacity"),
                           1.0,
                           0.0,
                           fade.duration,
                           FspTiming::EaseIn,
                           QStringLiteral("status"),
                           [this, weak = std::weak_ptr<FspLayer>(layer)](bool finished) {
                               if (finished) {
                                   statusDidStop(weak);
                               }
                           }};
    animation.delay = fade.delay;
    layer->opacity = 0.0;
    m_engine.addAnimation(*layer, QStringLiteral("animateOpacity"), std::move(animation));
}

void FspMarkers::showHiddenMarkersForInfo() {
    const std::pair<const std::shared_ptr<FspLayer>&, bool> markers[] = {
        {m_typeIcon, m_isTypeIconHidden}, {m_keeper, m_isKeeperIconHidden}, {m_rejected, m_isRejectedIconHidden}};
    for (const auto& [layer, hidden] : markers) {
        if (hidden && layer && m_engine.contains(layer)) {
            m_engine.removeAllAnimations(*layer);
            layer->opacity = 1.0;
        }
    }
}

void FspMarkers::rehideMarkersAfterInfo() {
    // Also a badge added while the overlay was up (it came in shown) hides now.
    m_isTypeIconHidden = m_isKeeperIconHidden = m_isRejectedIconHidden = false;
    updateLayerHiddenStates();
}

void FspMarkers::dropForceRatingLayer() {
    ++m_forceTimerGeneration;
    m_forceRatingLayerType = kForceNone;
}

void FspMarkers::removeStatusLayers() {
    for (std::shared_ptr<FspLayer>* slot : {&m_status, &m_status2}) {
        if (*slot) {
            infoLayerLeaves(*slot);
            m_engine.removeLayer(*slot);
            slot->reset();
        }
    }
}

void FspMarkers::statusDidStop(const std::weak_ptr<FspLayer>& weak) {
    const std::shared_ptr<FspLayer> layer = weak.lock();
    if (!layer) {
        return;
    }
    for (std::shared_ptr<FspLayer>* slot : {&m_status, &m_status2}) {
        if (*slot == layer) {
            m_engine.removeLayer(layer);
            slot->reset();
        }
    }
}

// --- Placeholders.

QRectF FspMarkers::fileMissingFrame(QSizeF view) {
    return {std::round((view.width() - kPlaceholderSide) / 2.0), std::round((view.height() - kPlaceholderSide) / 2.0),
            kPlaceholderSide, kPlaceholderSide};
}

QRectF FspMarkers::movieNotPlayableFrame(QSizeF view) {
    // 140 points under the centred square.
    QRectF frame = fileMissingFrame(view);
    frame.moveTop(frame.top() + 140.0);
    return frame;
}

void FspMarkers::showFileMissingLayer(bool dark, bool pauseToolbar) {
    if (!m_fileMissing || !m_engine.contains(m_fileMissing)) {
        if (pauseToolbar) {
            return;
        }
        m_fileMissing = m_engine.addLayer(QStringLiteral("fileMissing"), kPlaceholderZ);
    }
    m_fileMissing->contents = FspMarkerImages::fileMissing(dark);
    m_fileMissing->setFrame(fileMissingFrame(m_viewSize));
}

void FspMarkers::showMovieNotPlayableLayer(const QString& text, bool dark) {
    if (!m_fileUnplayable || !m_engine.contains(m_fileUnplayable)) {
        m_fileUnplayable = m_engine.addLayer(QStringLiteral("fileUnplayable"), kPlaceholderZ);
    }
    m_fileUnplayable->contents = FspMarkerImages::movieNotPlayable(text, dark);
    m_fileUnplayable->setFrame(movieNotPlayableFrame(m_viewSize));
}

void FspMarkers::hideFileMissingLayer() {
    for (std::shared_ptr<FspLayer>* slot : {&m_fileMissing, &m_fileUnplayable}) {
        if (*slot) {
            m_engine.removeLayer(*slot);
            slot->reset();
        }
    }
}

void FspMarkers::removeAll() {
    ++m_forceTimerGeneration;
    m_forceRatingLayerType = kForceNone;
    m_info.reset();
    m_state.isPicInfoLayerVisible = false;
    for (std::shared_ptr<FspLayer>* slot :
         {&m_keeper, &m_rejected, &m_neutral, &m_status, &m_status2, &m_fileMissing, &m_fileUnplayable}) {
        if (*slot) {
            m_engine.removeLayer(*slot);
            slot->reset();
        }
    }
    if (m_typeIcon) {
        m_engine.removeLayer(m_typeIcon);
    }
    m_isKeeperIconHidden = m_isRejectedIconHidden = m_isNeutralIconHidden = m_isTypeIconHidden = false;
}
