// The details text of the time-zone sheet: the pieces of an item's date sources, its GPS stamp, its partner and
// the warnings, and the summaries, over facts as the sheet reads them from an item.

#include "datetime/TimeZoneDetails.h"
#include "datetime/TimeZoneSheetModel.h"

#include <QtCore/QDateTime>
#include <QtCore/QTimeZone>

#include <gtest/gtest.h>

namespace {

using tzdetails::ItemFacts;
using tzdetails::Piece;

platform::Date at(double hours) { return platform::Date::fromSecondsSince1970(1'600'000'000.0 + hours * 3600.0); }

tzdetails::Formatters formatters() {
    tzdetails::Formatters format;
    format.date = [](platform::Date date) {
        return QDateTime::fromSecsSinceEpoch(static_cast<qint64>(date.secondsSince1970()), QTimeZone::utc())
            .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    };
    format.dateOnly = [](platform::Date date) {
        return QDateTime::fromSecsSinceEpoch(static_cast<qint64>(date.secondsSince1970()), QTimeZone::utc())
            .toString(QStringLiteral("yyyy-MM-dd"));
    };
    return format;
}

// The pieces after the title, as "key style" for descriptions and texts and "value style" for values.
QStringList shape(const std::vector<Piece>& pieces) {
    QStringList result;
    for (size_t i = 4; i < pieces.size(); ++i) {
        const Piece& piece = pieces[i];
        switch (piece.kind) {
        case Piece::Kind::Spacer:
            result << QStringLiteral("-");
            break;
        case Piece::Kind::Value:
            result << QStringLiteral("value ") + piece.style;
            break;
        default:
            result << piece.key + u' ' + piece.style;
            break;
        }
    }
    return result;
}

ItemFacts exifStill(DstSpecialCase ambiguity, bool error) {
    ItemFacts item;
    item.type = DateSource::ExifOriginal;
    item.date = at(0);
    item.hasExifOffset = true;
    item.local = {at(1), error, ambiguity};
    return item;
}

TEST(TimeZoneDetails, LocalReadingOfAnExifDateWithOffset) {
    using Special = DstSpecialCase;
    struct Case {
        Special ambiguity;
        bool error;
        QString style;
        QString key;
    };
    const Case cases[] = {
        {Special::None, false, "ist_BLACK", "tzc_ui_details_datesourceWithout"},
        {Special::None, true, "ist_ERROR", "tzc_ui_details_datesourceWithout"},
        {Special::RepeatedTime, true, "ist_LIGHT", "tzc_ui_details_datesourceWithout_ambiguous"},
        {Special::NotReproduced, false, "ist_LIGHT", "tzc_ui_details_datesourceWithout_invalid"},
    };
    for (const Case& c : cases) {
        const auto pieces = tzdetails::itemDetails(exifStill(c.ambiguity, c.error), std::nullopt, {}, formatters());
        EXPECT_EQ(shape(pieces), (QStringList{"value ist_BLACK", "tzc_ui_details_datesourceWith ist_NONDATE",
                                              "value " + c.style, c.key + " ist_NONDATE"}))
            << c.key.toStdString();
        EXPECT_EQ(pieces[3].kind, Piece::Kind::Spacer);
        EXPECT_EQ(pieces[2].key, "tzc_ui_details_mainTitle");
        EXPECT_EQ(pieces[4].text, "2020-09-13 12:26:40");
    }
    // Without an offset or a zoned XMP date the date stands alone: local, or UTC from XMP.
    ItemFacts local = exifStill(DstSpecialCase::None, false);
    local.hasExifOffset = false;
    EXPECT_EQ(shape(tzdetails::itemDetails(local, std::nullopt, {}, formatters())).last(),
              "tzc_ui_details_datesourceNone ist_NONDATE");
    local.xmpUtc = true;
    EXPECT_EQ(shape(tzdetails::itemDetails(local, std::nullopt, {}, formatters())).last(),
              "tzc_ui_details_datesourceUtc ist_NONDATE");
}

TEST(TimeZoneDetails, ModifyDatesAndMovieHeaders) {
    // A TIFF modify date younger than the file: the stamp, its local reading and the file's creation date.
    ItemFacts tiff;
    tiff.type = DateSource::TiffModify;
    tiff.hasExifOffset = true;
    tiff.exifWithOffset = at(0);
    tiff.local = {at(1), false, DstSpecialCase::None};
    tiff.fileCreation = at(-5);
    tiff.younger = true;
    EXPECT_EQ(shape(tzdetails::itemDetails(tiff, std::nullopt, {}, formatters())),
              (QStringList{"value ist_BLACK", "tzc_ui_details_tiffWith ist_NONDATE", "value ist_BLACK",
                           "tzc_ui_details_tiffWithout ist_NONDATE", "value ist_BLACK",
                           "tzc_ui_details_datesourceWith ist_NONDATE"}));
    tiff.younger = false;
    tiff.hasExifOffset = false;
    EXPECT_EQ(shape(tzdetails::itemDetails(tiff, std::nullopt, {}, formatters())),
              (QStringList{"value ist_BLACK", "tzc_ui_details_datesourceNone ist_NONDATE", "value ist_BLACK",
                           "tzc_ui_details_fileCrea ist_NONDATE"}));

    // A movie header modify date without the zone correction, and a metadata date after it.
    ItemFacts movie;
    movie.isMovie = true;
    movie.type = DateSource::MovieHeaderModification;
    movie.mvhdFinal = at(0);
    movie.younger = true;
    movie.hasMdta = true;
    movie.mdta = at(0);
    movie.mdtaLocal = {at(2), false, DstSpecialCase::RepeatedTime};
    EXPECT_EQ(shape(tzdetails::itemDetails(movie, std::nullopt, {}, formatters())),
              (QStringList{"value ist_BLACK", "tzc_ui_details_mvhdModAsUtc ist_NONDATE", "value ist_BLACK",
                           "tzc_ui_details_datesourceWith ist_NONDATE", "-", "value ist_BLACK",
                           "tzc_ui_details_mdtaWith ist_NONDATE", "value ist_LIGHT",
                           "tzc_ui_details_mdtaWithout_ambiguous ist_NONDATE"}));
}

TEST(TimeZoneDetails, PartnerLivePhotoMovieWithAUtcStamp) {
    ItemFacts still = exifStill(DstSpecialCase::None, false);
    ItemFacts movie;
    movie.isMovie = true;
    movie.type = DateSource::MovieMetadata;
    movie.extension = QStringLiteral("MOV");
    movie.mdtaUtc = true;
    movie.mdta = at(0);
    tzdetails::RowWarnings warnings;
    warnings.diffBundleSources = true;
    const auto pieces = tzdetails::itemDetails(still, movie, warnings, formatters());
    const QStringList s = shape(pieces);
    ASSERT_GE(s.size(), 3);
    EXPECT_EQ(s.mid(s.size() - 3), (QStringList{"-", "value ist_ERROR", "tzc_ui_details_livePhotoMovUtc ist_NONDATE"}));
    EXPECT_TRUE(pieces.back().text.contains(QStringLiteral("MOV")));
}

TEST(TimeZoneDetails, GpsStampsShowWhatTheyHold) {
    ItemFacts still = exifStill(DstSpecialCase::None, false);
    still.gps = at(0);
    still.gpsOnlyDate = true;
    still.gpsUpdated = at(3);   // the same day
    auto pieces = tzdetails::itemDetails(still, std::nullopt, {}, formatters());
    const Piece& sameDay = pieces[pieces.size() - 2];
    EXPECT_EQ(sameDay.style, "ist_MEDIUM");
    EXPECT_EQ(sameDay.clearFrom, 10);   // the time after "yyyy-MM-dd" is there but invisible
    EXPECT_EQ(pieces.back().key, "tzc_ui_details_gpsDateStamp");
    still.gpsUpdated = at(30);   // another day
    pieces = tzdetails::itemDetails(still, std::nullopt, {}, formatters());
    EXPECT_EQ(pieces[pieces.size() - 2].style, "ist_WARNING");

    still.gpsOnlyDate = false;
    still.gpsOnlyTime = true;
    still.gpsUpdatedDiffers = true;
    pieces = tzdetails::itemDetails(still, std::nullopt, {}, formatters());
    EXPECT_EQ(pieces[pieces.size() - 2].style, "ist_WARNING");
    EXPECT_EQ(pieces[pieces.size() - 2].lightPrefix, 12);
    EXPECT_EQ(pieces.back().key, "tzc_ui_details_gpsTimeStamp");

    // An XMP GPS date in local time is shown as it is.
    still.gpsXmp = true;
    still.gpsXmpLocal = true;
    pieces = tzdetails::itemDetails(still, std::nullopt, {}, formatters());
    EXPECT_EQ(pieces[pieces.size() - 2].style, "ist_BLACK");
    EXPECT_EQ(pieces.back().key, "tzc_ui_details_gpsStampXmpWithout");
}

TEST(TimeZoneDetails, WarningSections) {
    ItemFacts still = exifStill(DstSpecialCase::None, false);
    ItemFacts partner = still;
    partner.extension = QStringLiteral("CR2");
    tzdetails::RowWarnings warnings;
    warnings.diverge = DateKind::Original | DateKind::Digitized;
    warnings.divergeDep = DateKind::Modify;
    warnings.ambiguousAtImport = DateKind::Original;
    warnings.ambiguousAtExport = true;
    warnings.ambiguousAtExportDep = true;
    const auto pieces = tzdetails::itemDetails(still, partner, warnings, formatters());
    const QStringList s = shape(pieces);
    const qsizetype divergence = s.indexOf("tzc_ui_details_dstDiv_multi ist_WARNING");
    ASSERT_GE(divergence, 0);
    EXPECT_EQ(s[divergence - 1], "-");
    EXPECT_TRUE(pieces[static_cast<size_t>(divergence) + 4 + 1].text.contains(QStringLiteral("[.CR2]")));
    EXPECT_TRUE(s.contains("tzc_ui_details_stampAmbiguous_single ist_WARNING"));
    EXPECT_EQ(s.mid(s.size() - 5), (QStringList{"-", "tzc_ui_details_subTitle ist_NONDATE", "-",
                                                "tzc_ui_details_stampAmbiguous_multi ist_WARNING", " ist_NONDATE"}));
    EXPECT_TRUE(pieces.back().text.contains(QStringLiteral("[.CR2]")));
}

TEST(TimeZoneDetails, Summaries) {
    auto pieces = tzdetails::summary(2, false, QStringLiteral("2 photos"), 1);
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(pieces[0].text, "2 photos");
    EXPECT_EQ(pieces[0].style, "ist_DARK");
    EXPECT_EQ(pieces[1].key, "tzc_ui_infoTextLivePreviewStatus_1");
    pieces = tzdetails::summary(1, true, {}, 0);
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_EQ(pieces[0].key, "tzc_ui_infoTextLivePreviewNone");
    pieces = tzdetails::summary(0, false, {}, 0);
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(pieces[0].key, "tzc_ui_infoTextNone");
    EXPECT_EQ(pieces[1].key, "tzc_ui_infoTextLivePreviewStatus_0");
}

}   // namespace

namespace {

// The "before" column tells the first disagreeing stamp, in the order EXIF offset, QuickTime date, group partner,
// GPS, in hours with a sign and one fraction digit; a day or more only says so.
TEST(TimeZoneDetails, TheBeforeTextTellsTheFirstDifferenceInHours) {
    const QLocale c = QLocale::c();
    struct Case {
        const char* name;
        double exof, mdta, bundle, gps;
        QString text;
    };
    const Case cases[] = {
        {"NoDifference", 0, 0, 0, 0, QStringLiteral("D")},
        {"GpsOnly", 0, 0, 0, 1800, QStringLiteral("D  !  [ +0.5 ]")},
        {"PartnerBeforeGps", 0, 0, -7200, 1800, QStringLiteral("D  !  [ -2 ]")},
        {"QuickTimeBeforePartner", 0, 5400, -7200, 0, QStringLiteral("D  !  [ +1.5 ]")},
        {"ExifOffsetFirst", 3600, 5400, -7200, 1800, QStringLiteral("D  !  [ +1 ]")},
        {"BeyondADay", 0, 0, 90000, 0, QStringLiteral("D  !  [ > +24h ]")},
        {"BeyondADayBack", -86401, 0, 0, 0, QStringLiteral("D  !  [ > -24h ]")},
        {"ExactlyADay", 86400, 0, 0, 0, QStringLiteral("D  !  [ +24 ]")},
    };
    for (const Case& cs : cases) {
        SCOPED_TRACE(cs.name);
        TimeZoneRowDates dates;
        dates.diffEXXOFF = cs.exof;
        dates.diffMDTA = cs.mdta;
        dates.diffBundleSources = cs.bundle;
        dates.diffGPS = cs.gps;
        EXPECT_EQ(tzdetails::beforeText(QStringLiteral("D"), dates, c), cs.text);
    }
    // The locale's decimal separator.
    EXPECT_EQ(tzdetails::hoursDifferenceText(-5400, QLocale(QLocale::German)), QStringLiteral("-1,5"));
}

TEST(TimeZoneDetails, CellColours) {
    using tzdetails::CellColour;
    TimeZoneRowDates dates;
    EXPECT_EQ(tzdetails::beforeColour(dates, false), CellColour::Label);
    dates.diffGPS = 1800;
    EXPECT_EQ(tzdetails::beforeColour(dates, false), CellColour::Orange);
    dates.diffBundleSources = 600;
    EXPECT_EQ(tzdetails::beforeColour(dates, false), CellColour::Orange);
    EXPECT_EQ(tzdetails::beforeColour(dates, true), CellColour::Red);
    dates = {};
    dates.diffEXXOFF = 3600;
    EXPECT_EQ(tzdetails::beforeColour(dates, false), CellColour::Red);

    dates = {};
    EXPECT_EQ(tzdetails::afterColour(dates), CellColour::Label);
    dates.systemTargetIdent = true;
    EXPECT_EQ(tzdetails::afterColour(dates), CellColour::Disabled);
    dates.dstAmbiguousAtExportDep = true;
    EXPECT_EQ(tzdetails::afterColour(dates), CellColour::Orange);

    struct Case {
        bool own;
        QString target, source;
        CellColour colour;
    };
    const Case cases[] = {
        {true, "Asia/Tokyo", "", CellColour::Label},
        {false, "Asia/Tokyo", "_SYSTEM", CellColour::Disabled},
        {false, "_SYSTEM", "_SYSTEM", CellColour::Clear},
        {false, "_SYSTEM", "Europe/Berlin", CellColour::Disabled},
        {false, "", "", CellColour::Clear},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(tzdetails::changeColour(c.own, c.target, c.source), c.colour) << c.target.toStdString();
    }
}

// On a selected row's highlight the text keeps telling its warning: grey stays apart from white, red and orange are
// lightened and stand on a shadow, clear text stays invisible.
TEST(TimeZoneDetails, CellColoursOnTheHighlight) {
    using tzdetails::CellColour;
    const QColor red(Qt::red);
    const QColor orange(255, 149, 0);
    struct Case {
        CellColour colour;
        QColor drawn;
        QColor selected;
        bool shadow;
    };
    const Case cases[] = {
        {CellColour::Label, QColor(Qt::black), QColor(Qt::white), false},
        {CellColour::Disabled, QColor(Qt::gray), QColor(Qt::lightGray), false},
        {CellColour::Red, red, QColor::fromRgbF(1.0f, 0.3f, 0.3f), true},
        {CellColour::Orange, orange, QColor::fromRgbF(1.0f, (149 / 255.0f) * 0.7f + 0.3f, 0.3f), true},
        {CellColour::Clear, QColor(Qt::transparent), QColor(), false},
    };
    for (const Case& c : cases) {
        const tzdetails::SelectedTextColour got = tzdetails::selectedTextColour(c.colour, c.drawn);
        EXPECT_EQ(got.colour.isValid(), c.selected.isValid()) << static_cast<int>(c.colour);
        if (c.selected.isValid()) {
            EXPECT_EQ(got.colour.rgba(), c.selected.rgba()) << static_cast<int>(c.colour);
        }
        EXPECT_EQ(got.shadow, c.shadow) << static_cast<int>(c.colour);
    }
}

}   // namespace
