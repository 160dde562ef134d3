#include "shell/AppPrefHub.h"

#include "folders/import/ImportBookkeeping.h"
#include "folders/MyDroppedFolders.h"
#include "media/item/ItemQueries.h"
#include "media/thumbs/ThumbsController.h"
#include "platform/NotificationCenter.h"
#include "shell/AppController.h"
#include "shell/info/MyPicInfoController.h"
#include "timeline/controller/MyTimeline.h"
#include "timeline/controller/MyTimelinesController.h"
#include "platform/NotificationNames.h"
#include "shell/window/FloaterStyle.h"

#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtGui/QPalette>
#include <QtWidgets/QApplication>
#include <QtWidgets/QStyle>

bool AppPrefHub::isDarkMode() const { return AppController::isDarkMode(); }

void AppPrefHub::applyForcedDarkMode(bool dark) {
    // Off means the system's appearance, not a light one.
    QApplication::setPalette(dark ? floater_style::darkPalette() : QApplication::style()->standardPalette());
    platform::NotificationCenter::main().post(notifications::kFullRefreshWithoutSelectionChange);
}

void AppPrefHub::folderColorsChanged() {
    m_app.theDataSource().prefsChanged();
    platform::NotificationCenter::main().post(notifications::kPrefsChangedColors);
    platform::NotificationCenter::main().post(notifications::kFullRefreshWithoutSelectionChange);
}

bool AppPrefHub::canReDistributeColors() const { return m_app.theDataSource().canReDistributeColors(); }

void AppPrefHub::reDistributeColors() { m_app.theDataSource().reDistributeColors(); }

void AppPrefHub::updateAdvancedBookmarks() { m_app.importBookkeeping().updateAdvancedBookmarks(); }

std::vector<PrefHub::BookmarkRow> AppPrefHub::advancedBookmarks() const {
    std::vector<BookmarkRow> rows;
    for (const auto& bookmark : m_app.importBookkeeping().advancedBookmarks()) {
        rows.push_back({ImportBookkeeping::storedEntry(bookmark.reference, bookmark.displayPath).toList().first(),
                        bookmark.displayPath, bookmark.resolves});
    }
    return rows;
}

bool AppPrefHub::isAppBlocked() const { return m_app.isAppBlocked(); }

bool AppPrefHub::hasAnyItem() const { return m_app.timelinesController().fullSourceCount() > 0; }

void AppPrefHub::cachedThumbSizeModeChanged() { m_app.thumbsController().cachedThumbSizeModeChanged(); }

void AppPrefHub::emptyAllCaches() { m_app.thumbsController().emptyAllCaches(); }

std::optional<PrefHub::CurrentPic> AppPrefHub::currentPic() const {
    const MySinglePic* pic = m_app.timelinesController().timeline_previewOrigin().picSelection();
    if (!pic) {
        return std::nullopt;
    }
    return CurrentPic{mediaItem::pivMakeModel(*pic), mediaItem::spName(*pic), mediaItem::spType(*pic),
                      mediaItem::isRaw(*pic)};
}

bool AppPrefHub::isFullScreenPreviewFront() const { return m_app.thumbsController().isFSPFront(); }

void AppPrefHub::refreshMediaInfo() {
    // The information's new column shows what a save would write, which the date-change options decide: it is
    // computed again once the option is stored.
    MyPicInfoController* info = m_app.existingPicInfoController();
    if (!info) {
        return;
    }
    QTimer::singleShot(10, info, [info = QPointer<MyPicInfoController>(info)] {
        if (info) {
            info->pivUpdateSelectionForcingUpdate(true);
        }
    });
}
