#include "saving/RenameSheetLayout.h"

#include "platform/UserDefaults.h"

#include <QtCore/QRegularExpression>

#include <algorithm>
#include <cmath>

namespace RenameSheetLayout {

Frame newFrameForSize(const Frame& current, QSize size) {
    Frame frame;
    frame.width = size.width();
    frame.height = size.height();
    frame.x = std::round(current.x + current.width / 2.0 - size.width() / 2.0);
    frame.y = current.y + std::round((current.height - size.height()) / 2.0);
    return frame;
}

QRect newGeometryForSize(const QRect& current, QSize size) {
    // Measured from a bottom edge at 0: the bottom is at -(top + height).
    const Frame flipped{double(current.x()), -double(current.y() + current.height()), double(current.width()),
                        double(current.height())};
    const Frame moved = newFrameForSize(flipped, size);
    const int top = static_cast<int>(-(moved.y + moved.height));
    return QRect(static_cast<int>(moved.x), top, size.width(), size.height());
}

int extraHeight(bool hasCounter, bool hasAddOn, bool hasNamePart, bool keepControlVisible) {
    int extra = 0;
    extra += hasCounter ? 0 : kRowHeight;
    extra += hasAddOn ? 0 : kRowHeight;
    extra += hasNamePart ? 0 : kRowHeight;
    extra -= keepControlVisible ? kKeepControlHeight : 0;
    return extra;
}

QPoint displayOptionsButtonOrigin(const QRect& section, QSize button) {
    return {section.x() + section.width() - button.width() - 4, section.y() + section.height() - 5 - button.height()};
}

QString stringFromSize(QSize size) { return QStringLiteral("{%1, %2}").arg(size.width()).arg(size.height()); }

std::optional<QSize> sizeFromString(const QString& text) {
    static const QRegularExpression number(QStringLiteral("-?\\d+(?:\\.\\d+)?"));
    auto it = number.globalMatch(text);
    double values[2];
    for (double& value : values) {
        if (!it.hasNext()) {
            return std::nullopt;
        }
        value = it.next().captured().toDouble();
    }
    return QSize(static_cast<int>(values[0]), static_cast<int>(values[1]));
}

QSize standardSize(const platform::UserDefaults& defaults, bool fullScreen, QSize minContentSize, QSize defaultSize) {
    std::optional<QSize> stored;
    if (fullScreen) {
        stored = sizeFromString(defaults.stringForKey(QStringLiteral("renameSheetSizeFS")));
    }
    if (!stored) {
        stored = sizeFromString(defaults.stringForKey(QStringLiteral("renameSheetSizeStd")));
    }
    if (!stored) {
        return defaultSize;
    }
    return stored->expandedTo(minContentSize);
}

void storeSize(platform::UserDefaults& defaults, bool fullScreen, QSize size) {
    defaults.setValue(fullScreen ? QStringLiteral("renameSheetSizeFS") : QStringLiteral("renameSheetSizeStd"),
                      stringFromSize(size));
}

ListAndAlert listAndAlert(int contentHeight, bool hasAlert, int alertHeight, bool restrictCounterVisible) {
    ListAndAlert result;
    if (!hasAlert) {
        result.listHeight = contentHeight - 50 - (restrictCounterVisible ? 18 : 0);
        result.alertOffset = 10;
    } else {
        result.listHeight = contentHeight - alertHeight - 40;
        result.alertOffset = 15;
    }
    result.listHeight = std::max(result.listHeight, 0);
    return result;
}

}   // namespace RenameSheetLayout
