#pragma once

#include "media/item/AddedLocation.h"
#include "media/item/DateSource.h"
#include "media/item/FileState.h"
#include "platform/Date.h"
#include "shell/info/InfoDisplayMode.h"
#include "timeline/view/ShownDateZones.h"

#include <QtCore/QRectF>
#include <QtCore/QSizeF>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtGui/QColor>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

class MySinglePic;
class UserDateFormatter;

// What the media information view shows of one item, decided without a display: the warnings, the line that names
// where the date came from, the five date rows with their colours, the location button, the palettes of the two
// display modes, the sizes and the popover's place. The view (MediaInfoView) only draws these answers.
namespace media_info {

// The texts by key (the string table in the application; tests pass their own).
using TextLookup = std::function<QString(const QString& key)>;
[[nodiscard]] TextLookup stringTable();

// --- Colours.

// The colour roles of the view; the palette of the display mode gives each its colour.
enum class Tone : uint8_t { Std, Dimmed, Alert, DimmedAlert, Adapted, DimmedAdapted, Live };

struct Palette {
    QColor std;
    QColor dimmed;
    QColor alert;
    QColor dimmedAlert;
    QColor adapted;
    QColor dimmedAdapted;
    QColor categoryBackground;   // behind the metadata type line and the file-system label
    QColor live;   // a date moved live (a keyboard move or a temporary order)
    [[nodiscard]] QColor color(Tone tone) const;
};
// The dark panel, or the plain look (light, or dark within the previews as a guest); `dark` is the application's
// appearance. `label` and `secondaryLabel` are the system's text colours.
[[nodiscard]] Palette palette(InfoDisplayMode mode, bool guest, bool dark, QColor label = QColor(Qt::black),
                              QColor secondaryLabel = QColor(0, 0, 0, 128));
// `a` mixed with `b` by `fraction` (0 gives a, 1 gives b), alphas alike.
[[nodiscard]] QColor blended(const QColor& a, const QColor& b, double fraction);

// --- Warnings.

// What the warning list reads of the item as selected (its group partner's answers included where the item says so).
struct AlertFacts {
    bool hasBundleSaveError = false;
    int32_t renameError = 0;   // 1 rename, 2 move
    QString stateText;   // bundleUnchangedStateDescription; empty when none
    FileState unchangedState = FileState::Unchanged;
    bool hasDependent = false;
    bool folderDisconnected = false;
    bool needsNormalization = false;
    bool metaLessWith70Problem = false;
    bool dstDivergence = false;
    bool dstAmbiguityAtImport = false;
    bool itemAmbiguousAtImport = false;
    bool dependentAmbiguousAtImport = false;
    bool itemUsesAltTime = false;
    bool dependentUsesAltTime = false;
    bool majorDateDifference = false;
    bool diffTimezone = false;
    bool possWrongTimezone = false;
    bool minorDateDifferences = false;
    bool unsavedDueToTzc = false;   // and neither the item nor its folder carries a date change
    bool emptyMetaTags = false;
    bool ignoredEmbeddedMetas = false;
    bool preferringFileDate = false;
    bool dstAmbiguityAtExport = false;
    bool groupDivergence = false;   // with a partner only
    bool groupHarmonized = false;
};
[[nodiscard]] AlertFacts alertFactsOf(const MySinglePic& pic);

struct Alerts {
    QStringList texts;   // one per warning, in order
    bool any = false;   // the alert icon shows (a major date difference counts without a text of its own)
};
// `helpText` completes the help texts that name a date limit.
[[nodiscard]] Alerts alerts(const AlertFacts& facts, const TextLookup& text, const TextLookup& helpText);
// One warning as it stands; several as "•\t" paragraphs with an empty line between them.
[[nodiscard]] QString alertListText(const QStringList& texts);
// The alert text for a tool tip: tabs as spaces.
[[nodiscard]] QString alertToolTip(const QString& alertText);

// --- The line that names where the date came from.

struct TypeFacts {
    DateSource type = DateSource::None;
    bool hasTiffOld = false;
    bool hasExifOriginalOrDigitizedOld = false;
    bool creaXmp = false;
    bool digiXmp = false;
    bool modiXmp = false;
    bool addsExifTags = false;
    bool timeZoneChange = false;   // the folder changes the item's zone
    bool movieHeaderCorrection = false;   // the folder corrects movie header zones
    bool harmonizationChanged = false;
    bool saveErrorTagAdd = false;
};
[[nodiscard]] TypeFacts typeFactsOf(const MySinglePic& pic);
struct TypeLine {
    QString typeKey;
    QStringList correctionKeys;
    QString text;   // the type's text, with the correction add-on when corrected
    QString toolTip;   // the type's text and the corrections; empty without corrections
    Tone tone = Tone::Std;
};
[[nodiscard]] TypeLine typeLine(const TypeFacts& facts, const TextLookup& text);
// The file-creation row's label key and its tool tip key (empty when none).
[[nodiscard]] std::pair<QString, QString> fileCreationLabel(DateSource type);

// --- Date rows.

// Rows 1 to 5: EXIF original, EXIF digitized, TIFF date, file creation, file modification.
struct DateRowFacts {
    int row = 1;
    platform::OptionalDate oldDate;
    platform::OptionalDate newDate;
    DateSource type = DateSource::None;
    bool addsThisTag = false;   // shouldAddExifDateTimeTags and the row's bit of tagAddType
    bool ignoredEmbeddedMetas = false;
    bool saveErrorTime = false;
    bool dstMarked = false;   // the row's bit of the divergence or import ambiguity state
    bool ambiguousNewDate = false;   // the changed new date falls into a repeated hour
    InfoDisplayMode displayMode = InfoDisplayMode::DarkPanel;
    ShownDateZones zones = ShownDateZones::system();   // the old value on its clock, the new one on its clock
};

// A field's text and colours: the whole text in `tone`, the range `part` in `partTone` (none when empty).
struct FieldLook {
    QString text;
    Tone tone = Tone::Std;
    qsizetype partStart = 0;
    qsizetype partLength = 0;
    Tone partTone = Tone::Std;
    QString toolTip;
};
struct DateRowLook {
    FieldLook oldField;
    FieldLook newField;
    double newRightMargin = 16.0;   // the new field's right margin; a time width plus 16 when only the date shows
    bool changed = false;
    bool missing = false;
};

// The formatted strings the rows compare, in a zone; the application passes its user date formatter.
struct DateTexts {
    std::function<QString(platform::Date, const platform::TimeZone&)> full;
    std::function<QString(platform::Date, const platform::TimeZone&)> nullDigits;   // every digit 0
    std::function<qsizetype(platform::Date, const platform::TimeZone&)> datePartLength;
    std::function<double(const QString&)> timeWidth;   // the width of a time text in the view's date font
    [[nodiscard]] static DateTexts of(const UserDateFormatter& formatter, std::function<double(const QString&)> width);
};
[[nodiscard]] DateRowLook dateRow(const DateRowFacts& facts, const DateTexts& texts, const TextLookup& text,
                                  const TextLookup& helpText);
// The five rows' facts of the item (live colour and display mode aside).
[[nodiscard]] std::array<DateRowFacts, 5> dateRowFactsOf(const MySinglePic& pic, InfoDisplayMode displayMode);

// --- Location button.

enum class Tint : uint8_t { Plain, Red, RedBlended, Orange, OrangeBlended };
struct LocationFacts {
    bool hasLocationExtra = false;   // hasBundleLocationXtra
    bool grouped = false;   // bundleGroupedImage set
    bool hasOwnLocation = false;
    AddedLocation addedLocation = AddedLocation::Own;
    bool needsOwnGroupPin = false;   // the map's question for the item (or its master)
    bool refGroupLocationChange = false;
    bool refAddedLocation = false;
    bool refLinkedToTracks = false;
    bool saveErrorLocation = false;
};
struct LocationLook {
    bool visible = false;
    double margin = 17.0;
    double opacity = 1.0;
    Tint tint = Tint::Plain;
    QString toolTip;
};
[[nodiscard]] LocationFacts locationFactsOf(const MySinglePic& pic);
[[nodiscard]] LocationLook locationLook(const LocationFacts& facts, bool dark, const TextLookup& text);

// --- Camera and lens.

// The lens without the camera's name in front; "-" for none.
[[nodiscard]] QString lensText(const QString& camera, const QString& lens);

// --- Sizes.

// The stored size (0 small, 1 medium, 2 large) as a control size (2 mini, 1 small, 0 regular).
[[nodiscard]] int controlSizeForSetting(int64_t setting);
struct SizeMetrics {
    double margin = 10.0;   // above the alert icon, below the location button
    double rowHeight = 11.0;   // every text row; the two category labels 2 more
    double fontPoints = 9.0;
    double dateFontPoints = 10.0;   // the date fields' font, also what their width is measured in
};
[[nodiscard]] SizeMetrics sizeMetrics(int controlSize);
// The date columns' width: a base plus what the widest date string needs beyond a threshold.
[[nodiscard]] double dateColumnWidth(int controlSize, double dateStringWidth);

// --- Placement.

// The side of the anchor the popover stands on: below (the strip's and the grid's thumbnails), right (the previews
// bar), or above when below has no room.
enum class Side : uint8_t { Below, Above, Right, Left };
struct Placement {
    QRectF frame;   // the popover's frame, arrow included
    Side side = Side::Below;
    double arrowAt = 0;   // along the frame's edge that points at the anchor
};
constexpr double kArrowSize = 9.0;
[[nodiscard]] Placement place(const QRectF& anchor, const QSizeF& content, const QRectF& room, Side preferred);

// Following the selection on a timeline: what the popover does for the main item's visible thumbnail.
enum class Follow : uint8_t { Nothing, Reopen, Move, Hide };
struct FollowFacts {
    bool hasSelection = false;
    double visibleWidth = 0;   // of the main thumbnail's visible part
    bool fullscreen = false;
    bool shown = false;   // the popover is up
    bool hidden = false;   // the controller hid it
    bool thumbsSizing = false;
};
[[nodiscard]] double followThreshold(bool fullscreen);
[[nodiscard]] Follow follow(const FollowFacts& facts);

// The alert popover's anchor beside the info view, by the icon's tag (99 a guest view, 0 and below the popover).
[[nodiscard]] QRectF alertAnchor(const QRectF& base, int tag);

// --- The whole content of one shown item (everything below the warnings and the group buttons).

// The image search's mark on the shown name: the first match of `search` (ignoring case) in `name`, only for a
// guest view and only when the item's display name holds the search too. Start and length in `name`.
struct NameMatch {
    qsizetype start = 0;
    qsizetype length = 0;
};
[[nodiscard]] std::optional<NameMatch> nameSearchMatch(const QString& name, const QString& displayName,
                                                       const QString& search, bool guest);

struct Content {
    QString name;
    std::optional<NameMatch> nameMatch;   // drawn black on yellow
    QString nameToolTip;
    Tone nameTone = Tone::Std;
    QString camera;
    QString cameraToolTip;
    QString lens;
    QString lensToolTip;
    QString dimensions;
    QString misc;
    QString miscToolTip;
    TypeLine type;
    QString fileCreationLabel;
    QString fileCreationLabelToolTip;
    std::array<DateRowLook, 5> rows;
    LocationLook location;
    bool liveDateDiffers = false;   // a live move shows another date than the item's: the new dates in the live colour
};
struct ContentContext {
    DateTexts dates;
    TextLookup text;
    TextLookup helpText;
    InfoDisplayMode displayMode = InfoDisplayMode::DarkPanel;
    bool locationDark = true;   // the location stands on dark ground
    std::function<QString(const QString&)> cameraName;   // the shortened make and model; none: as stored
    std::function<bool(const MySinglePic&)> needsOwnGroupPin;
    bool liveMoveShown = false;   // a temporary order or an armed keyboard move
    bool guest = false;   // the view is a guest of the previews bar's centre tile
    QString imageSearch;   // the image search string in force (empty: none)
};
[[nodiscard]] Content content(MySinglePic& shown, const ContentContext& context);

}   // namespace media_info
