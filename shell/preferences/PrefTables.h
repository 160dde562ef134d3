#pragma once

#include <QtCore/QRectF>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>
#include <QtGui/QColor>

#include <optional>
#include <vector>

class PrefHub;
namespace platform {
class UserDefaults;
}

// The folder colours list of the preferences: the palette edited in place, one row per colour, stored in
// "folderColors_7" after every edit ("prefsChanged" follows). While "useMonoFolderColors" is on the palette is one
// grey and the list cannot be edited.
class PrefColorList {
public:
    enum class Column { Color, Title, TitleAlt };

    PrefColorList(platform::UserDefaults& defaults, PrefHub& hub);

    // Takes the palette anew (after a mono toggle).
    void reload();
    [[nodiscard]] const std::vector<QColor>& colors() const { return m_colors; }
    [[nodiscard]] bool isEditable() const;
    // The slot's name in a title column for the current appearance.
    [[nodiscard]] QString title(int row, Column column) const;

    // Each returns the row to select afterwards, or -1.
    void changeColor(int row, const QColor& color);
    int addColor();
    int removeColor(int row);
    // A drop between rows: the row `from` goes before row `to` (0 ... count). Returns the order's new index of it.
    int moveColor(int from, int to);
    // The arithmetic of a move on any list, so it can be checked alone.
    template <typename T>
    static void moveRow(std::vector<T>& list, int from, int to);

private:
    void save();

    platform::UserDefaults& m_defaults;
    PrefHub& m_hub;
    std::vector<QColor> m_colors;
};

// The camera-specific preview values: per camera make and model and file extension, the preview kind the previews
// bar ("specValues_7", mode 0) or the full-screen RAW preview ("specValues2", other modes) uses.
class PrefCameraList {
public:
    struct Entry {
        QString cam;
        QString extension;   // upper case
        QString tag;   // "0", "1" or "2"
        bool operator==(const Entry&) const = default;
    };

    PrefCameraList(platform::UserDefaults& defaults, PrefHub& hub);

    // The list of the current "camSpecificMode".
    [[nodiscard]] std::vector<Entry> entries() const;
    [[nodiscard]] int64_t mode() const;
    // The tag a new entry gets from the current global preview setting of the mode.
    [[nodiscard]] static QString tagForNewEntry(int64_t mode, int64_t previewSetting);
    // Adds the hub's current item (or selects its row when its camera and extension are listed); the row to select,
    // or -1 without a current item.
    int addCurrentPic();
    void changeTag(int row, int tag);
    int removeEntry(int row);
    // Both stored lists sorted in place (at start).
    void preSortSpecValues();
    [[nodiscard]] static std::vector<Entry> entriesOfValue(const QVariant& stored);
    [[nodiscard]] static QVariant valueOfEntries(const std::vector<Entry>& entries);
    static void sortEntries(std::vector<Entry>& entries);

private:
    [[nodiscard]] QString storageKey() const;
    void save(const std::vector<Entry>& entries, bool refreshPreviews);

    platform::UserDefaults& m_defaults;
    PrefHub& m_hub;
};

// The granted folders ("advancedBookmarks_7": entries [reference record, display path, 1]; older entries have the
// first two only).
class PrefBookmarkList {
public:
    PrefBookmarkList(platform::UserDefaults& defaults, PrefHub& hub);

    // Grants the folders: one already listed keeps its entry (an older entry gets a fresh reference and the 1), any
    // other is appended. The hub's list is rebuilt.
    void addFolders(const QStringList& paths);
    // Removes the stored entry of the shown row (matched by its reference); the row to select afterwards, or -1.
    int removeRow(int row);
    // A drop is taken only in advanced mode, while the application is not blocked, and when it holds at least one
    // folder that is not a package.
    [[nodiscard]] static bool acceptsDrop(const QStringList& paths, bool isAdvanced, bool isAppBlocked);

private:
    void save(const QVariantList& entries);

    platform::UserDefaults& m_defaults;
    PrefHub& m_hub;
};

// Enlarging one of the three lists over the rest of its pane and back: the pane's other controls hide and the
// list's box takes their room. While the camera or bookmark list is enlarged the cache options are held.
class PrefTableMaximizing {
public:
    // Starts a maximize or restore of list k; false while one is running.
    bool begin(int k, bool maximize, platform::UserDefaults& defaults, bool& isEmptyCachesOptionVisible);
    // The animation ended; a restore of list k ≠ 0 puts back the two cache options.
    void end(platform::UserDefaults& defaults, bool& isEmptyCachesOptionVisible);
    [[nodiscard]] bool isResizing() const { return m_isResizing; }
    [[nodiscard]] std::optional<int> maximizedTable() const { return m_maximized; }

private:
    bool m_isResizing = false;
    bool m_restoring = false;
    int m_table = 0;
    std::optional<int> m_maximized;
    bool m_wasCachedThumbSizeOptionAllowed = false;
    bool m_wasEmptyCachesOptionVisible = false;
};

template <typename T>
void PrefColorList::moveRow(std::vector<T>& list, int from, int to) {
    const auto count = static_cast<int>(list.size());
    if (from < 0 || from >= count || to < 0 || to > count) {
        return;
    }
    const T moved = list[static_cast<size_t>(from)];
    list.insert(list.begin() + to, moved);
    list.erase(list.begin() + (from < to ? from : from + 1));
}
