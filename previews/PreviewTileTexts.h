#pragma once

#include "media/item/DateSource.h"
#include "media/item/DstChecks.h"
#include "media/item/TagAdd.h"
#include "platform/Date.h"
#include "timeline/view/ShownDateZones.h"

#include <QtCore/QRectF>
#include <QtCore/QString>
#include <QtGui/QColor>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

class MySinglePic;

// The texts of a preview tile's information box, decided without a display: the item's name (with the search text
// marked), where its date came from, its old and its new date (only the changed part of the new one), with their
// colours and tool tips; the tile's look by selection and live moves; and the three display sizes of the box with
// the fields' frames in each. The bar's view only draws these answers.
namespace tile_texts {

// --- Colours.

enum class Tone : uint8_t {
    Normal,
    Dimmed,
    CompareDimmed,   // the changed part of an old date beside its new one
    Error,
    LightError,
    Warning,
    ZoneWarning,
    Live,
    Label,   // the captions' colour (an empty tile in the small size shows the captions)
    Clear,
};
struct Palette {
    QColor normal;
    QColor dimmed;
    QColor compareDimmed;
    QColor error;
    QColor lightError;
    QColor warning;
    QColor zoneWarning;
    QColor live;
    QColor label;
    [[nodiscard]] QColor color(Tone tone) const;
};
// `label` and `secondaryLabel` are the system's text colours; `gridFront`: the grid's selection mode is in front.
[[nodiscard]] Palette palette(bool dark, bool gridFront, QColor label, QColor secondaryLabel);

// --- Fields.

// A field's text: the whole in `tone`, the range `part` in `partTone`; `mark` drawn black on yellow (the search).
struct Field {
    QString text;
    Tone tone = Tone::Normal;
    qsizetype partStart = 0;
    qsizetype partLength = 0;
    Tone partTone = Tone::Normal;
    qsizetype markStart = 0;
    qsizetype markLength = 0;
    QString toolTip;
    // Colours the whole text and a proper part of it; an empty or whole range colours only the whole.
    void colorize(Tone full, Tone part, qsizetype start, qsizetype length);
    [[nodiscard]] bool hasPart() const { return partLength > 0; }
};
// The new date: its full text (the twin that keeps the place of the whole date) and the part left out of it.
struct NewDateField : Field {
    qsizetype leaveOutStart = 0;
    qsizetype leaveOutLength = 0;
    // The text shown: the full text without the part left out.
    [[nodiscard]] QString shownText() const;
    // The shown part stands where it stands in the full text: at its end when the leading part is left out.
    [[nodiscard]] bool alignsRight() const { return leaveOutLength > 0 && leaveOutStart == 0; }
};

struct Texts {
    Field filename;
    Field dateSource;
    Field dateOld;
    NewDateField dateNew;
    bool empty = true;
    double boxOpacity = 0.3;   // the information box
    double tileOpacity = 1.0;   // dimmed while a drag or a keyboard move leaves the item alone
    double movieBarOpacity = 1.0;
};

// --- What the texts are made from.

// The item's values (the date values of its sort item, its own name and list place).
struct Facts {
    DateSource type = DateSource::None;
    platform::OptionalDate oldDate;
    platform::OptionalDate newDate;
    platform::OptionalDate fileCreationOld;
    platform::OptionalDate fileModificationOld;
    QString name;   // the complete name
    QString displayName;
    int32_t renameError = 0;
    QString renameErrorDescription;
    bool creaXmp = false;
    bool digiXmp = false;
    bool modiXmp = false;
    bool addsExifTags = false;
    TagAdds tagAddType;
    bool hasExifOriginalOld = false;
    bool timeZoneChange = false;
    bool movieHeaderCorrection = false;
    bool harmonizationChanged = false;
    bool saveErrorTagAdd = false;
    bool saveErrorTime = false;
    DateKinds dstDivergence;
    DateKinds dstAmbiguityAtImport;
    DateKinds dstAmbiguityAtExport;
    int64_t indexInSourceFull = -1;
    // Live moves: the saved live date and whether a live date is set at all (the null marker counts).
    platform::OptionalDate liveDate;
    bool liveMarkerSet = false;
    platform::OptionalDate sortNewDate;   // spDateTimeModified_sort
    ShownDateZones zones = ShownDateZones::system();   // the old date on its clock, the new ones on theirs
};
[[nodiscard]] Facts factsOf(const MySinglePic& pic);

// The bar's and the timeline's state that the texts read.
struct Context {
    // The user's date format in a zone (the item's zones decide which).
    std::function<QString(platform::Date, const platform::TimeZone&)> format;
    std::function<QString(platform::Date, const platform::TimeZone&)> nullDigits;   // every digit "0"
    std::function<qsizetype(platform::Date, const platform::TimeZone&)> datePartLength;
    std::function<QString(const QString&)> text;   // the string table
    std::function<QString(const QString&)> helpText;   // completed help texts
    std::function<QString(int64_t)> number;   // a localized decimal number
    QString searchText;   // the active search text of items; empty: none
    bool hasTempSource = false;   // a drag or the thumb date view previews an order
    bool isActiveTile = false;
    bool liveMoveEnabled = false;   // a keyboard live move is armed
    bool liveMoveAffectsItem = true;   // and moves this item
    bool liveMoveInProgress = false;
    bool liveMoveCoversItem = false;   // the item is selected, or its folder is moved as a whole
};

// Whether the field that dated the item is among the date kinds one of its daylight-saving checks marked.
[[nodiscard]] bool isDateSourceMarked(DateSource type, DateKinds kinds);
// The string-table key of the date source line.
[[nodiscard]] QString dateSourceKey(const Facts& facts);

// The four fields of an item; `displaySize` decides what an empty tile shows (the captions in the small size).
[[nodiscard]] Texts textsFor(const Facts* facts, const Context& context, int displaySize);

// --- The tile's look.

struct LookInput {
    bool hasItem = false;
    bool dark = false;
    bool monoFolderColors = true;
    bool isActiveTile = false;
    bool isMain = false;   // the item is the main item (its sort item)
    bool inSelection = false;   // main item or in the multi-selection
    bool inMultiSelection = false;
    QColor folderColor;   // the folder's colour (its light form in the dark appearance)
    double darkBlend = 0;   // how far the dark appearance blends the folder colour towards black
    QColor emptyBorderColor;
    double passiveBorder = 1;
};
struct Look {
    double borderWidth = 1;
    QColor borderColor;
    QColor innerColor;   // invalid: none
    bool isSelection = false;
    bool isMainSelection = false;
    bool isMultiSelected = false;
    double shadowOpacity = 0;
};
[[nodiscard]] Look lookFor(const LookInput& in);

// --- Display sizes.

// The widths that decide the size: the widest date in the large (10 pt) and the huge (11 pt) font, and the
// date-source caption's width.
struct SizeThresholds {
    double large = 0;
    double huge = 0;
};
[[nodiscard]] SizeThresholds thresholds(double dateWidthLarge, double dateWidthHuge, double captionWidth);
// The size (1 small, 2 large, 3 huge) for a measured width, from the current one: a huge box stays huge while the
// width lies within a point above the large threshold.
[[nodiscard]] int displaySizeFor(double width, const SizeThresholds& t, int current);
// The font's point size of a size: 9 for an empty small box, 10 small and large, 11 huge.
[[nodiscard]] double fontPointSize(int displaySize, bool hasItem);

// Rows of the box, from the top: name, date source, old date, new date.
enum Row : uint8_t { NameRow, SourceRow, OldRow, NewRow };
struct BoxFrames {
    std::array<QRectF, 4> values;   // in the box, y downwards
    std::array<QRectF, 4> captions;
    bool captionsShown = false;
};
// The fields' frames of a size, always from the box's own set-up frames (never from the last size's).
[[nodiscard]] BoxFrames boxFrames(int displaySize, double boxWidth, double captionWidth);

}   // namespace tile_texts
