#pragma once

#include "folders/FolderZoneMap.h"
#include "tests/media/MediaTestDoubles.h"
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

using folder_testing::fieldsOf;
using folder_testing::FolderView;
using folder_testing::viewOf;

// A folder at the path with `count` stills a day apart, every fifth a RAW with its JPEG, an own shift, a zone map
// and a few keepers; the folder owns its items, which ask the hub.
inline std::unique_ptr<MySingleFolder> makeFolder(AppHub& hub, const QString& path, int count,
                                                  double shiftSeconds = 3600.0) {
    QDir().mkpath(path);
    auto folder = std::make_unique<MySingleFolder>(hub, path, false);
    FolderZoneMap zones(QStringLiteral("Europe/Berlin"));
    for (int i = 0; i < count; ++i) {
        const bool raw = i % 5 == 4;
        const QString name = QStringLiteral("IMG_%1.%2").arg(i, 5, 10, QLatin1Char('0')).arg(raw ? "CR2" : "JPG");
        MySinglePic* pic =
            folder_testing::addItem(*folder, name, testing_support::utcDate(2021, 1 + i % 12, 1 + i % 28, i % 24));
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

// The same folder for a hub that asks nothing.
inline std::unique_ptr<MySingleFolder> makeFolder(const QString& path, int count, double shiftSeconds = 3600.0) {
    return makeFolder(media_testing::neutralHub(), path, count, shiftSeconds);
}

inline std::vector<MySingleFolder*> pointers(const std::vector<std::unique_ptr<MySingleFolder>>& folders) {
    std::vector<MySingleFolder*> list;
    for (const auto& folder : folders) {
        list.push_back(folder.get());
    }
    return list;
}

}   // namespace state_testing
