#include "shell/AppPrefHub.h"

#include "folders/import/ImportBookkeeping.h"
#include "folders/MyDroppedFolders.h"
#include "media/item/MySinglePic.h"
#include "media/thumbs/ThumbsController.h"
#include "platform/NotificationCenter.h"
#include "shell/AppController.h"
#include "timeline/controller/MyTimeline.h"
#include "timeline/controller/MyTimelinesController.h"
#include "platform/NotificationNames.h"

#include <QtGui/QPalette>
#include <QtWidgets/QApplication>
#include <QtWidgets/QStyle>

namespace {

QPalette darkPalette() {
    QPalette p;
    const QColor window(45, 45, 45);
    const QColor base(30, 30, 30);
    const QColor text(230, 230, 230);
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::AlternateBase, window);
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, window);
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::ToolTipBase, base);
    p.setColor(QPalette::ToolTipText, text);
    p.setColor(QPalette::Highlight, QColor(38, 110, 200));
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::Disabled, QPalette::Text, QColor(120, 120, 120));
    p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(120, 120, 120));
    p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(120, 120, 120));
    return p;
}

} // namespace

bool AppPrefHub::isDarkMode() const { return AppController::isDarkMode(); }

void AppPrefHub::applyForcedDarkMode(bool dark) {
    // Off means the system's appearance, not a light one.
    QApplication::setPalette(dark ? darkPalette() : QApplication::style()->standardPalette());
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
    return CurrentPic{pic->pivMakeModel(), pic->spName(), pic->spType(), pic->isRaw()};
}

bool AppPrefHub::isFullScreenPreviewFront() const { return m_app.thumbsController().isFSPFront(); }
