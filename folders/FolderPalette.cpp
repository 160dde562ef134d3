#include "folders/FolderPalette.h"

#include "platform/ArchivedPropertyTree.h"
#include "platform/RegisteredDefaults.h"
#include "platform/UserDefaults.h"

#include <QtCore/QVariantList>
#include <QtCore/QVariantMap>

#include <cmath>

namespace {

const QString kChannels[] = {QStringLiteral("red"), QStringLiteral("green"), QStringLiteral("blue"),
                             QStringLiteral("alpha")};

std::optional<QColor> colorFromMap(const QVariant& entry) {
    if (entry.typeId() != QMetaType::QVariantMap) {
        return std::nullopt;
    }
    const QVariantMap map = entry.toMap();
    float channels[4] = {0, 0, 0, 1};
    for (int i = 0; i < 4; ++i) {
        if (!map.contains(kChannels[i])) {
            if (i == 3) {
                continue;   // opaque without alpha
            }
            return std::nullopt;
        }
        bool ok = false;
        const double value = map.value(kChannels[i]).toDouble(&ok);
        if (!ok || !std::isfinite(value)) {
            return std::nullopt;
        }
        channels[i] = static_cast<float>(std::clamp(value, 0.0, 1.0));
    }
    return QColor::fromRgbF(channels[0], channels[1], channels[2], channels[3]);
}

}   // namespace

std::optional<std::vector<QColor>> FolderPalette::colorsFromValue(const QVariant& value) {
    if (!value.isValid()) {
        return std::nullopt;
    }
    const std::optional<QVariant> tree = platform::ArchivedPropertyTree::valueFromArchive(value.toByteArray());
    if (!tree || tree->typeId() != QMetaType::QVariantList) {
        return std::nullopt;
    }
    std::vector<QColor> colors;
    for (const QVariant& entry : tree->toList()) {
        const std::optional<QColor> color = colorFromMap(entry);
        if (!color) {
            return std::nullopt;
        }
        colors.push_back(*color);
    }
    return colors;
}

QVariant FolderPalette::valueForColors(const std::vector<QColor>& colors) {
    QVariantList list;
    for (const QColor& color : colors) {
        list.append(QVariantMap{{kChannels[0], color.redF()},
                                {kChannels[1], color.greenF()},
                                {kChannels[2], color.blueF()},
                                {kChannels[3], color.alphaF()}});
    }
    const auto data = platform::ArchivedPropertyTree::archivedData(list);
    return data ? QVariant(*data) : QVariant();
}

int64_t FolderPalette::maxColorIndex(const platform::UserDefaults& defaults) {
    const auto colors = colorsFromValue(defaults.value(kFolderColorsKey));
    return colors ? static_cast<int64_t>(colors->size()) - 1 : -1;
}

std::vector<QColor> FolderPalette::folderColors(platform::UserDefaults& defaults) {
    if (defaults.boolForKey(kUseMonoFolderColorsKey)) {
        return {QColor::fromRgbF(0.5f, 0.5f, 0.5f)};
    }
    if (auto colors = colorsFromValue(defaults.value(kFolderColorsKey))) {
        return *colors;
    }
    defaults.removeValue(kFolderColorsKey);
    const QVariant registered = platform::RegisteredDefaults::registeredValue("folderColors_7");
    return colorsFromValue(registered).value_or(std::vector<QColor>{});
}
