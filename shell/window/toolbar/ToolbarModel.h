#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariantMap>

#include <cstdint>

// The two toolbars of the main window as data: the item identifiers each allows and shows, the
// configuration by the sidebar's state, the symbols of the multi-mode button, and the state machine of the
// edit-mode item. The toolbar widgets are built from it (MainToolbarController).
namespace ToolbarModel {

inline const QString kMainToolbar = QStringLiteral("MainToolbar");
inline const QString kMainToolbarMap = QStringLiteral("MainToolbarMap");

inline const QString kSidebarToggle = QStringLiteral("MyToolbarIdentifierSidebarToggle");
inline const QString kSidebarCM = QStringLiteral("MyToolbarIdentifierSidebarCM");
inline const QString kMainNavigation = QStringLiteral("MyToolbarIdentifierMainNavigation");
inline const QString kMultiMode = QStringLiteral("MyToolbarIdentifierMultiMode");
inline const QString kEditMode = QStringLiteral("MyToolbarIdentifierEditMode");
inline const QString kFolderUI = QStringLiteral("MyToolbarIdentifierFolderUI");
inline const QString kFolderUIGroup = QStringLiteral("MyToolbarIdentifierFolderUIGroup");
inline const QString kMediaCM = QStringLiteral("MyToolbarIdentifierMediaCM");
inline const QString kFolderCM = QStringLiteral("MyToolbarIdentifierFolderCM");
inline const QString kInfo = QStringLiteral("MyToolbarIdentifierInfo");
inline const QString kSlideshow = QStringLiteral("MyToolbarIdentifierSlideshow");
inline const QString kReveal = QStringLiteral("MyToolbarIdentifierReveal");
inline const QString kTrash = QStringLiteral("MyToolbarIdentifierTrash");
inline const QString kTray = QStringLiteral("MyToolbarIdentifierTray");
inline const QString kMapZoom = QStringLiteral("MyToolbarIdentifierMapZoom");
inline const QString kMapSelect = QStringLiteral("MyToolbarIdentifierMapSelect");
inline const QString kMapMove = QStringLiteral("MyToolbarIdentifierMapMove");
inline const QString kMapCM = QStringLiteral("MyToolbarIdentifierMapCM");
inline const QString kPrevsBarTracking = QStringLiteral("MyToolbarIdentifierPrevsBarTracking");
inline const QString kMapFilter = QStringLiteral("MyToolbarIdentifierMapFilter");
// The toolkit's own items: a fixed space, a flexible space, and the separator that follows the sidebar's edge.
inline const QString kSpace = QStringLiteral("NSToolbarSpaceItem");
inline const QString kFlexibleSpace = QStringLiteral("NSToolbarFlexibleSpaceItem");
inline const QString kSidebarTrackingSeparator = QStringLiteral("NSToolbarSidebarTrackingSeparatorItemIdentifier");

// The lists of the standard toolbar (isMapToolbar false) or of the map toolbar.
[[nodiscard]] QStringList allowedItemIdentifiers(bool isMapToolbar);
[[nodiscard]] QStringList defaultItemIdentifiers(bool isMapToolbar);
[[nodiscard]] QStringList immovableItemIdentifiers();

// The items shown for the sidebar's state: collapsed drops the sidebar settings menu; expanded drops the
// folder controls and the map's folder-filter menu (the sidebar shows those itself).
[[nodiscard]] QStringList itemIdentifiersForSidebar(bool isMapToolbar, bool sidebarCollapsed);
// The toolbar's configuration dictionary for that state: exactly six keys.
[[nodiscard]] QVariantMap configurationForSidebar(bool isMapToolbar, bool sidebarCollapsed);

// The four items that copy the map's controls; built fresh and uncached while no map controller exists.
[[nodiscard]] bool isMapItem(const QString& identifier);
// Whether the factory makes an item for the identifier at all (the map filter and unknown ones: no).
[[nodiscard]] bool isKnownItem(const QString& identifier);

// The multi-mode button's symbol: "rectangle.split.1x2" unless the grid is the main content and does not split
// horizontally ("rectangle.split.2x1"); the filled form with two or more timelines.
[[nodiscard]] QString multiModeSymbol(bool gridIsMainContent, bool gridSplitsHorizontally, int64_t timelinesCount);

// The edit-mode item serves as the import-cancel button while an import runs. Notification values: 1 show the
// cancel button, 2 enable it, 3 disable it, 4 hide it, 5 the import display ended.
class EditModeItemState {
public:
    enum class Effect : uint8_t {
        None,
        EnterCancelMode,   // unbind, enable, target the item's cancel action, show the close image
        Show,
        Enable,
        Disable,
        Hide,
        LeaveCancelMode,   // show, back to the folder UI's look
    };
    Effect changeMode(int64_t value);
    [[nodiscard]] bool isCancelMode() const { return m_isCancelMode; }

private:
    bool m_isCancelMode = false;
};

}   // namespace ToolbarModel
