#include "datetime/TimeZoneDetails.h"

#include "datetime/TimeZoneSheetModel.h"
#include "media/MediaFolder.h"
#include "media/item/ItemQueries.h"
#include "media/item/ItemParts.h"
#include "media/item/RecordedStamp.h"
#include "media/item/ItemIntake.h"
#include "media/item/ItemChangeStates.h"
#include "media/item/ItemDates.h"
#include "media/item/ItemRecheck.h"
#include "media/item/ItemZones.h"
#include "media/readers/TimestampCodecs.h"
#include "platform/Localized.h"

#include <QtCore/QFileInfo>

#include <cmath>

namespace tzdetails {

namespace {

using platform::OptionalDate;

QString text(const QString& key) { return platform::localized(key); }

// How descriptions are worded: plainly, as a format filled with the partner's extension, or joined with it.
enum class Wording { Plain, Format, Joined };

class Builder {
public:
    explicit Builder(const Formatters& format) : m_format(format) {}

    void spacer() { m_pieces.push_back({Piece::Kind::Spacer, QStringLiteral(" \n"), kMarginLine, {}}); }
    void line(const QString& key, const QString& style) {
        m_pieces.push_back({Piece::Kind::Text, text(key), style, key});
    }
    Piece& value(OptionalDate date, const QString& style) {
        m_pieces.push_back({Piece::Kind::Value, date ? m_format.date(*date) : QString(), style, {}});
        return m_pieces.back();
    }
    // A description: the positioning format filled with the text of the key, worded for the item or its partner.
    void describe(const QString& key, Wording wording = Wording::Plain, const QString& extension = {}) {
        QString inner = text(key);
        if (wording == Wording::Format) {
            inner = inner.arg(extension);
        } else if (wording == Wording::Joined) {
            inner = QStringLiteral("%1, [.%2]").arg(inner, extension);
        }
        describeText(inner, key);
    }
    void describeText(const QString& inner, const QString& key = {}) {
        // After its value on the same line; the next piece starts a new one.
        m_pieces.push_back(
            {Piece::Kind::Description,
             QStringLiteral("  ") + text(QStringLiteral("tzc_ui_details_mainPositioning")).arg(inner) + u'\n', kNonDate,
             key});
    }
    // A local reading: black (red when it differs), or light grey when its hour repeats or it is invalid.
    void localReading(const LocalReading& reading, const QString& baseKey, Wording wording = Wording::Plain,
                      const QString& extension = {}) {
        if (reading.ambiguity == ItemZones::DstSpecialCase::None) {
            value(reading.date, reading.error ? kError : kBlack);
            describe(baseKey, wording, extension);
        } else {
            value(reading.date, kLight);
            describe(
                baseKey + (reading.ambiguity == ItemZones::DstSpecialCase::RepeatedTime ? QStringLiteral("_ambiguous")
                                                                                        : QStringLiteral("_invalid")),
                wording, extension);
        }
    }

    const Formatters& formatters() const { return m_format; }
    std::vector<Piece> take() { return std::move(m_pieces); }

private:
    const Formatters& m_format;
    std::vector<Piece> m_pieces;
};

const QString kWith = QStringLiteral("tzc_ui_details_datesourceWith");
const QString kWithout = QStringLiteral("tzc_ui_details_datesourceWithout");
const QString kNone = QStringLiteral("tzc_ui_details_datesourceNone");
const QString kUtc = QStringLiteral("tzc_ui_details_datesourceUtc");
const QString kAsUtc = QStringLiteral("tzc_ui_details_datesourceAsUtc");
const QString kFileCrea = QStringLiteral("tzc_ui_details_fileCrea");
const QString kLivePhotoWith = QStringLiteral("tzc_ui_details_livePhotoMovWith");
const QString kLivePhotoWithout = QStringLiteral("tzc_ui_details_livePhotoMovWithout");
const QString kLivePhotoUtc = QStringLiteral("tzc_ui_details_livePhotoMovUtc");

// The modify-date types 3 and 4 of a still, worded for the item or (joined) for its partner.
void modifyDateRules(Builder& b, const ItemFacts& item, Wording wording) {
    const QString& ext = item.extension;
    const bool m = item.younger;
    if (item.dataSourceXmp) {
        if (!xmpDateType::hasZone(item.xmpType)) {
            b.value(item.xmpDate, kBlack);
            const bool utc = xmpDateType::isUtc(item.xmpType);
            b.describe(m ? (utc ? QStringLiteral("tzc_ui_details_xmpUtc") : QStringLiteral("tzc_ui_details_xmpMod"))
                         : (utc ? kUtc : kNone),
                       wording, ext);
        } else {
            b.value(item.xmpDate, kBlack);
            b.describe(m ? QStringLiteral("tzc_ui_details_xmpWith") : kWith, wording, ext);
            b.localReading(item.local, m ? QStringLiteral("tzc_ui_details_xmpWithout") : kWithout, wording, ext);
        }
    } else if (!item.hasExifOffset) {
        b.value(item.exifInZone, kBlack);
        b.describe(m ? QStringLiteral("tzc_ui_details_tiffMod") : kNone, wording, ext);
    } else {
        b.value(item.exifWithOffset, kBlack);
        b.describe(m ? QStringLiteral("tzc_ui_details_tiffWith") : kWith, wording, ext);
        b.localReading(item.local, m ? QStringLiteral("tzc_ui_details_tiffWithout") : kWithout, wording, ext);
    }
    b.value(item.fileCreation, kBlack);
    b.describe(m ? kWith : kFileCrea, wording, ext);
}

void stillRules(Builder& b, const ItemFacts& item) {
    const DateSource t = item.type;
    if (dateSource::isEmptyStillTag(t) || dateSource::isWithoutDateFields(t) || dateSource::isMovie(t)) {
        b.value(item.date, kBlack);
        b.describe(kWith);
    } else if (t == DateSource::ExifOriginal || t == DateSource::ExifDigitized) {
        b.value(item.date, kBlack);
        if (item.hasExifOffset || item.xmpWithZone) {
            b.describe(kWith);
            b.localReading(item.local, kWithout);
        } else {
            b.describe(item.xmpUtc ? kUtc : kNone);
        }
    } else if (dateSource::isTiffDated(t)) {
        modifyDateRules(b, item, Wording::Plain);
    }
}

// The first description of a movie header date (types 17 and 18).
QString mvhdDescription(const ItemFacts& item) {
    if (item.mvhdCorrection) {
        return item.younger ? QStringLiteral("tzc_ui_details_mvhdModWith") : kNone;
    }
    return item.younger ? QStringLiteral("tzc_ui_details_mvhdModAsUtc") : kAsUtc;
}

void metadataBlock(Builder& b, const ItemFacts& item) {
    if (!item.hasMdta) {
        return;
    }
    b.spacer();
    b.value(item.mdta, kBlack);
    b.describe(QStringLiteral("tzc_ui_details_mdtaWith"));
    b.localReading(item.mdtaLocal, QStringLiteral("tzc_ui_details_mdtaWithout"));
}

void movieRules(Builder& b, const ItemFacts& item) {
    switch (item.type) {
    case DateSource::AviDate:
        b.value(item.date, kBlack);
        b.describe(kNone);
        break;
    case DateSource::MovieHeaderCreation:
        b.value(item.date, kBlack);
        b.describe(item.mvhdCorrection ? kNone : kAsUtc);
        metadataBlock(b, item);
        break;
    case DateSource::MovieHeaderModification:
    case DateSource::MoviePreferringFileDate:
        b.value(item.mvhdFinal, kBlack);
        b.describe(mvhdDescription(item));
        b.value(item.fileCreation, kBlack);
        b.describe(item.younger ? kWith : kFileCrea);
        metadataBlock(b, item);
        break;
    case DateSource::EmptyMovieHeaderFileDate:
    case DateSource::EmptyMovieHeaderSequence:
        b.value(item.date, kBlack);
        b.describe(kWith);
        metadataBlock(b, item);
        break;
    case DateSource::MovieMetadata:
        b.value(item.mdta, kBlack);
        if (item.mdtaUtc) {
            b.describe(kAsUtc);
        } else {
            b.describe(kWith);
            b.localReading(item.mdtaLocal, kWithout);
        }
        break;
    default:
        break;
    }
}

void gpsRules(Builder& b, const ItemFacts& item, bool partner) {
    if (!item.gps) {
        return;
    }
    const auto describe = [&](const char* key) {
        QString name = QLatin1String(key);
        if (partner) {
            b.describe(name + QStringLiteral("_bundle"), Wording::Format, item.extension);
        } else {
            b.describe(name);
        }
    };
    if (item.gpsXmp) {
        if (item.gpsXmpLocal) {
            b.value(item.gps, kBlack);
            describe("tzc_ui_details_gpsStampXmpWithout");
        } else {
            b.value(item.gps, item.gpsDiffers ? kWarning : kBlack);
            describe(item.gpsXmpUtc ? "tzc_ui_details_gpsStampXmpUtc" : "tzc_ui_details_gpsStampXmpWith");
        }
        return;
    }
    if (partner) {
        b.spacer();
    }
    const QString uDay = item.gpsUpdated ? b.formatters().dateOnly(*item.gpsUpdated) : QString();
    if (item.gpsOnlyDate) {
        const QString gpsDay = b.formatters().dateOnly(*item.gps);
        Piece& piece = b.value(item.gpsUpdated, uDay == gpsDay ? kMedium : kWarning);
        piece.clearFrom = static_cast<int>(uDay.size());   // only the day is a value of the stamp
        describe("tzc_ui_details_gpsDateStamp");
    } else if (item.gpsOnlyTime) {
        Piece& piece = b.value(item.gpsUpdated, item.gpsUpdatedDiffers ? kWarning : kBlack);
        piece.lightPrefix = static_cast<int>(uDay.size()) + 2;   // the day is borrowed from the item's date
        describe("tzc_ui_details_gpsTimeStamp");
    } else {
        b.value(item.gpsUpdated, item.gpsUpdatedDiffers ? kWarning : kBlack);
        describe("tzc_ui_details_gpsStamp");
    }
}

void partnerRules(Builder& b, const ItemFacts& p, bool differs) {
    const QString& ext = p.extension;
    const DateSource t = p.type;
    if (!p.isMovie) {
        b.spacer();
        if (dateSource::isWithoutDateFields(t)) {
            b.value(p.date, kBlack);
            b.describe(kWith);
        } else if (dateSource::isTiffDated(t)) {
            modifyDateRules(b, p, Wording::Joined);
        } else {
            b.value(p.date, differs ? kWarning : kBlack);
            if (!p.hasExifOffset && !p.xmpWithZone) {
                b.describe(p.xmpUtc ? kLivePhotoUtc : QStringLiteral("tzc_ui_details_datesourceRawJpgs"),
                           Wording::Format, ext);
            } else {
                b.describe(kLivePhotoWith, Wording::Format, ext);
                b.localReading(p.local, kLivePhotoWithout, Wording::Format, ext);
            }
        }
        return;
    }
    const QString style = differs ? kWarning : kBlack;
    switch (t) {
    case DateSource::MovieMetadata:
        b.spacer();
        b.value(p.mdta, differs ? kError : kBlack);
        if (p.mdtaUtc) {
            b.describe(kLivePhotoUtc, Wording::Format, ext);
        } else {
            b.describe(kLivePhotoWith, Wording::Format, ext);
            b.localReading(p.mdtaLocal, kLivePhotoWithout, Wording::Format, ext);
        }
        break;
    case DateSource::MovieHeaderCreation:
        b.value(p.date, style);
        b.describe(p.mvhdCorrection ? QStringLiteral("tzc_ui_details_datesourceRawJpgs")
                                    : QStringLiteral("tzc_ui_details_livePhotoMovAsUtc"),
                   Wording::Format, ext);
        break;
    case DateSource::EmptyMovieHeaderFileDate:
    case DateSource::EmptyMovieHeaderSequence:
        b.value(p.date, style);
        b.describe(kLivePhotoWith, Wording::Format, ext);
        break;
    case DateSource::MovieHeaderModification:
    case DateSource::MoviePreferringFileDate:
        b.value(p.mvhdFinal, style);
        b.describe(mvhdDescription(p), Wording::Joined, ext);
        b.value(p.fileCreation, style);
        b.describe(p.younger ? kWith : kFileCrea, Wording::Joined, ext);
        break;
    default:
        break;
    }
}

// The names of the date fields set in the bits, the partner's with its extension.
QStringList fieldNames(DateKinds bits, DateKinds partnerBits, const QString& extension) {
    static const std::pair<DateKind, const char*> kFields[] = {
        {DateKind::Original, "pivCreation"}, {DateKind::Digitized, "pivDigitize"}, {DateKind::Modify, "pivModific"}};
    QStringList names;
    for (const auto& [bit, key] : kFields) {
        if (bits.has(bit)) {
            names.append(text(QLatin1String(key)));
        }
    }
    for (const auto& [bit, key] : kFields) {
        if (partnerBits.has(bit)) {
            names.append(QStringLiteral("%1 [.%2]").arg(text(QLatin1String(key)), extension));
        }
    }
    return names;
}

void fieldWarning(Builder& b, DateKinds bits, DateKinds partnerBits, const QString& extension, const char* singleKey,
                  const char* multiKey) {
    if (bits.none() && partnerBits.none()) {
        return;
    }
    const QStringList names = fieldNames(bits, partnerBits, extension);
    b.spacer();
    b.line(QLatin1String(names.size() == 1 ? singleKey : multiKey), kWarning);
    b.describeText(names.join(QStringLiteral(", ")));
}

}   // namespace

RowWarnings warningsOf(const TimeZoneRowDates& dates) {
    RowWarnings warnings;
    warnings.diverge = dates.dstDiverge;
    warnings.divergeDep = dates.dstDivergeDep;
    warnings.ambiguousAtImport = dates.dstAmbiguousAtImport;
    warnings.ambiguousAtImportDep = dates.dstAmbiguousAtImportDep;
    warnings.ambiguousAtExport = dates.dstAmbiguousAtExport;
    warnings.ambiguousAtExportDep = dates.dstAmbiguousAtExportDep;
    warnings.diffBundleSources = dates.diffBundleSources != 0.0;
    return warnings;
}

std::vector<Piece> itemDetails(const ItemFacts& item, const std::optional<ItemFacts>& partner,
                               const RowWarnings& warnings, const Formatters& format) {
    Builder b(format);
    b.spacer();
    b.spacer();
    b.line(QStringLiteral("tzc_ui_details_mainTitle"), kNonDate);
    b.spacer();
    if (item.isMovie) {
        movieRules(b, item);
    } else {
        stillRules(b, item);
        gpsRules(b, item, false);
        if (partner) {
            partnerRules(b, *partner, warnings.diffBundleSources);
            if (!partner->isMovie) {
                gpsRules(b, *partner, true);
            }
        }
    }
    const QString ext = partner ? partner->extension : QString();
    fieldWarning(b, warnings.diverge, warnings.divergeDep, ext, "tzc_ui_details_dstDiv_single",
                 "tzc_ui_details_dstDiv_multi");
    fieldWarning(b, warnings.ambiguousAtImport, warnings.ambiguousAtImportDep, ext,
                 "tzc_ui_details_stampAmbiguous_single", "tzc_ui_details_stampAmbiguous_multi");
    if (warnings.ambiguousAtExport || warnings.ambiguousAtExportDep) {
        b.spacer();
        b.line(QStringLiteral("tzc_ui_details_subTitle"), kNonDate);
        b.spacer();
        const QString standard = text(QStringLiteral("tzc_ui_details_datesourceStdNEW"));
        if (warnings.ambiguousAtExport && warnings.ambiguousAtExportDep) {
            b.line(QStringLiteral("tzc_ui_details_stampAmbiguous_multi"), kWarning);
            b.describeText(QStringLiteral("%1, %2 [.%3]").arg(standard, standard, ext));
        } else {
            b.line(QStringLiteral("tzc_ui_details_stampAmbiguous_single"), kWarning);
            b.describeText(standard);
        }
    }
    return b.take();
}

std::vector<Piece> summary(int selectedRows, bool livePreview, const QString& selectionSummary,
                           int64_t livePreviewType) {
    std::vector<Piece> pieces;
    const Piece status{Piece::Kind::Text,
                       text(QStringLiteral("tzc_ui_infoTextLivePreviewStatus_%1").arg(livePreviewType != 0 ? 1 : 0)),
                       kNonDate,
                       QStringLiteral("tzc_ui_infoTextLivePreviewStatus_%1").arg(livePreviewType != 0 ? 1 : 0)};
    if (selectedRows >= 2 && !livePreview) {
        pieces.push_back({Piece::Kind::Text, selectionSummary, kDark, QStringLiteral("tzc_ui_infoTextMulti")});
        pieces.push_back(status);
    } else if (livePreview) {
        pieces.push_back({Piece::Kind::Text, text(QStringLiteral("tzc_ui_infoTextLivePreviewNone")), kDark,
                          QStringLiteral("tzc_ui_infoTextLivePreviewNone")});
    } else {
        pieces.push_back({Piece::Kind::Text, text(QStringLiteral("tzc_ui_infoTextNone")), kDark,
                          QStringLiteral("tzc_ui_infoTextNone")});
        pieces.push_back(status);
    }
    return pieces;
}

bool revalidateCompareAmbiguity(const MySinglePic& pic, const platform::TimeZone& zone) {
    OptionalDate date;
    if (mediaItem::isMovie(pic)) {
        if (mediaItem::changeStates(pic).isMdtaUtc()) {
            return false;
        }
        date = TimestampCodecs::dateFromMDTATimeStamp(mediaItem::qTMetaDateString(pic), zone);
    } else if (mediaItem::recheck(pic).isDataSourceXmp()) {
        if (!xmpDateType::hasZone(mediaItem::recheck(pic).sourceXmpDateType())) {
            return false;
        }
        date = mediaItem::recheck(pic).sourceXmpDateUsingTimeZone(zone);
    } else {
        const RecordedStamp stamp = mediaItem::changeStates(pic).sourceExifStamp();
        if (stamp.offsetTime.isEmpty()) {
            return false;
        }
        date = TimestampCodecs::dateFromExifData(stamp.date, stamp.offsetTime);
    }
    if (!date) {
        return false;
    }
    const auto local = [&zone](platform::Date at) {
        const auto stamp = TimestampCodecs::xmpTimeStampFromDate(at, zone, true);
        return stamp ? *stamp : QString();
    };
    const QString stamp = local(*date);
    return !stamp.isEmpty() && stamp == local(date->addingTimeInterval(-3600.0));
}

ItemFacts factsOf(const MySinglePic& pic, const platform::TimeZone& zone, OptionalDate sourceDate,
                  ItemZones::DstSpecialCase storedAmbiguity, ItemZones::DstSpecialCase storedMdtaAmbiguity,
                  bool exifError, bool mdtaError, std::optional<bool> gpsDiffers) {
    ItemFacts facts;
    facts.type = mediaItem::spType(pic);
    facts.isMovie = mediaItem::isMovie(pic);
    facts.extension = QFileInfo(mediaItem::spName(pic)).suffix();
    facts.date = sourceDate;
    facts.fileCreation = mediaItem::dates(pic).fileCreationDateOLD();
    const bool modifyType = dateSource::isTiffDated(facts.type);
    // The stamp with its own offset time, read together.
    const RecordedStamp recorded =
        modifyType ? mediaItem::changeStates(pic).modExifStamp() : mediaItem::changeStates(pic).sourceExifStamp();
    const platform::Bytes& stamp = recorded.date;
    const platform::Bytes& offset = recorded.offsetTime;
    facts.hasExifOffset = !offset.isEmpty();
    facts.xmpWithZone = mediaItem::recheck(pic).isSourceDateXmpTZ();
    facts.xmpUtc = mediaItem::recheck(pic).isSourceDateXmpUTC();
    facts.dataSourceXmp = mediaItem::recheck(pic).isDataSourceXmp();
    facts.xmpType = mediaItem::recheck(pic).sourceXmpDateType();
    if (facts.dataSourceXmp) {
        facts.xmpDate = mediaItem::recheck(pic).sourceXmpDateUsingTimeZone(zone);
    }
    if (!stamp.isEmpty()) {
        facts.exifInZone = TimestampCodecs::dateFromExifData(stamp, zone);
        if (facts.hasExifOffset) {
            facts.exifWithOffset = TimestampCodecs::dateFromExifData(stamp, offset);
        }
    }
    using Special = ItemZones::DstSpecialCase;
    const Special ambiguity = storedAmbiguity != Special::None        ? storedAmbiguity
                              : revalidateCompareAmbiguity(pic, zone) ? Special::RepeatedTime
                                                                      : Special::None;
    facts.local = {facts.xmpWithZone || (facts.dataSourceXmp && xmpDateType::hasZone(facts.xmpType))
                       ? mediaItem::recheck(pic).sourceXmpLocalDateUsingTimeZone(zone)
                       : facts.exifInZone,
                   exifError, ambiguity};
    // M() of the date the type reads: the XMP date, the EXIF stamp, or the movie header date.
    const MediaFolder* folder = mediaItem::spSingleRealFolder(pic);
    facts.mvhdCorrection = facts.isMovie && folder && folder->isQuicktimeMVHDTimezoneCorrectionEnabled();
    if (facts.isMovie &&
        (facts.type == DateSource::MovieHeaderModification || facts.type == DateSource::MoviePreferringFileDate)) {
        facts.mvhdFinal = TimestampCodecs::finalDateFromMVHDData(mediaItem::changeStates(pic).sourceDateMvhdData(),
                                                                 facts.mvhdCorrection, zone);
    }
    const OptionalDate relevant = facts.isMovie         ? facts.mvhdFinal
                                  : facts.dataSourceXmp ? facts.xmpDate
                                  : facts.hasExifOffset ? facts.exifWithOffset
                                                        : facts.exifInZone;
    facts.younger = mediaItem::intake(pic).isSourceMetaModAndYoungerThanFileCrea(relevant);
    const QString mdtaStamp = mediaItem::qTMetaDateString(pic);
    facts.hasMdta = !mdtaStamp.isEmpty();
    if (facts.hasMdta) {
        facts.mdtaUtc = mediaItem::changeStates(pic).isMdtaUtc();
        facts.mdta = TimestampCodecs::dateFromMDTATimeStamp(mdtaStamp, zone);
        const Special mdtaAmbiguity = storedMdtaAmbiguity != Special::None    ? storedMdtaAmbiguity
                                      : revalidateCompareAmbiguity(pic, zone) ? Special::RepeatedTime
                                                                              : Special::None;
        facts.mdtaLocal = {TimestampCodecs::dateIgnoringFromMDTATimeStamp(mdtaStamp, zone), mdtaError, mdtaAmbiguity};
    }
    facts.gps = mediaItem::dates(pic).spGpsUTCDate();
    if (facts.gps && !facts.isMovie) {
        facts.gpsUpdated = mediaItem::intake(pic).updatedGpsDateWithCreationDate(sourceDate);
        facts.gpsXmp = mediaItem::dates(pic).isGpsXmp();
        facts.gpsXmpLocal = mediaItem::recheck(pic).isGpsDateXmpLocal();
        facts.gpsXmpUtc = mediaItem::recheck(pic).isGpsDateXmpUTC();
        facts.gpsOnlyDate = mediaItem::intake(pic).hasOnlyGpsDateStamp();
        facts.gpsOnlyTime = mediaItem::intake(pic).hasOnlyGpsTimeStamp();
        if (gpsDiffers) {
            facts.gpsDiffers = *gpsDiffers;
            facts.gpsUpdatedDiffers = *gpsDiffers;
        } else {
            facts.gpsDiffers = mediaItem::zones(pic).differenceFromGPSDate(facts.gps, sourceDate) != 0.0;
            facts.gpsUpdatedDiffers = mediaItem::zones(pic).differenceFromGPSDate(facts.gpsUpdated, sourceDate) != 0.0;
        }
    }
    return facts;
}

QString hoursDifferenceText(double seconds, const QLocale& locale) {
    const double hours = seconds / 3600.0;
    if (hours > 24.0) {
        return QStringLiteral("> +24h");
    }
    if (hours < -24.0) {
        return QStringLiteral("> -24h");
    }
    const double tenths = std::round(hours * 10.0) / 10.0;
    QString text = locale.toString(tenths, 'f', tenths == std::trunc(tenths) ? 0 : 1);
    if (tenths > 0.0) {
        text.prepend(u'+');
    }
    return text;
}

QString beforeText(const QString& dateText, const TimeZoneRowDates& dates, const QLocale& locale) {
    for (const double difference : {dates.diffEXXOFF, dates.diffMDTA, dates.diffBundleSources, dates.diffGPS}) {
        if (difference != 0.0) {
            return QStringLiteral("%1  !  [ %2 ]").arg(dateText, hoursDifferenceText(difference, locale));
        }
    }
    return dateText;
}

CellColour beforeColour(const TimeZoneRowDates& dates, bool partnerIsMovie) {
    const bool any = dates.diffGPS != 0.0 || dates.diffMDTA != 0.0 || dates.diffEXXOFF != 0.0 ||
                     dates.diffBundleSources != 0.0 || dates.dstDiverge.any() || dates.dstDivergeDep.any() ||
                     dates.dstAmbiguousAtImport.any() || dates.dstAmbiguousAtImportDep.any();
    if (!any) {
        return CellColour::Label;
    }
    if (dates.diffMDTA != 0.0 || dates.diffEXXOFF != 0.0 || (dates.diffBundleSources != 0.0 && partnerIsMovie)) {
        return CellColour::Red;
    }
    return CellColour::Orange;
}

CellColour afterColour(const TimeZoneRowDates& dates) {
    if (dates.dstAmbiguousAtExport || dates.dstAmbiguousAtExportDep) {
        return CellColour::Orange;
    }
    return dates.systemTargetIdent ? CellColour::Disabled : CellColour::Label;
}

CellColour changeColour(bool setAndNotDefault, const QString& targetDefault, const QString& sourceDefault) {
    const QString system = QStringLiteral("_SYSTEM");
    if (setAndNotDefault) {
        return CellColour::Label;
    }
    if (!targetDefault.isEmpty() && targetDefault != system) {
        return CellColour::Disabled;
    }
    if (!sourceDefault.isEmpty()) {
        return sourceDefault == system ? CellColour::Clear : CellColour::Disabled;
    }
    return CellColour::Clear;
}

SelectedTextColour selectedTextColour(CellColour colour, const QColor& drawn) {
    const auto towardsWhite = [](const QColor& base) {
        const QColor rgb = base.toRgb();
        const auto blend = [](float channel) { return channel + (1.0f - channel) * 0.3f; };
        return QColor::fromRgbF(blend(rgb.redF()), blend(rgb.greenF()), blend(rgb.blueF()), rgb.alphaF());
    };
    switch (colour) {
    case CellColour::Label:
        return {QColor(Qt::white)};
    case CellColour::Disabled:
        return {QColor(Qt::lightGray)};
    case CellColour::Red:
    case CellColour::Orange:
        return {towardsWhite(drawn), true};
    case CellColour::Clear:
        break;
    }
    return {};
}

}   // namespace tzdetails
