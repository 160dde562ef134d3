#pragma once

#include "tracks/TrackPreviews.h"

#include <QtCore/QPointer>
#include <QtWidgets/QFrame>

#include <functional>

class MapView;
class QLabel;
class QProgressBar;

// The small window beside a row of the tracks list with the map picture of its track: the picture, a busy bar while
// it is made, or the error text when it could not be. It takes no focus and closes when the pointer leaves the rows.
class TrackPreviewPopover : public QFrame {
    Q_OBJECT
public:
    static constexpr int kSide = TrackPreviews::kImageSide;

    explicit TrackPreviewPopover(QWidget* parent = nullptr);

    void showPicture(const QImage& image);
    void showBusy();
    void showError();
    // The popover's look is the appearance opposite the application's, as its picture is.
    void setDarkLook(bool dark);
    // Beside a row (its rectangle on the screen): at its right edge, vertically centred on it, kept on the screen.
    void showBeside(const QRect& globalRow);

    [[nodiscard]] bool isBusy() const;
    [[nodiscard]] bool showsError() const;
    [[nodiscard]] bool showsPicture() const;

private:
    QLabel* m_image = nullptr;
    QLabel* m_error = nullptr;
    QProgressBar* m_busy = nullptr;
};

// The map's picture service over the map view: none while the map has no view (every request then fails).
class MapViewSnapshotter : public MapSnapshotter {
public:
    explicit MapViewSnapshotter(std::function<MapView*()> view) : m_view(std::move(view)) {}
    void snapshot(const Options& options, std::function<void(std::optional<Snapshot>)> done) override;

private:
    std::function<MapView*()> m_view;
};
