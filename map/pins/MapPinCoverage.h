#pragma once

#include <QtCore/QPoint>
#include <QtCore/QSize>
#include <QtGui/QImage>

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace mappins {

// Which of many overlapping images placed on whole device pixels can be seen at all. Images are offered from the
// topmost down; an image shows when one of its painted pixels (alpha above zero) inside the view is not yet under
// a fully opaque pixel of an image offered before it. Its opaque pixels then hide what comes below. An image that
// does not show can be left out of the drawing without changing a single pixel of it.
//
// The view is a bitmap of covered pixels; each image's painted and opaque pixels are bit rows made once per image
// (by its cache key), so a test costs a few word operations per row.
class PinCoverage {
public:
    // A view of this many device pixels, nothing covered.
    void reset(QSize deviceSize);
    // Whether the image at this device pixel (its top-left corner) shows; if it does, its opaque pixels now cover
    // the view. The image is taken at its pixel size, whatever its device pixel ratio.
    bool offer(const QImage& image, QPoint at);

private:
    struct Masks {
        int width = 0;
        int height = 0;
        int words = 0;   // 64-bit words per row
        std::vector<uint64_t> painted;
        std::vector<uint64_t> opaque;
    };
    const Masks& masksFor(const QImage& image);

    QSize m_size;
    int m_words = 0;
    std::vector<uint64_t> m_covered;
    std::unordered_map<qint64, Masks> m_masks;
};

}   // namespace mappins
