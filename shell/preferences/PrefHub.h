#pragma once

#include "media/item/DateSource.h"

#include <QtCore/QString>
#include <QtCore/QVariant>

#include <optional>
#include <vector>

// What the preferences window asks of the application. The application controller answers it; tests answer it
// with a double.
class PrefHub {
public:
    // The item the camera list would add: the main item of the timeline the previews follow.
    struct CurrentPic {
        QString makeModel;   // as the item reports it; "-" when unknown
        QString fileName;
        DateSource dateSourceType = DateSource::None;
        bool isRaw = false;
    };
    // A granted folder as the list shows it: its stored reference record, its display path, whether it resolves.
    struct BookmarkRow {
        QVariant reference;
        QString displayPath;
        bool resolves = true;
    };

    virtual ~PrefHub() = default;

    [[nodiscard]] virtual bool isDarkMode() const = 0;
    // The application's appearance: forced dark, or the system's.
    virtual void applyForcedDarkMode(bool dark) = 0;
    // The palette or "useMonoFolderColors" changed: cached colours go and every view redraws.
    virtual void folderColorsChanged() = 0;
    [[nodiscard]] virtual bool canReDistributeColors() const = 0;
    virtual void reDistributeColors() = 0;

    // The granted folders, rebuilt from the setting, resolved and sorted as the import uses them.
    virtual void updateAdvancedBookmarks() = 0;
    [[nodiscard]] virtual std::vector<BookmarkRow> advancedBookmarks() const = 0;
    [[nodiscard]] virtual bool isAppBlocked() const = 0;

    [[nodiscard]] virtual bool hasAnyItem() const = 0;
    virtual void cachedThumbSizeModeChanged() = 0;
    virtual void emptyAllCaches() = 0;

    [[nodiscard]] virtual std::optional<CurrentPic> currentPic() const = 0;
    [[nodiscard]] virtual bool isFullScreenPreviewFront() const = 0;
    // A date-change option changed: an open media info shows its effect.
    virtual void refreshMediaInfo() = 0;
};
