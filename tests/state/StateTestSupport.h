#pragma once

#include "folders/FolderZoneMap.h"
#include "folders/MySingleFolder.h"
#include "media/item/MySinglePic.h"
#include "platform/ArchivedField.h"
#include "tests/folders/FolderTestDoubles.h"
#include "tests/support/TestSupport.h"

#include <QtCore/QDir>
#include <QtCore/QMap>
#include <QtCore/QStringList>
#include <QtCore/QVariantMap>

#include <memory>
#include <vector>

namespace state_testing {

// What a folder holds, as values to compare: every stored field of the record and of each item (items by name,
// with their group partners), the zone maps and the quick selection by name.
struct FolderView {
    QVariantMap record;
    QMap<QString, QVariantMap> items;
    QVariantMap zones;
    QStringList selection;
    bool operator==(const FolderView&) const = default;
};

inline QVariantMap fieldsOf(const MySinglePic& pic) {
    QVariantMap fields;
    for (const auto& field : MySinglePic::archivedFields()) {
        if (field.kind != platform::ArchivedKind::Custom && (!field.applies || field.applies(pic))) {
            fields.insert(QString::fromLatin1(field.key), field.get(pic));
        }
    }
    fields.insert(QStringLiteral("master"), pic.bundleMasterImage() ? pic.bundleMasterImage()->spName() : QString());
    fields.insert(QStringLiteral("dependent"),
                  pic.bundleDependentImage() ? pic.bundleDependentImage()->spName() : QString());
    fields.insert(QStringLiteral("isUnsaved"), pic.isUnsaved());
    return fields;
}

inline QStringList sortedNames(const std::vector<const MySinglePic*>& pics) {
    QStringList names;
    for (const MySinglePic* pic : pics) {
        names.append(pic->spName());
    }
    names.sort();
    return names;
}

inline FolderView viewOf(const MySingleFolder& folder) {
    FolderView view;
    for (const auto& field : MySingleFolder::archivedFields()) {
        if (field.kind != platform::ArchivedKind::Custom) {
            view.record.insert(QString::fromLatin1(field.key), field.get(folder));
        }
    }
    view.record.insert(QStringLiteral("sfFolderPath"), folder.sfFolderPath());
    for (const auto& list : {folder.sfPicDetails_fullArray(), folder.bundleDependentsRawAndJPG(),
                             folder.bundleDependentsLivePhotos()}) {
        for (const MySinglePic* pic : list) {
            view.items.insert(pic->spName(), fieldsOf(*pic));
        }
    }
    const ZoneProvider maps = folder.zoneMaps();
    for (const auto& [side, map] :
         {std::pair{"source", &maps.sourceTimeZones}, std::pair{"target", &maps.targetTimeZones}}) {
        if (!*map) {
            continue;
        }
        view.zones.insert(QStringLiteral("%1 _DEFAULT").arg(QLatin1StringView(side)), (*map)->defaultName());
        for (const QString& name : (*map)->zoneNames()) {
            view.zones.insert(QStringLiteral("%1 %2").arg(QLatin1StringView(side), name),
                              sortedNames((*map)->picsWithZoneName(name)));
        }
    }
    if (const auto selection = folder.quickSelection()) {
        for (const MySinglePic* pic : *selection) {
            view.selection.append(pic->spName());
        }
        view.selection.sort();
    }
    return view;
}

// A folder at the path with `count` stills a day apart, every fifth a RAW with its JPEG, an own shift, a zone map
// and a few keepers; the folder owns its items.
inline std::unique_ptr<MySingleFolder> makeFolder(const QString& path, int count, double shiftSeconds = 3600.0) {
    QDir().mkpath(path);
    auto folder = std::make_unique<MySingleFolder>(path, false);
    FolderZoneMap zones(QStringLiteral("Europe/Berlin"));
    for (int i = 0; i < count; ++i) {
        const bool raw = i % 5 == 4;
        const QString name = QStringLiteral("IMG_%1.%2").arg(i, 5, 10, QLatin1Char('0')).arg(raw ? "CR2" : "JPG");
        MySinglePic* pic = folder_testing::addItem(*folder, name,
                                                   testing_support::utcDate(2021, 1 + i % 12, 1 + i % 28, i % 24));
        if (raw) {
            folder_testing::addDependent(*folder, *pic, QStringLiteral("IMG_%1.JPG").arg(i, 5, 10, QLatin1Char('0')));
        }
        if (i % 7 == 0) {
            zones.addPic(*pic, QStringLiteral("Asia/Tokyo"));
        }
        pic->setIsKeeper(i % 11 == 0);
    }
    folder->setZoneMaps({zones, std::nullopt});
    folder->sfUpdatePicsFromAndTill();
    if (shiftSeconds != 0.0) {
        folder->setSfDateModificationsFromTimeInterval(shiftSeconds, false);
    }
    return folder;
}

inline std::vector<MySingleFolder*> pointers(const std::vector<std::unique_ptr<MySingleFolder>>& folders) {
    std::vector<MySingleFolder*> list;
    for (const auto& folder : folders) {
        list.push_back(folder.get());
    }
    return list;
}

} // namespace state_testing
