#pragma once

#include <QtGui/QColor>
#include <QtGui/QImage>

#include <array>

// The small media-type images of the previews bar's tiles: a movie, a still paired with a still, a still paired with
// a movie (a Live Photo), and the track-link mark, plain and in its red alert form. Each is built once in three representations
// (scales 1, 2 and 4); the template ones are white shapes that the painter tints.
struct PreviewsMediaIcon {
    QSizeF pointSize;
    bool isTemplate = true;
    std::array<QImage, 3> representations;   // scales 1, 2, 4; each image's device pixel ratio is its scale

    // The representation for a device pixel ratio: the nearest scale at or above it (the largest above 4).
    [[nodiscard]] const QImage& forScale(double scale) const;
    // The representation tinted with a colour where a template image has alpha; an image that is not a template as
    // it is.
    [[nodiscard]] QImage tinted(double scale, const QColor& color) const;
};

struct PreviewsMediaIcons {
    enum Type { Movie = 1, PairedStill = 2, LivePhoto = 3, TrackAlert = 4, TrackLink = 5 };
    PreviewsMediaIcon movieIcon;
    PreviewsMediaIcon bundleIcon1;
    PreviewsMediaIcon bundleIcon2;
    PreviewsMediaIcon trackIconAlert;
    PreviewsMediaIcon trackIcon;

    [[nodiscard]] static PreviewsMediaIcons build();
    // One representation: `type` at a scale and point size.
    [[nodiscard]] static QImage iconRepOfType(int type, double scale, QSizeF size);
};
