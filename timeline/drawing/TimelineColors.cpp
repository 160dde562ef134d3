#include "timeline/drawing/TimelineColors.h"

#include "media/MediaFolder.h"
#include "media/item/ItemQueries.h"

#include <algorithm>
#include <cmath>

namespace {

const QColor kOutsidePalette = TimelineColors::white(0.1);

double brightness(const QColor& c) { return 0.299 * c.redF() + 0.587 * c.greenF() + 0.114 * c.blueF(); }

}   // namespace

TimelineColors::TimelineColors(std::vector<QColor> folderColors, bool monoFolderColors, MediaFolder* selectedFolder)
    : m_colors(std::move(folderColors)), m_mono(monoFolderColors), m_selectedFolder(selectedFolder) {
    m_lightColors.reserve(m_colors.size() + 1);
    for (const QColor& color : m_colors) {
        m_lightColors.push_back(lightColorFromColor(color));
    }
    m_lightColors.push_back(lightColorFromColor(kOutsidePalette));
}

QColor TimelineColors::colorAtIndex(int64_t index) const {
    return index >= 0 && static_cast<uint64_t>(index) < m_colors.size() ? m_colors[static_cast<size_t>(index)]
                                                                        : kOutsidePalette;
}

QColor TimelineColors::lightColorAtIndex(int64_t index) const {
    return index >= 0 && static_cast<uint64_t>(index) < m_lightColors.size() ? m_lightColors[static_cast<size_t>(index)]
                                                                             : m_lightColors.back();
}

QColor TimelineColors::lightColorFromColor(const QColor& color) {
    if (!color.isValid()) {
        return color;
    }
    const QColor rgb = color.toRgb();
    const double b = brightness(rgb);
    if (b >= 0.5) {
        return rgb;
    }
    return blended(rgb, QColor::fromRgbF(1.0, 1.0, 1.0, rgb.alphaF()), (1.0 - 2.0 * b) * 0.75);
}

bool TimelineColors::isSelectedFolder(MediaFolder* folder) const {
    if (!m_selectedFolder || !folder) {
        return false;
    }
    const std::vector<MediaFolder*> members = m_selectedFolder->folders();
    return std::find(members.begin(), members.end(), folder) != members.end() || folder == m_selectedFolder;
}

QColor TimelineColors::colorForFolder(MediaFolder* folder) const {
    if (m_mono) {
        return isSelectedFolder(folder) ? QColor::fromRgbF(2.0 / 3.0, 2.0 / 3.0, 2.0 / 3.0) : white(0.8);
    }
    return colorAtIndex(folder ? folder->cacheableColorIndex() : -1);
}

QColor TimelineColors::lightColorForFolder(MediaFolder* folder) const {
    if (m_mono) {
        return isSelectedFolder(folder) ? white(0.5) : QColor::fromRgbF(1.0 / 3.0, 1.0 / 3.0, 1.0 / 3.0);
    }
    return lightColorAtIndex(folder ? folder->cacheableColorIndex() : -1);
}

QColor TimelineColors::colorForPic(const MySinglePic& pic) const {
    return colorForFolder(mediaItem::spSingleRealFolder(pic));
}

QColor TimelineColors::lightColorForPic(const MySinglePic& pic) const {
    return lightColorForFolder(mediaItem::spSingleRealFolder(pic));
}

QColor TimelineColors::colorForCurrentFolder() const {
    return m_selectedFolder ? colorForFolder(m_selectedFolder) : kOutsidePalette;
}

std::optional<QColor> TimelineColors::complementaryColorFor(const QColor& color, double alpha, bool dark,
                                                            bool activeHighlighting, const QColor& accent) const {
    if (m_mono) {
        if (activeHighlighting) {
            return dark ? blended(accent, Qt::black, 0.35)
                        : blended(accent, QColor::fromRgbF(1.0 / 3.0, 1.0 / 3.0, 1.0 / 3.0), 0.2);
        }
        return dark ? QColor::fromRgbF(1.0 / 3.0, 1.0 / 3.0, 1.0 / 3.0) : white(0.5);
    }
    if (!color.isValid()) {
        return std::nullopt;
    }
    const QColor rgb = color.toRgb();
    return QColor::fromRgbF(1.0 - rgb.redF(), 1.0 - rgb.greenF(), 1.0 - rgb.blueF(), alpha);
}

QColor TimelineColors::backgroundTint(const QColor& folderColor) {
    constexpr double kTintAlpha = 0.035;
    const QColor rgb = folderColor.isValid() ? folderColor.toRgb() : QColor(Qt::black);
    const double top = std::max({rgb.redF(), rgb.greenF(), rgb.blueF()});
    if (!(top > 0.0) || !std::isfinite(top)) {
        return white(0.5, kTintAlpha);
    }
    return QColor::fromRgbF(rgb.redF() / top, rgb.greenF() / top, rgb.blueF() / top, kTintAlpha);
}

QColor TimelineColors::blended(const QColor& a, const QColor& b, double fraction) {
    const QColor x = a.toRgb();
    const QColor y = b.toRgb();
    const double f = std::clamp(fraction, 0.0, 1.0);
    const auto mix = [f](double p, double q) { return p + (q - p) * f; };
    return QColor::fromRgbF(mix(x.redF(), y.redF()), mix(x.greenF(), y.greenF()), mix(x.blueF(), y.blueF()),
                            mix(x.alphaF(), y.alphaF()));
}

QColor TimelineColors::customKeyboardFocusIndicatorColor(const QColor& accent, bool dark) {
    const QColor rgb = accent.toRgb();
    const auto channel = [dark](double c) {
        return dark ? 0.8 * (1.0 - (1.0 - c) * (1.0 - c)) + 0.2 * c : 0.35 * c * c + 0.65 * c;
    };
    return QColor::fromRgbF(channel(rgb.redF()), channel(rgb.greenF()), channel(rgb.blueF()), 0.298039);
}
