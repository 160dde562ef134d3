#pragma once

#include "filters/QuickSelections.h"

#include "media/item/MySinglePic.h"
#include "platform/UserDefaults.h"
#include "tests/folders/FolderTestDoubles.h"
#include "tests/timeline/TimelineTestSupport.h"

#include <QtCore/QVariantMap>

#include <algorithm>
#include <vector>

namespace filters_testing {

// A folder of items with the values the quick selections read, and the quick selections over them.
struct QuickSelectionsFixture {
    QuickSelectionsFixture() {
        folder = &folders.add(QStringLiteral("F"), 1, true);
        hooks.filterSetChanged = [this] { ++sourceRebuilds; };
        hooks.startAllFilteredCountdown = [this] { ++countdowns; };
        hooks.displayName = [](const QString& key) { return key; };
    }

    // An item dated `seconds` after 2023-11-14 22:13:20 UTC with a camera, a lens and EXIF values.
    MySinglePic* item(const QString& camera = QString(), const QString& lens = QString(), QVariantMap exif = {},
                      int64_t seconds = 0) {
        const auto n = static_cast<int>(items.size());
        MySinglePic* pic = folder_testing::addItem(*folder, QStringLiteral("N%1.JPG").arg(n),
                                                   platform::Date::fromSecondsSince1970(1'700'000'000 + seconds));
        pic->setFileFormatType(FileFormat::kJpeg);
        if (!camera.isNull()) {
            pic->setPivMakeModel(camera);
        }
        if (!lens.isNull()) {
            exif.insert(QStringLiteral("LensModel"), lens);
        }
        pic->setExifDict(exif);
        items.push_back(pic);
        return pic;
    }

    QuickSelections& qs() {
        if (!selections) {
            selections = std::make_unique<QuickSelections>(defaults, hooks);
        }
        return *selections;
    }
    void registerAll() { qs().addFixedValuesFor(items); }

    [[nodiscard]] std::vector<QString> topKeys() {
        std::vector<QString> keys;
        for (const FiltersItemPtr& row : qs().theData()) {
            keys.push_back(row->key);
        }
        return keys;
    }
    [[nodiscard]] std::vector<QString> childKeys(const QString& key) {
        std::vector<QString> keys;
        const MyFiltersItem* row = qs().itemForKey(key);
        if (row && row->children) {
            for (const FiltersItemPtr& child : *row->children) {
                keys.push_back(child->key);
            }
        }
        return keys;
    }
    // Selects the rows of these keys as a click with Ctrl would propose them.
    void userSelectKeys(const std::vector<QString>& keys) {
        std::vector<int> rows;
        for (const QString& key : keys) {
            rows.push_back(qs().rowForKey(key));
        }
        qs().userSelect(rows);
    }
    [[nodiscard]] std::vector<QString> selectedKeys() {
        std::vector<QString> keys;
        for (int row : qs().selectedRows()) {
            keys.push_back(qs().rows()[static_cast<size_t>(row)].item->key);
        }
        return keys;
    }

    folder_testing::RecordingHub appHub;
    timeline_testing::Folders folders{appHub};
    MySingleFolder* folder = nullptr;
    std::vector<MySinglePic*> items;
    platform::UserDefaults defaults;
    QuickSelections::Hooks hooks;
    std::unique_ptr<QuickSelections> selections;
    int sourceRebuilds = 0;
    int countdowns = 0;
};

inline PicSet setOf(std::initializer_list<MySinglePic*> pics) { return PicSet(pics); }

}   // namespace filters_testing
