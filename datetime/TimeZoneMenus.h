#pragma once

#include <QtCore/QMap>
#include <QtCore/QRectF>
#include <QtCore/QSize>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <array>
#include <optional>
#include <vector>

// The time-zone sheet's zone names, zone menu and geometry without widgets.
namespace tzmenus {

// The tables made at build time from ICU's exemplar cities (resource ":/tz/tz-cities.json"): the city table and the
// English and German names of each zone's place. A table that cannot be read is empty.
struct ZoneResources {
    // "<number>_<zone>" -> (zone, main name ending in " (")
    QMap<QString, std::pair<QString, QString>> all;
    QMap<QString, QString> namesEn;   // zone -> names ending in " (", separated by "|"
    QMap<QString, QString> namesDe;
    QMap<QString, QString> placesEn;   // zone -> place name
    QMap<QString, QString> placesDe;

    [[nodiscard]] static const ZoneResources& builtIn();
    [[nodiscard]] static ZoneResources fromJson(const QByteArray& json);
};

// ICU's canonical location zones and "GMT".
[[nodiscard]] const QStringList& knownZoneIdentifiers();

// Identifier -> display path ("Europe / Berlin"; in German "Europa / Berlin", "Amerika / Argentinien / Buenos Aires").
// The system zone's identifier is added when it is not known.
[[nodiscard]] QMap<QString, QString> localizeTimeZoneNames(const QStringList& identifiers, bool english,
                                                           const QMap<QString, QString>& placeNames,
                                                           const QString& systemZone = {});

// The zone's generic name in the language ("Central European Time" / "Mitteleuropäische Zeit").
[[nodiscard]] QString genericZoneName(const QString& identifier, bool english);

// One entry of the zone menu: a submenu (children) or a zone (identifier), titled "place  generic name" for zones.
struct MenuNode {
    QString title;   // the place name or the region
    QString detail;   // two blanks and the generic name, drawn lighter; empty for submenus
    QString identifier;   // empty for submenus
    std::vector<MenuNode> children;
    [[nodiscard]] bool isSubmenu() const { return identifier.isEmpty(); }
    [[nodiscard]] const MenuNode* child(const QString& childTitle) const;
};

// The zone entries under the menu's fixed head: the display paths sorted (plain string order), split at " / " into
// nested submenus; an entry whose title its menu already has is left out.
[[nodiscard]] MenuNode zoneMenuTree(const QMap<QString, QString>& displayPaths,
                                    const QMap<QString, QString>& genericNames);

// Size mode of table and details: stored values clamp to 0..29; the menu steps of 5 stay within it too.
inline constexpr int kMaxSizeMode = 29;
[[nodiscard]] int storedSizeMode(int stored);
[[nodiscard]] std::optional<int> increasedSizeMode(int mode);   // none: the command is disabled
[[nodiscard]] std::optional<int> decreasedSizeMode(int mode);

// The size mode and the sheet's size are kept per screen mode: "tzcUISizeMode" / "tzcSheetSizeStd" for the standard
// window, "tzcUISizeMode_FS" / "tzcSheetSizeFS" in full screen.
[[nodiscard]] QString sizeModeKey(bool fullScreen);
[[nodiscard]] QString sheetSizeKey(bool fullScreen);
// "{w, h}" as the size is stored.
[[nodiscard]] QString sheetSizeString(QSize size);
// The size the sheet opens at, from the stored size texts (empty when none is stored): in full screen its own, else
// the standard window's; in the standard window only the latter. A stored text that cannot be read counts as a zero
// size; a stored size is raised to the minimum in each dimension. Without one, the default.
[[nodiscard]] QSize standardSheetSize(const QString& storedFullScreen, const QString& storedStandard, bool fullScreen,
                                      QSize minimumSize, QSize defaultSize);

// Widths of the five table columns for a table W wide at size mode m.
[[nodiscard]] std::array<int, 5> columnWidths(double tableWidth, bool overlayScrollers, int mode);
[[nodiscard]] int rowHeight(int mode, bool twoLines);
[[nodiscard]] int detailThumbSize(int mode);

// The size slider's look while it is disabled (it is enabled only while the pointer is over it): a 1-point line,
// darker up to the value, and a round knob inside the knob rectangle the style gives.
struct DisabledSliderLook {
    QRectF filledBar;   // alpha 0.3
    QRectF restBar;   // alpha 0.2
    QRectF knob;   // an oval, filled and stroked with white 0.6
};
[[nodiscard]] DisabledSliderLook disabledSliderLook(const QRectF& bar, const QRectF& knobRect, double controlWidth,
                                                    double value, double minimum, double maximum, double backingScale);

}   // namespace tzmenus
