#include "tools/StateInspector.h"

#include "tools/MediaInspector.h"
#include "tools/RegisteredSettingsHub.h"

#include "folders/MySingleFolder.h"
#include "media/AppHub.h"
#include "media/item/ItemQueries.h"
#include "state/StateLocations.h"
#include "state/StateRestorer.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>

namespace {

// The folders file of whatever the path names.
QString foldersFileOf(const QString& path) {
    const QFileInfo info(path);
    if (!info.isDir()) {
        return path;
    }
    const QString inPackage = StateLocations::packageMembers(path).folders;
    if (QFileInfo::exists(inPackage)) {
        return inPackage;
    }
    return StateLocations::quitTimeMembers(path).folders;
}

QVariantMap itemLine(int64_t number, const MySinglePic& pic) {
    QVariantMap line{{QStringLiteral("folder"), QVariant::fromValue<qint64>(number)},
                     {QStringLiteral("path"), mediaItem::spPath(pic)},
                     {QStringLiteral("name"), mediaItem::spName(pic)},
                     {QStringLiteral("item"), MediaInspector::itemReport(pic)}};
    if (const MySinglePic* dependent = mediaItem::bundleDependentImage(pic)) {
        line.insert(QStringLiteral("dependent"), mediaItem::spName(*dependent));
    }
    if (const MySinglePic* master = mediaItem::bundleMasterImage(pic)) {
        line.insert(QStringLiteral("master"), mediaItem::spName(*master));
    }
    return line;
}

}   // namespace

std::vector<QVariantMap> StateInspector::inspect(const QString& path) {
    RegisteredSettingsHub settings;
    const auto restored = StateRestorer::restoreFolders(settings, foldersFileOf(path));
    if (!restored) {
        return {{{QStringLiteral("path"), path}, {QStringLiteral("error"), restored.error()}}};
    }
    std::vector<QVariantMap> lines;
    int64_t number = 0;
    for (const auto& folder : restored->folders) {
        const std::vector<MySinglePic*> pics = folder->sfPicDetails_fullArray();
        lines.push_back({{QStringLiteral("folder"), QVariant::fromValue<qint64>(number)},
                         {QStringLiteral("name"), folder->sfFolder()},
                         {QStringLiteral("path"),
                          folder->isDisconnected() ? folder->sfLastKnownFolderPath() : folder->sfFolderPath()},
                         {QStringLiteral("disconnected"), folder->isDisconnected()},
                         {QStringLiteral("items"), QVariant::fromValue<qint64>(int64_t(pics.size()))},
                         {QStringLiteral("shift"), folder->sfDateModificationsTimeInterval()}});
        for (const MySinglePic* pic : pics) {
            lines.push_back(itemLine(number, *pic));
            if (const MySinglePic* dependent = mediaItem::bundleDependentImage(*pic)) {
                lines.push_back(itemLine(number, *dependent));
            }
        }
        ++number;
    }
    for (const QString& failed : restored->failedFolders) {
        lines.push_back({{QStringLiteral("folder"), failed.section(QLatin1Char(':'), 0, 0)},
                         {QStringLiteral("error"), failed.section(QLatin1Char(':'), 1).trimmed()}});
    }
    for (const QString& problem : restored->problems) {
        lines.push_back({{QStringLiteral("problem"), problem}});
    }
    return lines;
}
