#include "state/StateTrayListing.h"

#include "platform/FileTimes.h"
#include "platform/LocalizedStandardCompare.h"
#include "platform/RegularFile.h"
#include "codecs/PropertyList.h"
#include "state/StateLocations.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <algorithm>

namespace {

const QString kLocalizedSuffix = QStringLiteral(".localized");

std::optional<platform::Date> dateValue(const QVariant& value) {
    if (value.metaType() == QMetaType::fromType<platform::Date>()) {
        return value.value<platform::Date>();
    }
    return std::nullopt;
}

std::optional<QVariantMap> readPreviewData(const QString& packagePath) {
    // A regular file only, never waited for: a FIFO in its place would hold the listing (and the search) for good.
    const auto bytes =
        platform::readRegularFile(StateLocations::packageMembers(packagePath).trayPreviewData, PropertyList::kMaxBytes);
    if (!bytes) {
        return std::nullopt;
    }
    const auto root = PropertyList::fromXmlData(*bytes);
    if (!root || root->metaType() != QMetaType::fromType<QVariantMap>()) {
        return std::nullopt;
    }
    return root->toMap();
}

void setDates(StateTrayListing::Row& row) {
    if (const auto times = platform::FileTimes::atPath(row.statePath)) {
        row.creation = times->creation;
        row.modification = times->modification;
    }
}

// Three-way comparisons of the sort keys; a missing date comes before every date.
int compareDates(const platform::OptionalDate& a, const platform::OptionalDate& b) {
    if (!a || !b) {
        return int(bool(a)) - int(bool(b));
    }
    return a->secondsSince1970() < b->secondsSince1970() ? -1 : (b->secondsSince1970() < a->secondsSince1970() ? 1 : 0);
}

enum class Key { Name, DisplayName, Creation, Modification, From, To, Path };

int compareKey(Key key, const StateTrayListing::Row& a, const StateTrayListing::Row& b) {
    switch (key) {
    case Key::Name:
        return platform::localizedStandardCompare(a.sortName, b.sortName);
    case Key::DisplayName:
        return platform::localizedStandardCompare(a.displayName, b.displayName);
    case Key::Creation:
        return compareDates(a.creation, b.creation);
    case Key::Modification:
        return compareDates(a.modification, b.modification);
    case Key::From:
        return compareDates(a.from, b.from);
    case Key::To:
        return compareDates(a.to, b.to);
    case Key::Path:
        return platform::localizedStandardCompare(a.statePath, b.statePath);
    }
    return 0;
}

std::vector<Key> sortKeys(StateTrayListing::SortKind kind, int type) {
    std::vector<Key> keys;
    if (kind == StateTrayListing::SortKind::Folders) {
        switch (type) {
        case 1:
            keys = {Key::DisplayName};
            break;
        case 2:
            keys = {Key::Creation};
            break;
        case 3:
            keys = {Key::Modification};
            break;
        default:
            keys = {Key::Modification, Key::Name};
            break;
        }
        return keys;
    }
    switch (type) {
    case 1:
        keys = {Key::Name, Key::Creation};
        break;
    case 2:
        keys = {Key::From, Key::Name};
        break;
    case 3:
        keys = {Key::To, Key::Name};
        break;
    case 4:
        keys = {Key::Creation, Key::Name};
        break;
    default:
        keys = {Key::Modification, Key::Name};
        break;
    }
    if (kind == StateTrayListing::SortKind::Search) {
        keys.push_back(Key::Path);
    }
    return keys;
}

std::optional<int> integerOf(const QVariantMap& map, const QString& key) {
    const QVariant value = map.value(key);
    bool ok = false;
    const qlonglong number = value.toLongLong(&ok);
    return value.isValid() && ok ? std::optional<int>(int(number)) : std::nullopt;
}

}   // namespace

QString StateTrayListing::relativePath(const QString& subfolderPath) {
    if (subfolderPath.isEmpty() || subfolderPath == QStringLiteral("/")) {
        return {};
    }
    return subfolderPath.startsWith(u'/') ? subfolderPath.mid(1) : subfolderPath;
}

QString StateTrayListing::shownFolder(const QString& trayRoot, const QString& subfolderPath, QString* storedPath) {
    const QString root = QDir::cleanPath(trayRoot);
    QStringList components = relativePath(subfolderPath).split(u'/', Qt::SkipEmptyParts);
    const bool unsafe = std::any_of(components.begin(), components.end(), [](const QString& c) {
        return c == QStringLiteral("..") || c == QStringLiteral(".");
    });
    if (unsafe) {
        components.clear();
    }
    while (!components.isEmpty()) {
        const QString candidate = root + u'/' + components.join(u'/');
        const QFileInfo info(candidate);
        // The folder must stay inside the root also when a component is a symbolic link.
        if (info.isDir() && StateLocations::pathInsideTrayRoot(candidate, root)) {
            if (storedPath) {
                *storedPath = u'/' + components.join(u'/');
            }
            return candidate;
        }
        components.removeLast();
    }
    if (storedPath) {
        *storedPath = QStringLiteral("/");
    }
    return root;
}

QString StateTrayListing::displayName(const QString& path) {
    const QString clean = QDir::cleanPath(path);
    QString name = clean.mid(clean.lastIndexOf(u'/') + 1);
    if (name.endsWith(kLocalizedSuffix) && name.size() > kLocalizedSuffix.size()) {
        name.chop(kLocalizedSuffix.size());
    }
    return name;
}

bool StateTrayListing::isStatePackage(const QString& path) {
    const QFileInfo info(path);
    return !info.isSymLink() && info.isDir() && info.suffix() == StateLocations::kPackageExtension;
}

StateTrayListing::Row StateTrayListing::stateRow(const QString& packagePath,
                                                 const std::optional<QVariantMap>& previewData) {
    Row row;
    row.type = Row::Type::State;
    row.statePath = packagePath;
    setDates(row);
    row.previewData = previewData ? previewData : readPreviewData(packagePath);
    if (row.previewData) {
        const QVariantMap& data = *row.previewData;
        const QString alt = data.value(QStringLiteral("altFolderName")).toString();
        row.sortName = !alt.isEmpty() ? alt : data.value(QStringLiteral("activeFolderName")).toString();
        row.additionalInfos = data.value(QStringLiteral("additionalInfos")).toString();
        row.folderCount = data.value(QStringLiteral("folderCount")).toLongLong();
        const auto from = dateValue(data.value(QStringLiteral("fromDate")));
        const auto to = dateValue(data.value(QStringLiteral("toDate")));
        if (from && to) {
            row.from = *from;
            row.to = *to;
        }
    } else {
        row.displayName = QFileInfo(packagePath).completeBaseName();
        row.sortName = row.displayName;
    }
    return row;
}

StateTrayListing::Listing StateTrayListing::list(const QString& folder, const QString& trayRoot, SortOrder stateOrder,
                                                 SortOrder folderOrder) {
    Listing listing;
    listing.folder = folder;
    const QDir dir(folder);
    if (const auto times = platform::FileTimes::atPath(folder)) {
        listing.folderModification = times->modification;
    }
    QStringList names = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    platform::sortInLocalizedStandardOrder(names);
    for (const QString& name : names) {
        if (name.startsWith(u'.')) {
            if (name != QStringLiteral(".DS_Store") && name != QStringLiteral(".localized")) {
                listing.hasOtherContent = true;
            }
            continue;
        }
        listing.hasOtherContent = true;
        const QString path = dir.filePath(name);
        const QFileInfo info(path);
        if (info.isSymLink() || !info.isDir()) {
            continue;
        }
        if (isStatePackage(path)) {
            listing.states.push_back(stateRow(path));
        } else {
            Row row;
            row.type = Row::Type::Subfolder;
            row.statePath = path;
            row.displayName = displayName(path);
            setDates(row);
            listing.subfolders.push_back(std::move(row));
        }
    }
    Row own;
    own.type = Row::Type::Superfolder;
    const bool atRoot = QDir::cleanPath(folder) == QDir::cleanPath(trayRoot);
    own.displayName = atRoot ? QString() : displayName(folder);
    listing.subfolders.insert(listing.subfolders.begin(), std::move(own));

    if (listing.states.empty() && !listing.hasOtherContent && !atRoot &&
        QDir::cleanPath(folder) == QDir(trayRoot).filePath(StateLocations::kStatesToVerifyName)) {
        // Only the file browser's leftovers: the folder of rescued states has served its purpose.
        QDir leftover(folder);
        for (const QString& name : {QStringLiteral(".DS_Store"), QStringLiteral(".localized")}) {
            QFile::remove(leftover.filePath(name));
        }
        if (QDir().rmdir(folder)) {
            listing.removedEmptyStatesToVerify = true;
            listing.subfolders.resize(1);
            return listing;
        }
    }
    sort(listing.states, SortKind::States, stateOrder);
    sort(listing.subfolders, SortKind::Folders, folderOrder);
    return listing;
}

StateTrayListing::FolderSortSettings StateTrayListing::folderSortSettings(const QString& folder,
                                                                          const FolderSortSettings& fallback) {
    const auto bytes = platform::readRegularFile(QDir(folder).filePath(kFolderSettingsName), PropertyList::kMaxBytes);
    if (!bytes) {
        return fallback;
    }
    const auto root = PropertyList::fromXmlData(*bytes);
    if (!root || root->metaType() != QMetaType::fromType<QVariantMap>()) {
        return fallback;
    }
    const QVariantMap map = root->toMap();
    const auto stateType = integerOf(map, QStringLiteral("stateTraySortType"));
    const auto stateDirection = integerOf(map, QStringLiteral("stateTraySortDirection"));
    if (!stateType || !stateDirection) {
        return fallback;
    }
    FolderSortSettings settings = fallback;
    settings.fromFolderFile = true;
    settings.states = {*stateType, *stateDirection};
    const auto folderType = integerOf(map, QStringLiteral("subfolderTraySortType"));
    const auto folderDirection = integerOf(map, QStringLiteral("subfolderTraySortDirection"));
    if (folderType) {
        settings.folders = {*folderType, folderDirection.value_or(0)};
    }
    return settings;
}

void StateTrayListing::sort(std::vector<Row>& rows, SortKind kind, SortOrder order) {
    const bool keepFirst = kind == SortKind::Folders;
    if (rows.size() < (keepFirst ? 3u : 2u)) {
        return;
    }
    const std::vector<Key> keys = sortKeys(kind, order.type);
    const bool descending = order.direction == 1;
    std::stable_sort(rows.begin() + (keepFirst ? 1 : 0), rows.end(), [&](const Row& a, const Row& b) {
        for (Key key : keys) {
            const int c = compareKey(key, a, b);
            if (c != 0) {
                return descending ? c > 0 : c < 0;
            }
        }
        return false;
    });
}
