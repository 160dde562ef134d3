#pragma once

#include "fullscreen/FspInfoText.h"

#include <QtCore/QSizeF>
#include <QtGui/QImage>

// The information overlay's picture: a translucent rounded box with the counter line on top and the item's
// information below it (the header, the description, the dates with their changed part set apart). The text lays out
// within two thirds of the preview's width and its height; the preview shows the picture as its status box.
class FspInfoView {
public:
    // `view`: the preview's size in points; the picture is drawn for a display of `devicePixelRatio`.
    [[nodiscard]] static QImage render(const FspInfoText::Overlay& overlay, const QString& counterLine, QSizeF view,
                                       double devicePixelRatio);
    // The size in points of the box for that text in a preview of that size.
    [[nodiscard]] static QSizeF boxSize(const FspInfoText::Overlay& overlay, const QString& counterLine, QSizeF view);
};
