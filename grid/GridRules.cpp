#include "grid/GridRules.h"

#include "grid/GridGeometry.h"
#include "timeline/view/StripGeometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace GridRules {

namespace {

double heldTo(double value, double minimum, double maximum) {
    return std::isfinite(value) ? std::clamp(value, minimum, maximum) : minimum;
}

QString withFamily(const QString& key, bool fullScreenSettings) {
    return fullScreenSettings ? key : key + QStringLiteral("_STD");
}

}   // namespace

int64_t previewBarMode(int64_t storedPosition) { return storedPosition != 0 ? 1 : 0; }

QString infoSizeKey(bool previewsVisible, int64_t previewBarMode, bool fullScreenSettings) {
    const bool side = previewsVisible && previewBarMode != 0;
    return withFamily(side ? QStringLiteral("usePopoverAltSizePREV") : QStringLiteral("usePopoverAltSizeVQS"),
                      fullScreenSettings);
}

QString labelsKey(int64_t type) {
    return type == kFullScreenGrid ? QStringLiteral("displayFspVqsLabels") : QStringLiteral("displayVqsLabels");
}

QString previewsHeightKey(bool fullScreenSettings) {
    return withFamily(QStringLiteral("vqsSelectionPreviewsHeight"), fullScreenSettings);
}

QString thumbSizeKey(int64_t type, bool fullScreenSettings) {
    return withFamily(type == kFullScreenGrid ? QStringLiteral("vqsThumbSizeTargetValueFSP")
                                              : QStringLiteral("vqsThumbSizeTargetValueSelection"),
                      fullScreenSettings);
}

bool isOnLargerScreen(QSizeF screenSize) {
    return screenSize.width() >= kLargerScreenWidth && screenSize.height() >= kLargerScreenHeight;
}

double currentPreviewsBarHeightOnlyIfRelevant(int64_t type, int64_t previewBarMode, bool previewsVisible,
                                              double height) {
    return type == kSelectionGrid && previewBarMode == 0 && previewsVisible ? std::max(0.0, height) : 0.0;
}

bool isSidePrevsBarVisible(int64_t type, int64_t previewBarMode, bool previewsVisible) {
    return type == kSelectionGrid && previewBarMode != 0 && previewsVisible;
}

bool useVQSPrevsTransparency(bool transparencySetting, int64_t previewBarMode) {
    return transparencySetting || previewBarMode != 0;
}

PreviewsBarPlace previewsBarPlace(int64_t type, int64_t previewBarMode, bool previewsVisible, double storedHeight,
                                  double storedWidth) {
    if (type != kSelectionGrid || !previewsVisible) {
        return {};
    }
    if (previewBarMode == 0) {
        return {PreviewsBarPlace::Kind::Bottom,
                heldTo(std::max(storedHeight, kPrevsMinHeight), kPrevsMinHeight, std::numeric_limits<double>::max())};
    }
    return {PreviewsBarPlace::Kind::Side, std::isfinite(storedWidth) ? std::max(0.0, storedWidth) : 0.0};
}

SliderSetup grabbedSizeSlider(double storedThumbSize) {
    return {GridGeometry::kMinThumbSize, GridGeometry::kMaxThumbSize,
            heldTo(storedThumbSize, GridGeometry::kMinThumbSize, GridGeometry::kMaxThumbSize)};
}

SliderSetup freedSizeSlider(double currentTarget, double storedTimelineHeight) {
    const double minimum = StripGeometry::kMinHeight;
    const double maximum = StripGeometry::kMaxHeight;
    const double value = currentTarget > 0.0 ? currentTarget : storedTimelineHeight;
    return {minimum, maximum, heldTo(value, minimum, maximum)};
}

int64_t shownDropType(int64_t timelineDropType) {
    if (timelineDropType == 1 || timelineDropType == 4) {
        return 5;
    }
    return timelineDropType;
}

}   // namespace GridRules
