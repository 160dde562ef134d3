#include "previews/PreviewTileTexts.h"

#include "platform/DateFormatter.h"

#include <QtCore/QDateTime>
#include <QtCore/QTimeZone>

#include <gtest/gtest.h>

namespace {

using platform::Date;
using tile_texts::Facts;
using tile_texts::Tone;

Date textsDate(int y, int mo, int d, int h = 12, int mi = 0, int s = 0) {
    return Date::fromSecondsSince1970(
        static_cast<double>(QDateTime(QDate(y, mo, d), QTime(h, mi, s), QTimeZone::utc()).toSecsSinceEpoch()));
}

platform::TimeZone textsZone(const char* name) { return *platform::TimeZone::named(QLatin1String(name)); }

// Dates as "yyyy-MM-dd - HH:mm:ss" in the zone asked for; keys come back as themselves.
tile_texts::Context textsContext() {
    tile_texts::Context c;
    c.format = [](Date d, const platform::TimeZone& zone) {
        static const platform::DateFormatter formatter(QStringLiteral("yyyy-MM-dd - HH:mm:ss"));
        return formatter.format(d, zone);
    };
    c.nullDigits = [f = c.format](Date d, const platform::TimeZone& zone) {
        QString s = f(d, zone);
        for (QChar& ch : s) {
            if (ch.isDigit()) {
                ch = QLatin1Char('0');
            }
        }
        return s;
    };
    c.datePartLength = [](Date, const platform::TimeZone&) { return qsizetype(10); };
    c.text = [](const QString& key) { return key; };
    c.helpText = [](const QString& key) { return QStringLiteral("help:") + key; };
    return c;
}

Facts textsFacts(DateSource type, Date oldDate, Date newDate) {
    Facts f;
    f.type = type;
    f.oldDate = oldDate;
    f.newDate = newDate;
    f.sortNewDate = newDate;
    f.name = QStringLiteral("IMG_0001.JPG");
    f.displayName = QStringLiteral("IMG_0001.JPG");
    f.zones = {textsZone("UTC"), textsZone("UTC")};
    return f;
}

tile_texts::Texts textsOf(const Facts& f, const tile_texts::Context& c = textsContext(), int size = 2) {
    return tile_texts::textsFor(&f, c, size);
}

TEST(PreviewTileTexts, DateLinesFollowTheGroupOfTheDateSource) {
    const Date old = textsDate(2021, 6, 1, 10, 0, 0);
    const Date next = textsDate(2021, 6, 1, 11, 30, 0);
    struct Case {
        const char* name;
        DateSource type;
        QString oldText;
        Tone oldTone;
        QString newText;
        Tone newTone;
    };
    const Case cases[] = {
        {"empty tag: the new date with its digits zeroed", DateSource::EmptyModifyFileDate,
         QStringLiteral("0000-00-00 - 00:00:00"), Tone::Dimmed, QStringLiteral("2021-06-01 - 11:30:00"), Tone::Normal},
        {"metadata ignored: a dash on both lines", DateSource::StillMetadataIgnored, QStringLiteral(" \u23AF"),
         Tone::Dimmed, QStringLiteral(" \u23AF"), Tone::Dimmed},
        {"movie metadata ignored alike", DateSource::MovieMetadataIgnored, QStringLiteral(" \u23AF"), Tone::Dimmed,
         QStringLiteral(" \u23AF"), Tone::Dimmed},
    };
    for (const Case& c : cases) {
        const tile_texts::Texts t = textsOf(textsFacts(c.type, old, next));
        EXPECT_EQ(t.dateOld.text, c.oldText) << c.name;
        EXPECT_EQ(t.dateOld.tone, c.oldTone) << c.name;
        EXPECT_EQ(t.dateNew.shownText(), c.newText) << c.name;
        EXPECT_EQ(t.dateNew.tone, c.newTone) << c.name;
    }
}

TEST(PreviewTileTexts, IgnoredMetadataNumbersTheItemInTheWholeSource) {
    Facts f = textsFacts(DateSource::StillMetadataIgnored, textsDate(2020, 1, 1), textsDate(2020, 1, 1));
    f.indexInSourceFull = 11;
    const tile_texts::Texts t = textsOf(f);
    EXPECT_EQ(t.dateSource.text, QStringLiteral("imageType_13 ( # 12 )"));
    EXPECT_EQ(t.dateSource.tone, Tone::Dimmed);
}

TEST(PreviewTileTexts, FileDateOfTheImportOptionStandsInParentheses) {
    Facts f = textsFacts(DateSource::StillImportOption, textsDate(2020, 1, 1), textsDate(2020, 1, 2));
    f.fileModificationOld = textsDate(2019, 5, 5, 8);
    f.fileCreationOld = textsDate(2019, 4, 4, 9);
    tile_texts::Texts t = textsOf(f);
    EXPECT_EQ(t.dateOld.text, QStringLiteral("(2019-04-04 - 09:00:00)"));
    EXPECT_EQ(t.dateOld.tone, Tone::Dimmed);
    EXPECT_EQ(t.dateOld.toolTip, QStringLiteral("ignoredString"));
    // Without a creation date the modification date stands in.
    f.fileCreationOld.reset();
    t = textsOf(f);
    EXPECT_EQ(t.dateOld.text, QStringLiteral("(2019-05-05 - 08:00:00)"));
}

TEST(PreviewTileTexts, NewDateShowsOnlyWhatChanged) {
    const Date old = textsDate(2021, 6, 1, 10, 0, 0);
    struct Case {
        const char* name;
        Date next;
        QString shown;
        bool alignsRight;
        qsizetype keptStart;   // the part of the old text in the field's own colour
        qsizetype keptLength;
    };
    const Case cases[] = {
        {"time only: the new time under the old one", textsDate(2021, 6, 1, 11, 30, 0), QStringLiteral("11:30:00"),
         true, 0, 10},
        {"date only: the new date part", textsDate(2021, 6, 3, 10, 0, 0), QStringLiteral("2021-06-03"), false, 13, 8},
        {"both: the whole new date", textsDate(2021, 7, 3, 9, 0, 0), QStringLiteral("2021-07-03 - 09:00:00"), false, 0,
         0},
    };
    for (const Case& c : cases) {
        const tile_texts::Texts t = textsOf(textsFacts(DateSource::ExifOriginal, old, c.next));
        EXPECT_EQ(t.dateNew.shownText(), c.shown) << c.name;
        EXPECT_EQ(t.dateNew.alignsRight(), c.alignsRight) << c.name;
        EXPECT_EQ(t.dateNew.text, textsContext().format(c.next, textsZone("UTC"))) << c.name;
        EXPECT_EQ(t.dateOld.partStart, c.keptStart) << c.name;
        EXPECT_EQ(t.dateOld.partLength, c.keptLength) << c.name;
        if (c.keptLength > 0) {
            EXPECT_EQ(t.dateOld.tone, Tone::CompareDimmed) << c.name;
            EXPECT_EQ(t.dateOld.partTone, Tone::Normal) << c.name;
        } else {
            EXPECT_EQ(t.dateOld.tone, Tone::Normal) << c.name;
        }
    }
}

// The old date stands on the clock it was read on (the source zone), the new one on the clock the save writes it on
// (the target zone); they are unchanged when they read alike, so a new target zone alone is a change, and a shift
// that the zones take back is none.
TEST(PreviewTileTexts, OldAndNewDatesStandOnTheirOwnClocks) {
    const Date taken = textsDate(2021, 6, 1, 10, 0, 0);   // 10:00 UTC, 19:00 in Tokyo
    struct Case {
        const char* name;
        const char* source;
        const char* target;
        double shift;
        DateSource type;
        QString oldText;
        QString newShown;
    };
    const Case cases[] = {
        {"no zones, no shift: unchanged", "UTC", "UTC", 0, DateSource::ExifOriginal,
         QStringLiteral("2021-06-01 - 10:00:00"), QStringLiteral("unchangedString")},
        {"a target zone alone: the new time", "UTC", "Asia/Tokyo", 0, DateSource::ExifOriginal,
         QStringLiteral("2021-06-01 - 10:00:00"), QStringLiteral("19:00:00")},
        {"a target zone and an hour", "UTC", "Asia/Tokyo", 3600, DateSource::ExifOriginal,
         QStringLiteral("2021-06-01 - 10:00:00"), QStringLiteral("20:00:00")},
        {"a shift the zones take back: unchanged", "UTC", "Asia/Tokyo", -9 * 3600, DateSource::ExifOriginal,
         QStringLiteral("2021-06-01 - 10:00:00"), QStringLiteral("unchangedString")},
        {"the old date on the source clock", "America/New_York", "Asia/Tokyo", 0, DateSource::ExifOriginal,
         QStringLiteral("2021-06-01 - 06:00:00"), QStringLiteral("19:00:00")},
        {"the file date on the source clock", "America/New_York", "Asia/Tokyo", 0, DateSource::StillImportOption,
         QStringLiteral("(2021-06-01 - 06:00:00)"), QStringLiteral("2021-06-01 - 19:00:00")},
        {"an empty tag shaped like the new date", "UTC", "Asia/Tokyo", 0, DateSource::EmptyModifyFileDate,
         QStringLiteral("0000-00-00 - 00:00:00"), QStringLiteral("2021-06-01 - 19:00:00")},
    };
    for (const Case& c : cases) {
        Facts f = textsFacts(c.type, taken, taken.addingTimeInterval(c.shift));
        f.fileCreationOld = taken;
        f.zones = {textsZone(c.source), textsZone(c.target)};
        const tile_texts::Texts t = textsOf(f);
        EXPECT_EQ(t.dateOld.text, c.oldText) << c.name;
        EXPECT_EQ(t.dateNew.shownText(), c.newShown) << c.name;
    }
}

TEST(PreviewTileTexts, UnchangedDateAndItsDaylightSavingMark) {
    const Date d = textsDate(2021, 10, 31, 2, 30);
    Facts f = textsFacts(DateSource::ExifOriginal, d, d);
    tile_texts::Texts t = textsOf(f);
    EXPECT_EQ(t.dateNew.shownText(), QStringLiteral("unchangedString"));
    EXPECT_EQ(t.dateNew.tone, Tone::Dimmed);
    EXPECT_EQ(t.dateOld.tone, Tone::Normal);
    // The field that dated the item lies in a repeated hour: the old date turns orange.
    f.dstDivergence = DateKind::Original;
    t = textsOf(f);
    EXPECT_EQ(t.dateOld.tone, Tone::Warning);
}

TEST(PreviewTileTexts, DateSourceMarkedByItsOwnField) {
    struct Case {
        int type;
        uint64_t bits;
        bool marked;
    };
    const Case cases[] = {{1, 1, true},  {2, 2, true},  {3, 4, true},  {4, 4, true},  {15, 2, true},  {16, 1, true},
                          {17, 4, true}, {18, 4, true}, {1, 2, false}, {5, 7, false}, {15, 0, false}, {3, 0, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(tile_texts::isDateSourceMarked(dateSource::fromNumber(c.type), DateKinds::fromNumber(c.bits)),
                  c.marked)
            << c.type << " / " << c.bits;
    }
}

TEST(PreviewTileTexts, FileSystemDatesBefore1970AreMarked) {
    struct Case {
        const char* name;
        Date old;
        bool marked;
    };
    const Case cases[] = {
        {"one second before 1970", Date::fromSecondsSince1970(-1), true},
        {"1970 itself", Date::fromSecondsSince1970(0), false},
        {"later", textsDate(1999, 1, 1), false},
    };
    for (const Case& c : cases) {
        const tile_texts::Texts t = textsOf(textsFacts(DateSource::TiffPreferringFileDate, c.old, c.old));
        EXPECT_EQ(t.dateOld.tone == Tone::Error, c.marked) << c.name;
        EXPECT_EQ(t.dateOld.toolTip == QStringLiteral("help:filesytemDate<1970Warning"), c.marked) << c.name;
        // The unchanged new date before 1970 goes light red too.
        EXPECT_EQ(t.dateNew.tone == Tone::LightError, c.marked) << c.name;
    }
    // A changed new date before 1970 is red.
    const tile_texts::Texts moved = textsOf(textsFacts(
        DateSource::MovieHeaderCreation, Date::fromSecondsSince1970(-7200), Date::fromSecondsSince1970(-3600)));
    EXPECT_EQ(moved.dateNew.tone, Tone::Error);
    EXPECT_EQ(moved.dateOld.tone, Tone::LightError);
    EXPECT_EQ(moved.dateOld.partTone, Tone::Error);
}

TEST(PreviewTileTexts, SaveErrorsMarkBothDateLinesUnlessTheZoneIsMarked) {
    Facts f = textsFacts(DateSource::ExifOriginal, textsDate(2021, 6, 1, 10), textsDate(2021, 6, 1, 11));
    f.saveErrorTime = true;
    tile_texts::Texts t = textsOf(f);
    EXPECT_EQ(t.dateNew.tone, Tone::Error);
    EXPECT_EQ(t.dateOld.toolTip, QStringLiteral("errorString_date"));
    EXPECT_EQ(t.dateNew.toolTip, QStringLiteral("errorString_date"));
    f.dstAmbiguityAtImport = DateKind::Original;
    t = textsOf(f);
    EXPECT_TRUE(t.dateOld.toolTip.isEmpty());
    EXPECT_TRUE(t.dateNew.toolTip.isEmpty());
    EXPECT_EQ(t.dateOld.tone, Tone::ZoneWarning);
    EXPECT_EQ(t.dateOld.partTone, Tone::Warning);
}

TEST(PreviewTileTexts, DateSourceKeysAndCorrectionNotes) {
    struct Case {
        const char* name;
        int type;
        bool creaXmp;
        bool adds;
        TagAdds tagAdd;
        bool hasExifOriginal;
        const char* key;
    };
    const Case cases[] = {
        {"XMP original with tags added", 1, true, true, {}, true, "imageType_1x_add"},
        {"XMP original", 1, true, false, {}, true, "imageType_1x"},
        {"added original tag", 3, false, true, TagAdd::DateTimeOriginal, true, "imageType_3_add"},
        {"no EXIF original to add to", 2, false, true, {}, false, "imageType_2_add"},
        {"other tags added only", 2, false, true, TagAdd::CreateDate, true, "imageType_2"},
        {"plain", 16, false, false, {}, false, "imageType_16"},
    };
    for (const Case& c : cases) {
        Facts f = textsFacts(dateSource::fromNumber(c.type), textsDate(2020, 1, 1), textsDate(2020, 1, 1));
        f.creaXmp = c.creaXmp;
        f.addsExifTags = c.adds;
        f.tagAddType = c.tagAdd;
        f.hasExifOriginalOld = c.hasExifOriginal;
        EXPECT_EQ(tile_texts::dateSourceKey(f), QLatin1String(c.key)) << c.name;
    }
    Facts f = textsFacts(DateSource::MovieHeaderCreation, textsDate(2020, 1, 1), textsDate(2020, 1, 1));
    f.timeZoneChange = true;
    f.harmonizationChanged = true;
    const tile_texts::Texts t = textsOf(f);
    EXPECT_EQ(t.dateSource.text, QStringLiteral("imageType_16 formatType_correction_addon"));
    EXPECT_EQ(t.dateSource.toolTip, QStringLiteral("imageType_16\nformatType_correction_tzc_description,\n"
                                                   "formatType_correction_group_description"));
}

TEST(PreviewTileTexts, LiveMovesColourAndDimTheTiles) {
    const Date old = textsDate(2021, 6, 1, 10);
    Facts f = textsFacts(DateSource::ExifOriginal, old, old);
    f.liveDate = textsDate(2021, 6, 1, 12);
    f.liveMarkerSet = true;
    tile_texts::Context c = textsContext();
    // A keyboard move of this item, whose saved live date differs from its date: the new date in the live colour.
    Facts moved = textsFacts(DateSource::ExifOriginal, old, textsDate(2021, 6, 1, 11));
    moved.liveDate = f.liveDate;
    c.liveMoveInProgress = true;
    c.liveMoveCoversItem = true;
    EXPECT_EQ(textsOf(moved, c).dateNew.tone, Tone::Live);
    c.liveMoveCoversItem = false;
    EXPECT_EQ(textsOf(moved, c).dateNew.tone, Tone::Normal);
    // Armed, not moving this item: the tile at half opacity.
    c = textsContext();
    c.liveMoveEnabled = true;
    c.liveMoveAffectsItem = false;
    EXPECT_EQ(textsOf(f, c).tileOpacity, 0.5);
    // A previewed order: a tile with a live time shows it; one without (not the active tile) is dimmed.
    c = textsContext();
    c.hasTempSource = true;
    const tile_texts::Texts live = textsOf(f, c);
    EXPECT_EQ(live.dateNew.shownText(), QStringLiteral("12:00:00"));
    EXPECT_EQ(live.dateNew.tone, Tone::Live);
    EXPECT_EQ(live.tileOpacity, 1.0);
    Facts still = textsFacts(DateSource::ExifOriginal, old, old);
    EXPECT_EQ(textsOf(still, c).tileOpacity, 0.5);
    c.isActiveTile = true;
    EXPECT_EQ(textsOf(still, c).tileOpacity, 1.0);
}

TEST(PreviewTileTexts, SearchMarksTheNameOnlyWhereBothNamesHoldIt) {
    tile_texts::Context c = textsContext();
    c.searchText = QStringLiteral("img_0001");
    Facts f = textsFacts(DateSource::ExifOriginal, textsDate(2020, 1, 1), textsDate(2020, 1, 1));
    f.name = QStringLiteral("IMG_0001.JPG (+.xmp )");
    tile_texts::Texts t = textsOf(f, c);
    EXPECT_EQ(t.filename.markStart, 0);
    EXPECT_EQ(t.filename.markLength, 8);
    // In the display name only: no mark.
    f.name = QStringLiteral("renamed.jpg");
    t = textsOf(f, c);
    EXPECT_EQ(t.filename.markLength, 0);
}

TEST(PreviewTileTexts, EmptyTileShowsTheCaptionsOnlyInTheSmallSize) {
    const tile_texts::Texts small = tile_texts::textsFor(nullptr, textsContext(), 1);
    EXPECT_EQ(small.filename.text, QStringLiteral("previewLabel_filename"));
    EXPECT_EQ(small.dateNew.shownText(), QStringLiteral("previewLabel_dateNew"));
    EXPECT_EQ(small.filename.tone, Tone::Label);
    EXPECT_DOUBLE_EQ(small.boxOpacity, 0.3);
    const tile_texts::Texts large = tile_texts::textsFor(nullptr, textsContext(), 2);
    EXPECT_TRUE(large.filename.text.isEmpty());
    EXPECT_TRUE(large.dateOld.text.isEmpty());
    EXPECT_EQ(tile_texts::fontPointSize(1, false), 9);
    EXPECT_EQ(tile_texts::fontPointSize(1, true), 10);
    EXPECT_EQ(tile_texts::fontPointSize(3, true), 11);
}

TEST(PreviewTileTexts, DisplaySizeFollowsTheWidthWithHysteresis) {
    const tile_texts::SizeThresholds t = tile_texts::thresholds(120, 132, 41);
    ASSERT_EQ(t.large, 120 + 40 + 47);
    ASSERT_EQ(t.huge, 132 + 40 + 102);
    struct Case {
        const char* name;
        double width;
        int from;
        int to;
    };
    const Case cases[] = {
        {"no side tile", 0, 2, 1},
        {"at the large threshold", t.large, 2, 1},
        {"just above it", t.large + 0.5, 1, 2},
        {"at the huge threshold from small", t.huge, 1, 2},
        {"above the huge threshold", t.huge + 1, 1, 3},
        {"huge stays within a point above large", t.large + 0.5, 3, 3},
        {"huge shrinks a point above large", t.large + 1, 3, 2},
        {"large stays large", t.huge - 10, 2, 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(tile_texts::displaySizeFor(c.width, t, c.from), c.to) << c.name;
    }
}

TEST(PreviewTileTexts, BoxFramesComeFromTheSetUpFramesNotFromTheLastSize) {
    const double width = 300;
    const double caption = 41;
    const tile_texts::BoxFrames small = tile_texts::boxFrames(1, width, caption);
    const tile_texts::BoxFrames large = tile_texts::boxFrames(2, width, caption);
    const tile_texts::BoxFrames huge = tile_texts::boxFrames(3, width, caption);
    const double d = caption - 1 + 11;
    EXPECT_FALSE(small.captionsShown);
    EXPECT_TRUE(huge.captionsShown);
    for (size_t row = 0; row < 4; ++row) {
        EXPECT_EQ(large.values[row].x() - small.values[row].x(), d);
        EXPECT_EQ(small.values[row].width() - large.values[row].width(), d);
        EXPECT_EQ(huge.values[row], large.values[row].adjusted(0, -1, 0, 1));
    }
    // However often the box grows and shrinks, each size gives the same frames (no drift of the source caption).
    EXPECT_EQ(tile_texts::boxFrames(2, width, caption).captions, large.captions);
    EXPECT_EQ(tile_texts::boxFrames(1, width, caption).captions, small.captions);
}

}   // namespace
