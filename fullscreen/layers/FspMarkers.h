#pragma once

#include "fullscreen/layers/FspLayers.h"

#include <QtCore/QRectF>
#include <QtCore/QSizeF>
#include <QtGui/QColor>
#include <QtGui/QImage>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// The small pictures over the full-screen preview's photo: the rating badge (keeper, rejected, or a blank badge
// flashed when a rating is cleared), the type icon (movie, Live Photo with its overlap marks, RAW+JPEG pair,
// location) and the status boxes; when they hide during playback and slideshows ("fspHideAllMarkersOnPlayback")
// and how they fade. They are layers of the preview's engine; time comes from its clock and from `after`.
// Coordinates: the preview's view in points, origin at the upper left corner.
class FspMarkers {
public:
    enum class Rating : uint8_t { Neutral, Keeper, Rejected };
    enum ForceRatingLayerType : int64_t { kForceNone = 0, kForceKeeper = 1, kForceNeutral = 2, kForceRejected = 3 };

    static constexpr double kMarkerMargin = 10.0;
    static constexpr double kFadeDuration = 1.0;
    static constexpr double kForcedFlashSeconds = 1.0;
    static constexpr double kStatusShownSeconds = 2.0;
    static constexpr double kTypeIconSide = 28.0;
    // Layers stand above the photo: badges, the type icon, the status boxes.
    static constexpr double kBadgeZ = 10060.0;
    static constexpr double kTypeIconZ = 10065.0;
    static constexpr double kStatusZ = 10070.0;
    static constexpr double kPlaceholderZ = 10055.0;
    static constexpr double kPlaceholderSide = 400.0;

    // What the hiding rules read of the preview.
    struct State {
        int64_t hideMode = 0;   // "fspHideAllMarkersOnPlayback": 0 only the type icon while playing, 1 all while
            // playing or in a slideshow, 2 all always
        bool isSlideShowActive = false;
        bool isMainMoviePlaying = false;
        bool isLivePhotoPlaying = false;
        bool isPicInfoLayerVisible = false;
    };

    // What the type icon shows of an item.
    struct TypeIconInputs {
        bool isMovie = false;
        bool hasDependent = false;
        bool dependentIsMovie = false;   // a Live Photo
        bool showsLocation = false;   // location icons on and the item located
        // The item's folder has tracks, but its location did not come from one of them.
        bool isLocatedApartFromItsTracks = false;
        bool usesRawPlusJpgAlternativeDisplay = false;
        bool visualizeOverlaps = false;
        bool hasOverlapPrev = false;
        bool hasOverlapNext = false;
        int64_t overlapStatePrev = 0;   // 1 the partner is not the neighbour in the shown order, 2 they drift apart
        int64_t overlapStateNext = 0;
    };
    struct Bar {
        QRectF rect;   // in the 28 × 28 mark, origin at the upper left corner
        QColor color;
        bool operator==(const Bar&) const = default;
    };
    // The container and its views, and the overlap marks (white bars and coloured alert bars).
    struct TypeIconLayout {
        bool shown = false;
        QString kindSymbol;   // "film", "livephoto.play", "rectangle.on.rectangle" or empty
        double kindPointSize = 20.0;
        double kindRotation = 0.0;
        bool showsLocation = false;
        bool showsTrackAlert = false;   // the location mark is the red track alert, not the pin
        QSizeF container;
        QRectF locationFrame;
        std::vector<QRectF> overlapBars;
        std::vector<Bar> alertBars;
    };
    [[nodiscard]] static TypeIconLayout typeIconLayout(const TypeIconInputs& in);

    // When a status box shown for `seconds` starts to fade and how long the fade lasts (never negative).
    struct StatusFade {
        double delay = 0.0;
        double duration = 0.0;
    };
    [[nodiscard]] static StatusFade statusFade(double seconds);

    // The type icon's frame for a photo frame: at the photo's lower left corner, or at its right edge when it would
    // come within 20 points of the badge.
    [[nodiscard]] static QRectF typeIconFrame(QSizeF icon, const QRectF& photo, const QRectF& badge);

    using After = std::function<void(double seconds, std::function<void()> work)>;
    FspMarkers(FspLayerEngine& engine, After after);
    ~FspMarkers();
    FspMarkers(const FspMarkers&) = delete;
    FspMarkers& operator=(const FspMarkers&) = delete;

    void setViewSize(QSizeF size);
    void setState(const State& state) { m_state = state; }
    [[nodiscard]] const State& state() const { return m_state; }

    // --- Rating badges.
    // The badge of the shown item's rating (the blank badge goes).
    void updateRatingImages(Rating rating);
    // After a rating command changed the shown item: the new badge, flashed when markers are hidden.
    void didRate(Rating rating);
    void updateLayerHiddenStates();
    void clearForceRatingLayer();
    [[nodiscard]] bool shouldMarkerBeHidden() const;
    [[nodiscard]] bool shouldShowNeutralLayer() const;

    // --- The type icon, placed at the photo's frame; hidden while `hideTypeIconLayer` (a swipe runs).
    void updateTypeImage(const TypeIconInputs& in, const QRectF& photoFrame);
    void setHideTypeIconLayer(bool hide) { m_hideTypeIconLayer = hide; }
    [[nodiscard]] bool hideTypeIconLayer() const { return m_hideTypeIconLayer; }

    // --- Status boxes: types 1 wrapped around, 2 random order, 3 chronological order, 4 play, 5 stop, 6 the
    // slideshow's duration as a number.
    void displayStatusOfType(int64_t type);
    void setSlideDuration(int64_t seconds) { m_slideDuration = seconds; }
    // A box around `content` for `seconds` (then it fades out).
    void displayStatus(const QImage& content, double seconds);
    // A text alone (bold, `fontSize` points), or beside the symbol of a status type.
    void displayStatusWithString(const QString& text, double seconds = kStatusShownSeconds, double fontSize = 20.0);
    void displayStatusWithImageAndString(int64_t type, const QString& text);
    void hideStatusLayerWithDuration(double seconds);
    // Both status boxes go at once.
    void removeStatusLayers();
    void setAddNextStatusLayer(bool add) { m_addNextStatusLayer = add; }

    // --- The information overlay: a status box that stays until it is hidden. A later status box takes its place
    // (or stacks under it); whenever the overlay's box leaves or starts to fade, `infoGone` runs.
    void showInfoLayer(const QImage& content);
    void hideInfoLayerWithDuration(double seconds);
    void setInfoGoneHandler(std::function<void()> handler) { m_infoGone = std::move(handler); }
    [[nodiscard]] std::shared_ptr<FspLayer> infoLayer() const { return m_info.lock(); }
    // While the overlay is up the markers hidden by the user's choice show; afterwards they hide again.
    void showHiddenMarkersForInfo();
    void rehideMarkersAfterInfo();
    // A flashed badge ends without fading (the overlay takes over).
    void dropForceRatingLayer();

    // --- Placeholders: the moved-file picture over the item's faded thumbnail, and the text of a movie that cannot
    // be played. The missing-file box waits while the toolbar is paused (the preview is still opening).
    [[nodiscard]] static QRectF fileMissingFrame(QSizeF view);
    [[nodiscard]] static QRectF movieNotPlayableFrame(QSizeF view);
    void showFileMissingLayer(bool dark, bool pauseToolbar);
    void showMovieNotPlayableLayer(const QString& text, bool dark);
    void hideFileMissingLayer();
    [[nodiscard]] const std::shared_ptr<FspLayer>& fileMissingLayer() const { return m_fileMissing; }
    [[nodiscard]] const std::shared_ptr<FspLayer>& fileUnplayableLayer() const { return m_fileUnplayable; }

    // --- Everything goes (the preview closes).
    void removeAll();

    [[nodiscard]] const std::shared_ptr<FspLayer>& keeperLayer() const { return m_keeper; }
    [[nodiscard]] const std::shared_ptr<FspLayer>& rejectedLayer() const { return m_rejected; }
    [[nodiscard]] const std::shared_ptr<FspLayer>& neutralLayer() const { return m_neutral; }
    [[nodiscard]] const std::shared_ptr<FspLayer>& typeIconLayer() const { return m_typeIcon; }
    [[nodiscard]] const std::shared_ptr<FspLayer>& statusLayer() const { return m_status; }
    [[nodiscard]] const std::shared_ptr<FspLayer>& statusLayer2() const { return m_status2; }
    [[nodiscard]] int64_t forceRatingLayerType() const { return m_forceRatingLayerType; }
    [[nodiscard]] bool isKeeperIconHidden() const { return m_isKeeperIconHidden; }
    [[nodiscard]] bool isRejectedIconHidden() const { return m_isRejectedIconHidden; }
    [[nodiscard]] bool isNeutralIconHidden() const { return m_isNeutralIconHidden; }
    [[nodiscard]] bool isTypeIconHidden() const { return m_isTypeIconHidden; }

private:
    enum class Which : uint8_t { Keeper, Rejected, Neutral };
    std::shared_ptr<FspLayer>& badge(Which which);
    bool& hiddenFlag(Which which);
    void showBadge(Which which);
    void hideBadge(Which which);
    void setMarkerHidden(const std::shared_ptr<FspLayer>& layer, bool& flag, bool hidden,
                         std::vector<std::shared_ptr<FspLayer>>& fadeOut,
                         std::vector<std::shared_ptr<FspLayer>>& fadeIn);
    void placeBadges();
    void placeStatusLayers();
    void statusDidStop(const std::weak_ptr<FspLayer>& layer);
    void addStatusLayer(const QImage& content);
    void fadeStatusLayer(const std::shared_ptr<FspLayer>& layer, double seconds);
    void infoLayerLeaves(const std::shared_ptr<FspLayer>& layer);

    FspLayerEngine& m_engine;
    After m_after;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    QSizeF m_viewSize;
    State m_state;
    std::shared_ptr<FspLayer> m_keeper;
    std::shared_ptr<FspLayer> m_rejected;
    std::shared_ptr<FspLayer> m_neutral;
    std::shared_ptr<FspLayer> m_typeIcon;
    std::shared_ptr<FspLayer> m_status;
    std::shared_ptr<FspLayer> m_status2;
    std::weak_ptr<FspLayer> m_info;
    std::function<void()> m_infoGone;
    std::shared_ptr<FspLayer> m_fileMissing;
    std::shared_ptr<FspLayer> m_fileUnplayable;
    int64_t m_slideDuration = 3;
    bool m_isKeeperIconHidden = false;
    bool m_isRejectedIconHidden = false;
    bool m_isNeutralIconHidden = false;
    bool m_isTypeIconHidden = false;
    bool m_hideTypeIconLayer = false;
    bool m_addNextStatusLayer = false;
    int64_t m_forceRatingLayerType = kForceNone;
    uint64_t m_forceTimerGeneration = 0;
    QRectF m_lastPhotoFrame;
};
