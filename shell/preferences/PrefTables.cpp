#include "shell/preferences/PrefTables.h"

#include "folders/FolderPalette.h"
#include "folders/FolderReference.h"
#include "folders/import/ImportBookkeeping.h"
#include "platform/ArchivedPropertyTree.h"
#include "platform/Localized.h"
#include "platform/LocalizedStandardCompare.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "shell/preferences/PrefHub.h"
#include "state/StateLocations.h"
#include "platform/NotificationNames.h"

#include <QtCore/QFileInfo>

#include <algorithm>

using platform::localized;

namespace {

const QString kAdvancedBookmarks = QStringLiteral("advancedBookmarks_7");

int rowAfterRemoval(int removed, size_t remaining) {
    if (remaining == 0) {
        return -1;
    }
    return std::min(removed, static_cast<int>(remaining) - 1);
}

}   // namespace

// --- Folder colours.

PrefColorList::PrefColorList(platform::UserDefaults& defaults, PrefHub& hub) : m_defaults(defaults), m_hub(hub) {
    reload();
}

void PrefColorList::reload() { m_colors = FolderPalette::folderColors(m_defaults); }

bool PrefColorList::isEditable() const { return !m_defaults.boolForKey(FolderPalette::kUseMonoFolderColorsKey); }

QString PrefColorList::title(int row, Column column) const {
    if (column == Column::Color) {
        return {};
    }
    const QString light = localized(QStringLiteral("prefColorTextAll_light"));
    const QString dark = localized(QStringLiteral("prefColorTextAll_dark"));
    const bool isDark = m_hub.isDarkMode();
    const bool current = column == Column::Title;
    if (!current && m_defaults.boolForKey(QStringLiteral("alwaysUseDarkMode"))) {
        return {};
    }
    // The title column names the slot in the current appearance, the other one in the opposite appearance.
    const QString& name = (isDark == current) ? dark : light;
    if (!isEditable()) {
        return QStringLiteral("  ") + name;
    }
    const QString numbered = QStringLiteral("%1 #%2").arg(name).arg(row + 1);
    return current ? numbered : QStringLiteral(" ") + numbered;
}

void PrefColorList::save() {
    m_defaults.setValue(FolderPalette::kFolderColorsKey, FolderPalette::valueForColors(m_colors));
    m_hub.folderColorsChanged();
    platform::NotificationCenter::main().post(notifications::kPrefsChanged);
}

void PrefColorList::changeColor(int row, const QColor& color) {
    if (!isEditable() || row < 0 || row >= static_cast<int>(m_colors.size())) {
        return;
    }
    m_colors[static_cast<size_t>(row)] = color;
    save();
}

int PrefColorList::addColor() {
    if (!isEditable()) {
        return -1;
    }
    m_colors.push_back(Qt::black);
    save();
    return static_cast<int>(m_colors.size()) - 1;
}

int PrefColorList::removeColor(int row) {
    // The palette keeps one colour at least: folders hold positions in it.
    if (!isEditable() || row < 0 || row >= static_cast<int>(m_colors.size()) || m_colors.size() <= 1) {
        return -1;
    }
    m_colors.erase(m_colors.begin() + row);
    save();
    return rowAfterRemoval(row, m_colors.size());
}

int PrefColorList::moveColor(int from, int to) {
    if (!isEditable()) {
        return -1;
    }
    moveRow(m_colors, from, to);
    save();
    return from < to ? to - 1 : to;
}

// --- Camera-specific preview values.

PrefCameraList::PrefCameraList(platform::UserDefaults& defaults, PrefHub& hub) : m_defaults(defaults), m_hub(hub) {}

int64_t PrefCameraList::mode() const { return m_defaults.integerForKey(QStringLiteral("camSpecificMode")); }

QString PrefCameraList::storageKey() const {
    return mode() == 0 ? QStringLiteral("specValues_7") : QStringLiteral("specValues2");
}

std::vector<PrefCameraList::Entry> PrefCameraList::entriesOfValue(const QVariant& stored) {
    std::vector<Entry> entries;
    const std::optional<QVariant> tree = platform::ArchivedPropertyTree::valueFromArchive(stored.toByteArray());
    if (!tree) {
        return entries;
    }
    for (const QVariant& value : tree->toList()) {
        const QVariantMap map = value.toMap();
        entries.push_back({map.value(QStringLiteral("cam")).toString(),
                           map.value(QStringLiteral("extension")).toString(),
                           map.value(QStringLiteral("tag")).toString()});
    }
    return entries;
}

QVariant PrefCameraList::valueOfEntries(const std::vector<Entry>& entries) {
    QVariantList list;
    for (const Entry& entry : entries) {
        list.append(QVariantMap{{QStringLiteral("cam"), entry.cam},
                                {QStringLiteral("extension"), entry.extension},
                                {QStringLiteral("tag"), entry.tag}});
    }
    const auto data = platform::ArchivedPropertyTree::archivedData(list);
    return data ? QVariant(*data) : QVariant();
}

void PrefCameraList::sortEntries(std::vector<Entry>& entries) {
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (const int byCam = platform::localizedStandardCompare(a.cam, b.cam); byCam != 0) {
            return byCam < 0;
        }
        return a.extension < b.extension;
    });
}

std::vector<PrefCameraList::Entry> PrefCameraList::entries() const {
    return entriesOfValue(m_defaults.value(storageKey()));
}

QString PrefCameraList::tagForNewEntry(int64_t mode, int64_t previewSetting) {
    if (mode == 0) {
        return previewSetting == 2   ? QStringLiteral("2")
               : previewSetting == 3 ? QStringLiteral("1")
                                     : QStringLiteral("0");
    }
    return previewSetting == 1 ? QStringLiteral("0") : previewSetting == 2 ? QStringLiteral("1") : QStringLiteral("2");
}

int PrefCameraList::addCurrentPic() {
    const std::optional<PrefHub::CurrentPic> pic = m_hub.currentPic();
    if (!pic) {
        return -1;
    }
    const QString extension = QFileInfo(pic->fileName).suffix().toUpper();
    std::vector<Entry> list = entries();
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].cam == pic->makeModel && list[i].extension == extension) {
            return static_cast<int>(i);
        }
    }
    const int64_t currentMode = mode();
    const int64_t setting = m_defaults.integerForKey(currentMode == 0 ? QStringLiteral("previewType")
                                                                      : QStringLiteral("fspRawPreviewType"));
    const Entry added{pic->makeModel, extension, tagForNewEntry(currentMode, setting)};
    list.push_back(added);
    sortEntries(list);
    const auto found = std::find_if(list.begin(), list.end(), [&added](const Entry& e) {
        return e.cam == added.cam && e.extension == added.extension;
    });
    save(list, false);
    return found == list.end() ? 0 : static_cast<int>(found - list.begin());
}

void PrefCameraList::changeTag(int row, int tag) {
    std::vector<Entry> list = entries();
    if (row < 0 || row >= static_cast<int>(list.size())) {
        return;
    }
    list[static_cast<size_t>(row)].tag = QString::number(tag);
    save(list, true);
}

int PrefCameraList::removeEntry(int row) {
    std::vector<Entry> list = entries();
    if (row < 0 || row >= static_cast<int>(list.size())) {
        return -1;
    }
    list.erase(list.begin() + row);
    save(list, true);
    return rowAfterRemoval(row, list.size());
}

void PrefCameraList::preSortSpecValues() {
    for (const QString& key : {QStringLiteral("specValues_7"), QStringLiteral("specValues2")}) {
        std::vector<Entry> list = entriesOfValue(m_defaults.value(key));
        std::vector<Entry> sorted = list;
        sortEntries(sorted);
        if (sorted != list) {
            m_defaults.setValue(key, valueOfEntries(sorted));
        }
    }
}

void PrefCameraList::save(const std::vector<Entry>& entries, bool refreshPreviews) {
    m_defaults.setValue(storageKey(), valueOfEntries(entries));
    if (!refreshPreviews) {
        return;
    }
    if (mode() == 0) {
        platform::NotificationCenter::main().post(notifications::kPreviewTypeChanged);
    } else if (m_hub.isFullScreenPreviewFront()) {
        platform::NotificationCenter::main().post(notifications::kFspPreviewTypeChanged);
    }
}

// --- Granted folders.

PrefBookmarkList::PrefBookmarkList(platform::UserDefaults& defaults, PrefHub& hub) : m_defaults(defaults), m_hub(hub) {}

void PrefBookmarkList::addFolders(const QStringList& paths) {
    QVariantList entries = m_defaults.value(kAdvancedBookmarks).toList();
    for (const QString& path : paths) {
        const std::optional<FolderReference> chosen = FolderReference::forPath(path);
        if (!chosen) {
            continue;
        }
        const QString display = ImportBookkeeping::displayPathForPath(path);
        const QVariant record = ImportBookkeeping::storedEntry(*chosen, display).toList().first();
        bool present = false;
        for (QVariant& stored : entries) {
            QVariantList entry = stored.toList();
            if (entry.isEmpty()) {
                continue;
            }
            if (const auto reference = ImportBookkeeping::storedReference(entry.first())) {
                if (const QString resolved = reference->resolvedPath(); !resolved.isEmpty()) {
                    const QString fresh = ImportBookkeeping::displayPathForPath(resolved);
                    if (entry.size() >= 2) {
                        entry[1] = fresh;
                    } else {
                        entry.append(fresh);
                    }
                }
            }
            if (entry.size() >= 2 && entry.at(1).toString() == display) {
                present = true;
                if (entry.size() == 2) {
                    entry[0] = record;
                    entry.append(1);
                }
            }
            stored = entry;
            if (present) {
                break;
            }
        }
        if (!present) {
            entries.append(QVariant(QVariantList{record, display, 1}));
        }
    }
    save(entries);
}

int PrefBookmarkList::removeRow(int row) {
    const std::vector<PrefHub::BookmarkRow> rows = m_hub.advancedBookmarks();
    if (row < 0 || row >= static_cast<int>(rows.size())) {
        return -1;
    }
    const std::optional<FolderReference> shown =
        ImportBookkeeping::storedReference(rows[static_cast<size_t>(row)].reference);
    QVariantList entries = m_defaults.value(kAdvancedBookmarks).toList();
    const auto found = std::find_if(entries.begin(), entries.end(), [&shown](const QVariant& stored) {
        const QVariantList entry = stored.toList();
        return !entry.isEmpty() && shown && ImportBookkeeping::storedReference(entry.first()) == shown;
    });
    if (found == entries.end()) {
        return row;
    }
    entries.erase(found);
    save(entries);
    return rowAfterRemoval(row, m_hub.advancedBookmarks().size());
}

bool PrefBookmarkList::acceptsDrop(const QStringList& paths, bool isAdvanced, bool isAppBlocked) {
    if (!isAdvanced || isAppBlocked) {
        return false;
    }
    return std::any_of(paths.begin(), paths.end(), [](const QString& path) {
        const QFileInfo info(path);
        return info.isDir() && info.suffix() != StateLocations::kPackageExtension;
    });
}

void PrefBookmarkList::save(const QVariantList& entries) {
    m_defaults.setValue(kAdvancedBookmarks, entries);
    m_hub.updateAdvancedBookmarks();
}

// --- Maximizing a list.

bool PrefTableMaximizing::begin(int k, bool maximize, platform::UserDefaults& defaults,
                                bool& isEmptyCachesOptionVisible) {
    if (m_isResizing) {
        return false;
    }
    m_isResizing = true;
    m_restoring = !maximize;
    m_table = k;
    if (maximize) {
        m_maximized = k;
        if (k != 0) {
            const QString allowed = QStringLiteral("isCachedThumbSizeOptionAllowed");
            m_wasCachedThumbSizeOptionAllowed = defaults.boolForKey(allowed);
            m_wasEmptyCachesOptionVisible = isEmptyCachesOptionVisible;
            defaults.setValue(allowed, true);
            isEmptyCachesOptionVisible = false;
        }
    } else {
        m_maximized.reset();
    }
    return true;
}

void PrefTableMaximizing::end(platform::UserDefaults& defaults, bool& isEmptyCachesOptionVisible) {
    m_isResizing = false;
    if (m_restoring && m_table != 0) {
        defaults.setValue(QStringLiteral("isCachedThumbSizeOptionAllowed"), m_wasCachedThumbSizeOptionAllowed);
        isEmptyCachesOptionVisible = m_wasEmptyCachesOptionVisible;
    }
}
