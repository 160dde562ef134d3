#include "sidebar/FolderTooltips.h"

#include "platform/Localized.h"

#include <QtCore/QLocale>
#include <QtCore/QStringList>

namespace sidebar {

QString nameTooltip(const FolderTooltipFacts& facts) {
    QStringList parts;
    if (facts.affectedByZoneCorrection)
        parts << platform::localized(QStringLiteral("formatType_correction_tzc_description"));
    if (facts.movieHeaderCorrection)
        parts << platform::localized(QStringLiteral("formatType_correction_mov_description"));
    if (facts.affectedByLivePhotoSort)
        parts << platform::localized(QStringLiteral("formatType_correction_LPSort_description"));
    return parts.join(QStringLiteral(", "));
}

QString dateTooltip(const FolderTooltipFacts& facts) {
    if (facts.pics < 1)
        return {};
    if (facts.pics == 1)
        return QStringLiteral("1 %1\n%2").arg(facts.mediaWord, facts.first);
    const QString count = QLocale().toString(static_cast<qlonglong>(facts.pics));
    if (facts.exifIgnored)
        return QStringLiteral("%1 %2\n%3  -  %4").arg(count, facts.mediaWord, facts.first, facts.last);
    return QStringLiteral("%1 %2\n%3  %4\n%5  %6")
        .arg(count, facts.mediaWord, platform::localized(QStringLiteral("folderDates_toolTip_from")), facts.first,
             platform::localized(QStringLiteral("folderDates_toolTip_till")), facts.last);
}

QString folderSelectionTooltip(const FolderTooltipFacts& facts) {
    if (facts.pics == 0)
        return platform::localized(QStringLiteral("folderStatus_noMedia_vqs"));
    const QString name = nameTooltip(facts);
    const QString dates = dateTooltip(facts);
    if (name.isEmpty())
        return dates;
    return dates + QLatin1Char('\n') + name;
}

}   // namespace sidebar
