#include "map/pins/MapPinCoverage.h"

#include <algorithm>

namespace mappins {

void PinCoverage::reset(QSize deviceSize) {
    m_size = deviceSize.expandedTo(QSize(0, 0));
    m_words = (m_size.width() + 63) / 64;
    m_covered.assign(static_cast<size_t>(m_words) * static_cast<size_t>(m_size.height()), 0);
    // The columns past the view's right edge count as covered: nothing drawn there shows.
    if (const int spare = m_words * 64 - m_size.width(); spare > 0) {
        const uint64_t past = ~uint64_t{0} << (64 - spare);
        for (int y = 0; y < m_size.height(); ++y) {
            m_covered[static_cast<size_t>(y) * m_words + m_words - 1] = past;
        }
    }
}

const PinCoverage::Masks& PinCoverage::masksFor(const QImage& image) {
    const auto found = m_masks.find(image.cacheKey());
    if (found != m_masks.end()) {
        return found->second;
    }
    const QImage pixels = image.format() == QImage::Format_ARGB32_Premultiplied
                              ? image
                              : image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    Masks masks;
    masks.width = pixels.width();
    masks.height = pixels.height();
    masks.words = (masks.width + 63) / 64;
    const size_t cells = static_cast<size_t>(masks.words) * static_cast<size_t>(masks.height);
    masks.painted.assign(cells, 0);
    masks.opaque.assign(cells, 0);
    for (int y = 0; y < masks.height; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
        for (int x = 0; x < masks.width; ++x) {
            const int alpha = qAlpha(line[x]);
            const size_t word = static_cast<size_t>(y) * masks.words + x / 64;
            const uint64_t bit = uint64_t{1} << (x % 64);
            if (alpha > 0) {
                masks.painted[word] |= bit;
            }
            if (alpha == 255) {
                masks.opaque[word] |= bit;
            }
        }
    }
    return m_masks.emplace(image.cacheKey(), std::move(masks)).first->second;
}

bool PinCoverage::offer(const QImage& image, QPoint at) {
    const Masks& masks = masksFor(image);
    const int left = std::max(0, at.x());
    const int right = std::min(m_size.width(), at.x() + masks.width);   // past the last column
    const int top = std::max(0, at.y());
    const int bottom = std::min(m_size.height(), at.y() + masks.height);
    if (left >= right || top >= bottom) {
        return false;
    }
    const int firstWord = left / 64;
    const int lastWord = (right - 1) / 64;
    // Bit j of the view's word w holds image column (w * 64 - at.x + j): the image's words q and q + 1 moved right
    // by r bits, r the same for every word of the pin.
    const int start = firstWord * 64 - at.x();
    const int firstQ = start >= 0 ? start / 64 : -((-start + 63) / 64);
    const int r = start - firstQ * 64;
    const int words = masks.words;
    const auto shifted = [words, r](const uint64_t* row, int q) {
        const uint64_t lo = q >= 0 && q < words ? row[q] : 0;
        const uint64_t hi = q + 1 >= 0 && q + 1 < words ? row[q + 1] : 0;
        return r == 0 ? lo : (lo >> r) | (hi << (64 - r));
    };
    bool shows = false;
    // One pass: where nothing shows, the opaque pixels (a part of the painted ones) are covered already.
    for (int y = top; y < bottom; ++y) {
        const size_t imageRow = static_cast<size_t>(y - at.y()) * words;
        const uint64_t* painted = masks.painted.data() + imageRow;
        const uint64_t* opaque = masks.opaque.data() + imageRow;
        uint64_t* covered = m_covered.data() + static_cast<size_t>(y) * m_words;
        for (int w = firstWord, q = firstQ; w <= lastWord; ++w, ++q) {
            shows = shows || (shifted(painted, q) & ~covered[w]) != 0;
            covered[w] |= shifted(opaque, q);
        }
    }
    return shows;
}

}   // namespace mappins
