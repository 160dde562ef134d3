#pragma once

#include <QtGui/QColor>

#include <cstdint>
#include <optional>
#include <vector>

class MediaFolder;
class MySinglePic;

// The colour rules every view draws folders with: a folder's colour and its light variant from the palette, the
// mono-colour mode, the complementary halo colour and the tint of the active timeline's background.
class TimelineColors {
public:
    // folderColors: the palette (one grey in the mono-colour mode); selectedFolder: the sidebar's selection.
    TimelineColors(std::vector<QColor> folderColors, bool monoFolderColors, MediaFolder* selectedFolder = nullptr);

    // Entry i of the palette; white 0.1 outside it.
    [[nodiscard]] QColor colorAtIndex(int64_t index) const;
    // The light form of entry i; past the palette the light form of white 0.1.
    [[nodiscard]] QColor lightColorAtIndex(int64_t index) const;
    // A colour darker than half brightness is lightened towards white by (1 - 2b) * 0.75.
    static QColor lightColorFromColor(const QColor& color);

    [[nodiscard]] QColor colorForFolder(MediaFolder* folder) const;
    [[nodiscard]] QColor lightColorForFolder(MediaFolder* folder) const;
    // Of the item's own folder (never a compound one).
    [[nodiscard]] QColor colorForPic(const MySinglePic& pic) const;
    [[nodiscard]] QColor lightColorForPic(const MySinglePic& pic) const;
    [[nodiscard]] QColor lightOrDarkColorForPic(const MySinglePic& pic, bool dark) const {
        return dark ? lightColorForPic(pic) : colorForPic(pic);
    }
    // The selected folder's colour; white 0.1 without one.
    [[nodiscard]] QColor colorForCurrentFolder() const;

    // The halo colour of a frame colour: its complement at the alpha; in the mono-colour mode the accent colour
    // darkened while the view has the focus, else a grey. None for an invalid colour.
    [[nodiscard]] std::optional<QColor> complementaryColorFor(const QColor& color, double alpha, bool dark,
                                                              bool activeHighlighting, const QColor& accent) const;
    // The active timeline's tint: the colour scaled so that its brightest channel is 1, at alpha 0.035. A black
    // colour has no brightest channel and tints neutral grey.
    static QColor backgroundTint(const QColor& folderColor);

    // The keyboard focus ring's colour from the accent colour: each sRGB channel c darkened to 0.35c² + 0.65c in light
    // appearance, lightened to 0.8(1 - (1 - c)²) + 0.2c in dark appearance; alpha 0.298039.
    static QColor customKeyboardFocusIndicatorColor(const QColor& accent, bool dark);

    // a blended towards b by the fraction (0: a, 1: b), alpha included.
    static QColor blended(const QColor& a, const QColor& b, double fraction);
    static QColor white(double level, double alpha = 1.0) { return QColor::fromRgbF(level, level, level, alpha); }

    [[nodiscard]] bool isMono() const { return m_mono; }
    [[nodiscard]] MediaFolder* selectedFolder() const { return m_selectedFolder; }

private:
    [[nodiscard]] bool isSelectedFolder(MediaFolder* folder) const;

    std::vector<QColor> m_colors;
    std::vector<QColor> m_lightColors;
    bool m_mono;
    MediaFolder* m_selectedFolder;
};
