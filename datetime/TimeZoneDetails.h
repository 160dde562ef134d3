#pragma once

#include "media/item/DateSource.h"
#include "media/item/DstChecks.h"
#include "media/item/XmpDateType.h"
#include "platform/Date.h"
#include "platform/TimeZone.h"

#include <QtCore/QLocale>
#include <QtCore/QString>
#include <QtGui/QColor>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class MySinglePic;
struct TimeZoneRowDates;

// The details text of the time-zone sheet without widgets: for one item (and its group partner) every date source
// it carries, the date each gives in the item's source zone, whether the source holds its own offset or is read as
// local time, and the daylight-saving warnings; for no row or several rows a summary. The text is a list of pieces,
// each in a named style; the sheet draws the styles.
namespace tzdetails {

// Styles of the pieces.
inline const QString kBlack = QStringLiteral("ist_BLACK");
inline const QString kDark = QStringLiteral("ist_DARK");
inline const QString kMedium = QStringLiteral("ist_MEDIUM");
inline const QString kLight = QStringLiteral("ist_LIGHT");
inline const QString kWarning = QStringLiteral("ist_WARNING");
inline const QString kError = QStringLiteral("ist_ERROR");
inline const QString kNonDate = QStringLiteral("ist_NONDATE");
inline const QString kMarginLine = QStringLiteral("ist_MARGINLINE");

struct Piece {
    enum class Kind { Value, Description, Text, Spacer };
    Kind kind = Kind::Text;
    QString text;
    QString style;
    // The key the text came from (descriptions: the inner text's key), for the reader of a list of pieces.
    QString key;
    // A value: its first characters drawn light grey (a GPS time stamp's borrowed day), or its characters from
    // this position on drawn invisibly (a GPS date stamp's time); -1 for none.
    int lightPrefix = 0;
    int clearFrom = -1;
};

// A local reading of a stamp: the date it gives read as local time in the source zone, whether that differs from
// the item's date (shown as an error), and its daylight-saving state: clear, in a repeated hour, or not reproduced
// (invalid).
struct LocalReading {
    platform::OptionalDate date;
    bool error = false;
    DstSpecialCase ambiguity = DstSpecialCase::None;
};

// What the rules read of one item (the item itself or its group partner), filled by factsOf().
struct ItemFacts {
    DateSource type = DateSource::None;
    bool isMovie = false;
    QString extension;   // the file's extension, for the partner's texts
    platform::OptionalDate date;   // d: the source date in the source zone, after the daylight-saving choice
    platform::OptionalDate fileCreation;
    // Stills.
    bool hasExifOffset = false;   // the source EXIF field carries an offset time (for types 3 and 4: the TIFF one)
    bool xmpWithZone = false;   // dated from an XMP date with a zone designator
    bool xmpUtc = false;
    bool dataSourceXmp = false;
    XmpDateType xmpType = XmpDateType::None;
    platform::OptionalDate xmpDate;   // x: the XMP date in the zone
    platform::OptionalDate exifInZone;   // e: the EXIF stamp read in the zone
    platform::OptionalDate exifWithOffset;   // the EXIF stamp with its own offset
    LocalReading local;   // the stamp read as local time (still: XMP local or EXIF in the zone)
    bool younger = false;   // M(): the metadata date is a modify date younger than the file's creation
    // Movies.
    bool mvhdCorrection = false;
    platform::OptionalDate mvhdFinal;   // f: the movie header date after the folder's correction
    bool hasMdta = false;
    bool mdtaUtc = false;
    platform::OptionalDate mdta;   // m: the QuickTime metadata date in the zone
    LocalReading mdtaLocal;
    // GPS (stills).
    platform::OptionalDate gps;
    platform::OptionalDate gpsUpdated;   // u: the GPS date completed with the item's date
    bool gpsXmp = false;
    bool gpsXmpLocal = false;
    bool gpsXmpUtc = false;
    bool gpsOnlyDate = false;
    bool gpsOnlyTime = false;
    bool gpsDiffers = false;   // D(the GPS date)
    bool gpsUpdatedDiffers = false;   // D(u)
};

// The row's warnings (the date kinds each check found, the item's and its partner's) and the partner's difference.
struct RowWarnings {
    DateKinds diverge;
    DateKinds divergeDep;
    DateKinds ambiguousAtImport;
    DateKinds ambiguousAtImportDep;
    bool ambiguousAtExport = false;
    bool ambiguousAtExportDep = false;
    bool diffBundleSources = false;
};
[[nodiscard]] RowWarnings warningsOf(const TimeZoneRowDates& dates);

struct Formatters {
    std::function<QString(platform::Date)> date;   // a value in the source zone
    std::function<QString(platform::Date)> dateOnly;   // its day alone, in the short form
};

// The text of one item: the title, its own sources, the GPS stamps and its partner's sources (stills), the warnings.
[[nodiscard]] std::vector<Piece> itemDetails(const ItemFacts& item, const std::optional<ItemFacts>& partner,
                                             const RowWarnings& warnings, const Formatters& format);

// The summary for no single row: several selected rows (with the selection's summary text), the live preview with
// no row under the cursor, or no row at all; `livePreviewType` is the setting "UCLPType".
[[nodiscard]] std::vector<Piece> summary(int selectedRows, bool livePreview, const QString& selectionSummary,
                                         int64_t livePreviewType);

// The facts of an item for the rules. `usesAlt`: the row's daylight-saving choice for it; `storedAmbiguity` and
// `storedMdtaAmbiguity`: the row's stored states (none: asked again here); `exifError` / `mdtaError`: the row's flags;
// `gpsDiffers`: for an item without partner the row's GPS flag, otherwise computed here.
[[nodiscard]] ItemFacts factsOf(const MySinglePic& pic, const platform::TimeZone& zone,
                                platform::OptionalDate sourceDate, DstSpecialCase storedAmbiguity,
                                DstSpecialCase storedMdtaAmbiguity, bool exifError, bool mdtaError,
                                std::optional<bool> gpsDiffers);

// The item's stamp read as local time in the zone falls in a repeated hour: a movie's QuickTime metadata date (not
// a UTC one), an XMP date with a zone for an item dated from XMP, else the EXIF date with its offset.
[[nodiscard]] bool revalidateCompareAmbiguity(const MySinglePic& pic, const platform::TimeZone& zone);

// The "before" column's text: the date as read, and where the item's other stamps disagree with it the first
// difference in the order EXIF offset, QuickTime metadata date, group partner, GPS, as "date  !  [ +1.5 ]".
[[nodiscard]] QString beforeText(const QString& dateText, const TimeZoneRowDates& dates, const QLocale& locale);
// A difference in hours, with a sign and at most one fraction digit; beyond a day "> +24h" or "> -24h".
[[nodiscard]] QString hoursDifferenceText(double seconds, const QLocale& locale);

// The table's text colours by column and row state, as names the sheet maps to its palette.
enum class CellColour { Label, Disabled, Red, Orange, Clear };
// "before": red for a local reading that differs (or a differing movie partner), orange for any other warning.
[[nodiscard]] CellColour beforeColour(const TimeZoneRowDates& dates, bool partnerIsMovie);
// "after": orange for a new stamp in a repeated hour, grey when it reads as the system's text.
[[nodiscard]] CellColour afterColour(const TimeZoneRowDates& dates);
// "change": where the row's zones come from: its own entries (label), the folder's target or source default
// (grey), or the system (invisible). `targetDefault` / `sourceDefault`: the working maps' defaults for the row
// ("_MULTIPLE" already resolved); empty when there is none.
[[nodiscard]] CellColour changeColour(bool setAndNotDefault, const QString& targetDefault,
                                      const QString& sourceDefault);

// How a cell's text is drawn on a selected row's highlight, so that a warning stays visible there: text in the label
// colour turns white, grey turns light grey, red and orange are blended 30 % towards white and drawn over a shadow,
// clear text stays clear (an invalid colour: drawn as it is). `drawn`: the cell's colour off the highlight.
struct SelectedTextColour {
    QColor colour;
    bool shadow = false;
};
[[nodiscard]] SelectedTextColour selectedTextColour(CellColour colour, const QColor& drawn);

}   // namespace tzdetails
