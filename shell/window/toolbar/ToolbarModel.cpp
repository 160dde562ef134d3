#include "shell/window/toolbar/ToolbarModel.h"

namespace ToolbarModel {

QStringList allowedItemIdentifiers(bool isMapToolbar) {
    QStringList list{kSidebarToggle, kSidebarCM,    kSidebarTrackingSeparator, kMainNavigation, kMultiMode, kMediaCM,
                     kFolderCM,      kFolderUIGroup};
    if (isMapToolbar) {
        list << kMapZoom << kMapSelect << kMapMove << kMapCM << kPrevsBarTracking;
    }
    list << kInfo << kSlideshow << kReveal << kTrash << kTray << kSpace << kFlexibleSpace;
    return list;
}

QStringList defaultItemIdentifiers(bool isMapToolbar) {
    QStringList list{kSidebarToggle,  kSpace, kFlexibleSpace, kSidebarCM,    kSidebarTrackingSeparator,
                     kMainNavigation, kSpace, kMultiMode,     kSpace,        kMediaCM,
                     kFolderCM,       kSpace, kFolderUIGroup, kFlexibleSpace};
    if (isMapToolbar) {
        list << kMapZoom << kMapSelect << kMapMove << kMapCM << kPrevsBarTracking;
    }
    list << kFlexibleSpace << kInfo << kSlideshow << kReveal << kTrash << kSpace << kTray;
    return list;
}

QStringList immovableItemIdentifiers() { return {kSidebarToggle}; }

QStringList itemIdentifiersForSidebar(bool isMapToolbar, bool sidebarCollapsed) {
    QStringList list = defaultItemIdentifiers(isMapToolbar);
    if (sidebarCollapsed) {
        list.removeAll(kSidebarCM);
    } else {
        list.removeAll(kFolderUIGroup);
        list.removeAll(kMapCM);
    }
    return list;
}

QVariantMap configurationForSidebar(bool isMapToolbar, bool sidebarCollapsed) {
    return {
        {QStringLiteral("TB Default Item Identifiers"), allowedItemIdentifiers(isMapToolbar)},
        {QStringLiteral("TB Display Mode"), 2},
        {QStringLiteral("TB Icon Size Mode"), 1},
        {QStringLiteral("TB Is Shown"), 1},
        {QStringLiteral("TB Item Identifiers"), itemIdentifiersForSidebar(isMapToolbar, sidebarCollapsed)},
        {QStringLiteral("TB Size Mode"), 1},
    };
}

bool isMapItem(const QString& identifier) {
    return identifier == kMapZoom || identifier == kMapSelect || identifier == kMapMove || identifier == kMapCM;
}

bool isKnownItem(const QString& identifier) {
    static const QStringList kKnown{kSidebarToggle,   kSidebarCM, kMainNavigation, kMultiMode, kEditMode,  kFolderUI,
                                    kFolderUIGroup,   kMediaCM,   kFolderCM,       kInfo,      kSlideshow, kReveal,
                                    kTrash,           kTray,      kMapZoom,        kMapSelect, kMapMove,   kMapCM,
                                    kPrevsBarTracking};
    return kKnown.contains(identifier);
}

QString multiModeSymbol(bool gridIsMainContent, bool gridSplitsHorizontally, int64_t timelinesCount) {
    const QString base = gridIsMainContent && !gridSplitsHorizontally ? QStringLiteral("rectangle.split.2x1")
                                                                      : QStringLiteral("rectangle.split.1x2");
    return timelinesCount >= 2 ? base + QStringLiteral(".fill") : base;
}

EditModeItemState::Effect EditModeItemState::changeMode(int64_t value) {
    switch (value) {
    case 1:
        if (m_isCancelMode) {
            return Effect::Show;
        }
        m_isCancelMode = true;
        return Effect::EnterCancelMode;
    case 2:
        return m_isCancelMode ? Effect::Enable : Effect::None;
    case 3:
        return m_isCancelMode ? Effect::Disable : Effect::None;
    case 4:
        return m_isCancelMode ? Effect::Hide : Effect::None;
    case 5:
        if (!m_isCancelMode) {
            return Effect::None;
        }
        m_isCancelMode = false;
        return Effect::LeaveCancelMode;
    default:
        return Effect::None;
    }
}

}   // namespace ToolbarModel
