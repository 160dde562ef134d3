#include "shell/info/MediaInfoContent.h"

#include "platform/DateFormatter.h"
#include "tests/support/TestSupport.h"

#include <QtCore/QDateTime>
#include <QtCore/QTimeZone>

#include <gtest/gtest.h>

// Inside the namespace under test, so that its names stay out of the other tests of a unity unit.
namespace media_info {

using platform::Date;
using testing_support::utcDate;

namespace {

// Keys stand for their texts, so the tables read the decisions; the completed help text is marked as such.
QString infoTestKey(const QString& key) { return QStringLiteral("[%1]").arg(key); }
QString infoTestHelp(const QString& key) { return QStringLiteral("{%1}").arg(key); }

// Dates as "2021-07-04 - 08:30:00" in the zone asked for: a date part of 10 characters, " - ", the time.
DateTexts infoTestDates() {
    DateTexts t;
    t.full = [](Date d, const platform::TimeZone& zone) {
        static const platform::DateFormatter formatter(QStringLiteral("yyyy-MM-dd - HH:mm:ss"));
        return formatter.format(d, zone);
    };
    t.nullDigits = [t](Date d, const platform::TimeZone& zone) {
        QString s = t.full(d, zone);
        for (QChar& c : s) {
            if (c.isDigit()) {
                c = QLatin1Char('0');
            }
        }
        return s;
    };
    t.datePartLength = [](Date, const platform::TimeZone&) { return qsizetype(10); };
    t.timeWidth = [](const QString& text) { return 7.0 * double(text.size()); };
    return t;
}

DateRowLook infoRow(const DateRowFacts& facts) { return dateRow(facts, infoTestDates(), infoTestKey, infoTestHelp); }

platform::TimeZone infoZone(const char* name) { return *platform::TimeZone::named(QLatin1String(name)); }

// A row's facts with both its clocks in UTC.
DateRowFacts infoUtcFacts() {
    DateRowFacts facts;
    facts.zones = {infoZone("UTC"), infoZone("UTC")};
    return facts;
}

}   // namespace

// The warning list: one warning as it stands, several as bullets; a save error names the link to the log without a
// file-state text and introduces that text with a colon when there is one; a major difference with neither zone
// flag shows the icon without a text; the ambiguity's addition follows the partner's choice.
TEST(MediaInfoContent, WarningListByTheItemsConditions) {
    AlertFacts one;
    one.emptyMetaTags = true;
    Alerts a = alerts(one, infoTestKey, infoTestHelp);
    EXPECT_TRUE(a.any);
    EXPECT_EQ(alertListText(a.texts), QStringLiteral("[alertString_emptyTags]"));

    AlertFacts two = one;
    two.preferringFileDate = true;
    a = alerts(two, infoTestKey, infoTestHelp);
    EXPECT_EQ(alertListText(a.texts),
              QStringLiteral("\u2022\t[alertString_emptyTags]\n\n\u2022\t[alertString_preferringFileDate]"));
    EXPECT_EQ(alertToolTip(alertListText(a.texts)),
              QStringLiteral("\u2022 [alertString_emptyTags]\n\n\u2022 [alertString_preferringFileDate]"));

    AlertFacts saveError;
    saveError.hasBundleSaveError = true;
    EXPECT_EQ(alerts(saveError, infoTestKey, infoTestHelp).texts,
              QStringList{QStringLiteral("[alertString_error_save]. ([alertString_error_link])")});
    saveError.renameError = 2;
    saveError.stateText = QStringLiteral("Changed on disk");
    saveError.unchangedState = FileState::Missing;
    saveError.hasDependent = true;
    EXPECT_EQ(alerts(saveError, infoTestKey, infoTestHelp).texts,
              (QStringList{QStringLiteral("[alertString_error_saveRename]:"),
                           QStringLiteral("Changed on disk\n\n[preSaveSummary_error_07_notFound_details]")}));

    AlertFacts major;
    major.majorDateDifference = true;
    a = alerts(major, infoTestKey, infoTestHelp);
    EXPECT_TRUE(a.any);
    EXPECT_TRUE(a.texts.isEmpty());
    major.diffTimezone = true;
    major.possWrongTimezone = true;
    major.minorDateDifferences = true;   // a major difference hides the minor one
    EXPECT_EQ(alerts(major, infoTestKey, infoTestHelp).texts,
              (QStringList{QStringLiteral("[alertString_majorDateDifference_withInfos]"),
                           QStringLiteral("[alertString_majorDateDifference]")}));

    AlertFacts ambiguous;
    ambiguous.dstAmbiguityAtImport = true;
    ambiguous.dependentAmbiguousAtImport = true;
    ambiguous.hasDependent = true;
    ambiguous.dependentUsesAltTime = true;
    ambiguous.metaLessWith70Problem = true;
    EXPECT_EQ(alerts(ambiguous, infoTestKey, infoTestHelp).texts,
              (QStringList{QStringLiteral("{filesytemDate<1970Warning}"),
                           QStringLiteral("[alertString_dstAmbiguityAtImport]\n\n"
                                          "[ambiguityCorrection_onMessage_bundleDependent]")}));

    EXPECT_FALSE(alerts(AlertFacts{}, infoTestKey, infoTestHelp).any);
}

// Where the date came from, by date source and the XMP and tag-addition flags; corrections add a note and a tool tip.
TEST(MediaInfoContent, MetadataTypeLine) {
    struct Case {
        DateSource type;
        bool tiffOld, exifOld, crea, modi, adds;
        const char* key;
    };
    const Case cases[] = {
        {DateSource::AviDate, false, false, false, false, false, "formatType_mov_riff"},
        {DateSource::EmptyMovieHeaderFileDate, false, false, false, false, false, "formatType_mov_qt_mvhd"},
        {DateSource::MovieMetadata, true, false, false, false, false, "formatType_mov_qt_mdta+mvhd"},
        {DateSource::MovieMetadata, false, false, false, false, false, "formatType_mov_qt_mdta"},
        {DateSource::ExifOriginal, true, true, false, false, false, "formatType_std"},
        {DateSource::ExifOriginal, false, true, false, false, false, "formatType_exif"},
        {DateSource::TiffModify, true, false, false, false, false, "formatType_tiff"},
        {DateSource::StillFileDate, false, false, false, false, false, "formatType_exif"},
        {DateSource::ExifOriginal, false, true, true, false, false, "formatType_exif_xmp"},
        {DateSource::ExifOriginal, true, true, true, false, false, "formatType_exif_xmp_tiff"},
        {DateSource::ExifOriginal, true, true, true, true, false, "formatType_std_xmp"},
        {DateSource::TiffModify, true, false, false, true, false, "formatType_tiff_xmp"},
        {DateSource::ExifOriginal, true, true, true, true, true, "formatType_std"},   // tags to add: read as EXIF
    };
    for (const Case& c : cases) {
        TypeFacts f;
        f.type = c.type;
        f.hasTiffOld = c.tiffOld;
        f.hasExifOriginalOrDigitizedOld = c.exifOld;
        f.creaXmp = c.crea;
        f.modiXmp = c.modi;
        f.addsExifTags = c.adds;
        const TypeLine line = typeLine(f, infoTestKey);
        EXPECT_EQ(line.typeKey, QLatin1String(c.key)) << dateSource::number(c.type);
        EXPECT_TRUE(line.toolTip.isEmpty());
    }

    TypeFacts corrected;
    corrected.type = DateSource::MovieHeaderCreation;
    corrected.timeZoneChange = true;
    corrected.movieHeaderCorrection = true;
    corrected.harmonizationChanged = true;
    corrected.saveErrorTagAdd = true;
    const TypeLine line = typeLine(corrected, infoTestKey);
    EXPECT_EQ(line.text, QStringLiteral("[formatType_mov_qt_mvhd] [formatType_correction_addon]"));
    EXPECT_EQ(line.toolTip, QStringLiteral("[formatType_mov_qt_mvhd]\n[formatType_correction_tzc_description],\n"
                                           "[formatType_correction_mov_description],\n"
                                           "[formatType_correction_group_description]"));
    EXPECT_EQ(line.tone, Tone::DimmedAlert);
    // The movie header correction concerns header dates only.
    corrected.type = DateSource::MovieMetadata;
    EXPECT_EQ(typeLine(corrected, infoTestKey).correctionKeys.size(), 2);
}

// The EXIF rows: an empty tag the save will add shows "(-)", one it will not add the zero-digit shape of the new date;
// a TIFF date set to now shows "now"; a change of the time alone keeps the old date part in its own colour and shows
// only the new time; a missing tag shows "-".
TEST(MediaInfoContent, ExifDateRows) {
    const Date morning = utcDate(2021, 7, 4, 8, 30, 0);

    DateRowFacts placeholder = infoUtcFacts();
    placeholder.row = 1;
    placeholder.oldDate = Date::distantPast();
    placeholder.newDate = morning;
    placeholder.addsThisTag = true;
    DateRowLook look = infoRow(placeholder);
    EXPECT_EQ(look.oldField.text, QStringLiteral("(-)"));
    EXPECT_EQ(look.oldField.tone, Tone::Dimmed);
    EXPECT_EQ(look.newField.text, QStringLiteral("2021-07-04 - 08:30:00"));
    EXPECT_TRUE(look.changed);
    placeholder.addsThisTag = false;
    EXPECT_EQ(infoRow(placeholder).oldField.text, QStringLiteral("0000-00-00 - 00:00:00"));

    DateRowFacts tiffNow = infoUtcFacts();
    tiffNow.row = 3;
    tiffNow.oldDate = morning;
    tiffNow.newDate = Date::distantFuture();
    look = infoRow(tiffNow);
    EXPECT_EQ(look.newField.text, QStringLiteral("[nowString]"));
    EXPECT_EQ(look.oldField.tone, Tone::Dimmed);

    DateRowFacts timeOnly = infoUtcFacts();
    timeOnly.row = 2;
    timeOnly.oldDate = morning;
    timeOnly.newDate = utcDate(2021, 7, 4, 9, 0, 0);
    look = infoRow(timeOnly);
    EXPECT_EQ(look.newField.text, QStringLiteral("09:00:00"));
    EXPECT_EQ(look.oldField.partStart, 0);
    EXPECT_EQ(look.oldField.partLength, 10);
    EXPECT_EQ(look.newRightMargin, 16.0);
    // The day alone: the old time keeps its colour, the new day ends where the old day ends.
    timeOnly.newDate = utcDate(2021, 7, 5, 8, 30, 0);
    look = infoRow(timeOnly);
    EXPECT_EQ(look.newField.text, QStringLiteral("2021-07-05"));
    EXPECT_EQ(look.oldField.partStart, 13);
    EXPECT_EQ(look.newRightMargin, 7.0 * 11 + 16.0);   // " - 08:30:00" stands in for the hidden time
    // Both: the whole old text keeps its colour; an ambiguous new date is marked adapted.
    timeOnly.newDate = utcDate(2022, 1, 1, 0, 0, 0);
    timeOnly.ambiguousNewDate = true;
    look = infoRow(timeOnly);
    EXPECT_EQ(look.oldField.partLength, look.oldField.text.size());
    EXPECT_EQ(look.newField.tone, Tone::Adapted);

    DateRowFacts unchanged = infoUtcFacts();
    unchanged.oldDate = morning;
    unchanged.newDate = morning;
    look = infoRow(unchanged);
    EXPECT_EQ(look.newField.text, QStringLiteral("[unchangedString]"));
    EXPECT_EQ(look.newField.tone, Tone::Dimmed);
    // A time error: the old field is the alert, with the error as tool tip on both.
    unchanged.saveErrorTime = true;
    look = infoRow(unchanged);
    EXPECT_EQ(look.oldField.tone, Tone::Alert);
    EXPECT_EQ(look.newField.tone, Tone::DimmedAlert);
    EXPECT_EQ(look.newField.toolTip, QStringLiteral("[errorString_date]"));
    // A daylight-saving mark colours an unchanged old date as adapted.
    unchanged.saveErrorTime = false;
    unchanged.dstMarked = true;
    EXPECT_EQ(infoRow(unchanged).oldField.tone, Tone::Adapted);

    DateRowFacts missing = infoUtcFacts();
    missing.row = 1;
    missing.ignoredEmbeddedMetas = true;
    look = infoRow(missing);
    EXPECT_EQ(look.oldField.text, QStringLiteral("-"));
    EXPECT_EQ(look.newField.tone, Tone::Alert);
}

// The file-system rows: a date before 1970 shows the help text as tool tip in alert colours ("unchanged" dimmed);
// an import-option date is shown in parentheses; ignored metadata leaves the new modification date unused.
TEST(MediaInfoContent, FileSystemDateRows) {
    const Date before1970 = utcDate(1965, 3, 1, 12, 0, 0);
    DateRowFacts creation = infoUtcFacts();
    creation.row = 4;
    creation.oldDate = before1970;
    creation.newDate = before1970;
    DateRowLook look = infoRow(creation);
    EXPECT_EQ(look.newField.text, QStringLiteral("[unchangedString]"));
    EXPECT_EQ(look.oldField.tone, Tone::Alert);
    EXPECT_EQ(look.newField.tone, Tone::DimmedAlert);
    EXPECT_EQ(look.oldField.toolTip, QStringLiteral("{filesytemDate<1970Warning}"));
    EXPECT_EQ(look.newField.toolTip, QStringLiteral("{filesytemDate<1970Warning}"));

    creation.newDate = utcDate(1965, 3, 1, 13, 0, 0);
    look = infoRow(creation);
    EXPECT_EQ(look.oldField.tone, Tone::DimmedAlert);
    EXPECT_EQ(look.oldField.partTone, Tone::Alert);
    EXPECT_EQ(look.newField.tone, Tone::Alert);

    DateRowFacts importOption = infoUtcFacts();
    importOption.row = 4;
    importOption.type = DateSource::StillImportOption;
    importOption.oldDate = utcDate(2020, 1, 1);
    importOption.newDate = utcDate(2020, 1, 1);
    look = infoRow(importOption);
    EXPECT_EQ(look.oldField.text, QStringLiteral("(2020-01-01 - 00:00:00)"));
    EXPECT_EQ(look.oldField.toolTip, QStringLiteral("[ignoredString]"));
    EXPECT_EQ(look.newField.text, QStringLiteral("2020-01-01 - 00:00:00"));

    DateRowFacts ignored = infoUtcFacts();
    ignored.row = 5;
    ignored.type = DateSource::StillMetadataIgnored;
    ignored.oldDate = utcDate(2020, 1, 1);
    ignored.newDate = utcDate(2021, 1, 1);
    look = infoRow(ignored);
    EXPECT_EQ(look.oldField.text, QStringLiteral("-"));
    EXPECT_EQ(look.newField.text, QStringLiteral("-"));
    ignored.row = 4;
    ignored.type = DateSource::StillFileDate;
    ignored.oldDate.reset();
    EXPECT_EQ(infoRow(ignored).newField.text, QStringLiteral("2021-01-01 - 00:00:00"));
}

// Each row's old value on the clock it was read on (the source zone), its new value on the clock the save writes it
// on (the target zone): a target zone alone is a change for every row, a shift the zones take back is none.
TEST(MediaInfoContent, RowsShowOldAndNewValuesOnTheirOwnClocks) {
    const Date taken = utcDate(2021, 7, 4, 8, 30, 0);   // 17:30 in Tokyo, 04:30 in New York
    struct Case {
        const char* name;
        int row;
        const char* source;
        const char* target;
        double shift;
        QString oldText;
        QString newText;
        bool changed;
    };
    const Case cases[] = {
        {"EXIF, no zones: unchanged", 1, "UTC", "UTC", 0, QStringLiteral("2021-07-04 - 08:30:00"),
         QStringLiteral("[unchangedString]"), false},
        {"EXIF, a target zone alone", 1, "UTC", "Asia/Tokyo", 0, QStringLiteral("2021-07-04 - 08:30:00"),
         QStringLiteral("17:30:00"), true},
        {"digitized, a target zone and an hour", 2, "UTC", "Asia/Tokyo", 3600, QStringLiteral("2021-07-04 - 08:30:00"),
         QStringLiteral("18:30:00"), true},
        {"TIFF, a shift the zones take back", 3, "UTC", "Asia/Tokyo", -9 * 3600,
         QStringLiteral("2021-07-04 - 08:30:00"), QStringLiteral("[unchangedString]"), false},
        {"EXIF, old on the source clock", 1, "America/New_York", "Asia/Tokyo", 0,
         QStringLiteral("2021-07-04 - 04:30:00"), QStringLiteral("17:30:00"), true},
        {"file creation, a target zone alone", 4, "UTC", "Asia/Tokyo", 0, QStringLiteral("2021-07-04 - 08:30:00"),
         QStringLiteral("17:30:00"), true},
        {"file modification, a day later in Tokyo", 5, "UTC", "Asia/Tokyo", 8 * 3600,
         QStringLiteral("2021-07-04 - 08:30:00"), QStringLiteral("2021-07-05 - 01:30:00"), true},
    };
    for (const Case& c : cases) {
        DateRowFacts facts;
        facts.row = c.row;
        facts.oldDate = taken;
        facts.newDate = taken.addingTimeInterval(c.shift);
        facts.zones = {infoZone(c.source), infoZone(c.target)};
        const DateRowLook look = infoRow(facts);
        EXPECT_EQ(look.oldField.text, c.oldText) << c.name;
        EXPECT_EQ(look.newField.text, c.newText) << c.name;
        EXPECT_EQ(look.changed, c.changed) << c.name;
    }
}

// Sizes: the stored size maps to a control size in reverse order, each with its margins and row height; the date
// columns grow only beyond the size's threshold.
TEST(MediaInfoContent, SizesAndDateColumnWidth) {
    struct Case {
        int64_t setting;
        int controlSize;
        double margin, rowHeight, base, threshold;
    };
    for (const Case& c : {Case{0, 2, 10, 11, 148, 130}, Case{1, 1, 11, 14, 198, 170}, Case{2, 0, 13, 18, 230, 200},
                          Case{7, 0, 13, 18, 230, 200}}) {
        const int size = controlSizeForSetting(c.setting);
        EXPECT_EQ(size, c.controlSize) << c.setting;
        EXPECT_EQ(sizeMetrics(size).margin, c.margin);
        EXPECT_EQ(sizeMetrics(size).rowHeight, c.rowHeight);
        EXPECT_EQ(dateColumnWidth(size, c.threshold - 20), c.base);
        EXPECT_EQ(dateColumnWidth(size, c.threshold + 12), c.base + 12);
    }
}

// Following the selection: the thumbnail must be at least as wide as the threshold (7 points, 35 in full screen)
// to keep the popover; a hidden one reopens only when the thumbnail is wider than that.
TEST(MediaInfoContent, FollowingTheSelection) {
    struct Case {
        bool selection;
        double width;
        bool fullscreen, shown, hidden, sizing;
        Follow expected;
    };
    const Case cases[] = {
        {true, 8, false, false, true, false, Follow::Reopen},
        {true, 7, false, false, true, false, Follow::Nothing},   // equal: no reopening
        {true, 7, false, true, false, false, Follow::Move},
        {true, 6.5, false, true, false, false, Follow::Hide},
        {true, 30, true, true, false, false, Follow::Hide},
        {true, 36, true, false, true, false, Follow::Reopen},
        {false, 0, false, true, false, false, Follow::Hide},
        {false, 0, false, true, false, true, Follow::Nothing},   // the strip's height is being dragged
        {false, 0, false, false, true, false, Follow::Nothing},   // hidden already
    };
    for (const Case& c : cases) {
        FollowFacts f{c.selection, c.width, c.fullscreen, c.shown, c.hidden, c.sizing};
        EXPECT_EQ(follow(f), c.expected) << c.width << " fullscreen " << c.fullscreen;
    }
}

// The popover stands on the preferred side and flips when that side has no room; its arrow points at the anchor.
// The alert popover's anchor moves by the icon's tag.
TEST(MediaInfoContent, PlacementAndAlertAnchor) {
    const QRectF room(0, 0, 1000, 700);
    Placement p = place(QRectF(100, 100, 80, 60), QSizeF(300, 200), room, Side::Below);
    EXPECT_EQ(p.side, Side::Below);
    EXPECT_EQ(p.frame, QRectF(0, 160, 300, 200 + kArrowSize));
    EXPECT_EQ(p.arrowAt, 140);
    // A strip at the window's bottom: no room below, so above.
    p = place(QRectF(900, 600, 80, 60), QSizeF(300, 200), room, Side::Below);
    EXPECT_EQ(p.side, Side::Above);
    EXPECT_EQ(p.frame, QRectF(700, 600 - 200 - kArrowSize, 300, 200 + kArrowSize));
    p = place(QRectF(900, 300, 50, 50), QSizeF(200, 100), room, Side::Right);
    EXPECT_EQ(p.side, Side::Left);

    const QRectF base(100, 50, 300, 20);
    EXPECT_EQ(alertAnchor(base, 13), QRectF(88, 50, 324, 20));
    EXPECT_EQ(alertAnchor(base, 99), QRectF(105, 50, 300, 20));
    EXPECT_EQ(alertAnchor(base, 0), QRectF(83, 50, 300, 20));
    EXPECT_EQ(alertAnchor(base, 3), QRectF(117, 50, 266, 20));
}

// The location button: a grouped item without a place of its own is faint unless a place was added; the group's
// own pin is red with the change named first; a save error alone is red.
TEST(MediaInfoContent, LocationButton) {
    LocationFacts f;
    EXPECT_FALSE(locationLook(f, true, infoTestKey).visible);
    EXPECT_EQ(locationLook(f, true, infoTestKey).margin, 17.0);
    f.hasLocationExtra = true;
    f.grouped = true;
    LocationLook look = locationLook(f, true, infoTestKey);
    EXPECT_EQ(look.margin, 46.0);
    EXPECT_EQ(look.opacity, 0.35);
    EXPECT_EQ(look.tint, Tint::Plain);
    f.addedLocation = AddedLocation::ByUser;
    EXPECT_EQ(locationLook(f, true, infoTestKey).opacity, 1.0);

    f.needsOwnGroupPin = true;
    f.refGroupLocationChange = true;
    f.refAddedLocation = true;
    f.refLinkedToTracks = true;
    look = locationLook(f, false, infoTestKey);
    EXPECT_EQ(look.tint, Tint::RedBlended);
    EXPECT_EQ(look.toolTip, QStringLiteral("[locationInfo_addedByTrackLocation]\n\n[locationInfo_groupDifference]"));

    LocationFacts saveError;
    saveError.hasLocationExtra = true;
    saveError.saveErrorLocation = true;
    look = locationLook(saveError, true, infoTestKey);
    EXPECT_EQ(look.tint, Tint::Red);
    EXPECT_EQ(look.toolTip, QStringLiteral("[locationInfo_saveError]"));
}

// The palettes: display mode 1 writes white on its dark gradient; the light popover of mode 2 darkens its alert red.
TEST(MediaInfoContent, PalettesOfTheDisplayModes) {
    const Palette dark = palette(InfoDisplayMode::DarkPanel, false, false);
    EXPECT_EQ(dark.std, QColor(Qt::white));
    EXPECT_EQ(dark.dimmedAdapted, QColor::fromRgbF(1.0f, 0.78f, 0.52f));
    const Palette light = palette(InfoDisplayMode::Plain, false, false, QColor(Qt::black));
    EXPECT_EQ(light.std, QColor(Qt::black));
    EXPECT_LT(light.alert.lightnessF(), dark.alert.lightnessF());
    EXPECT_EQ(light.color(Tone::Live), light.std);   // no live move: the live colour is the standard one
    EXPECT_EQ(lensText(QStringLiteral("Canon EOS 5D"), QStringLiteral("Canon EOS 5D 24-105mm")),
              QStringLiteral("24-105mm"));
    EXPECT_EQ(lensText(QStringLiteral("-"), QString()), QStringLiteral("-"));
}

// The image search marks its first match in the shown name, only in the centre tile's guest view and only when the
// item's display name holds the search as well (a dependent's own name may differ from the group's).
TEST(MediaInfoContent, TheGuestViewMarksTheImageSearchInTheName) {
    struct Case {
        const char* name;
        const char* display;
        const char* search;
        bool guest;
        qsizetype start;   // -1: no mark
        qsizetype length;
    };
    const Case cases[] = {
        {"IMG_0042.JPG", "IMG_0042.JPG", "0042", true, 4, 4},
        {"IMG_0042.JPG", "IMG_0042.JPG", "img", true, 0, 3},   // case ignored
        {"a_b_a_b.jpg", "a_b_a_b.jpg", "A_B", true, 0, 3},   // the first match only
        {"IMG_0042.JPG", "IMG_0042.JPG", "0042", false, -1, 0},   // in its popover: none
        {"IMG_0042.JPG", "IMG_0042.JPG", "", true, -1, 0},
        {"IMG_0042.JPG", "IMG_0042.JPG", "0043", true, -1, 0},
        {"IMG_0042.MOV", "IMG_0042.JPG", "JPG", true, -1, 0},   // the display name holds it, the name not
        {"IMG_0042.JPG", "Holiday", "0042", true, -1, 0},   // the name holds it, the display name not
    };
    for (const Case& c : cases) {
        const std::optional<NameMatch> match = nameSearchMatch(QString::fromUtf8(c.name), QString::fromUtf8(c.display),
                                                               QString::fromUtf8(c.search), c.guest);
        SCOPED_TRACE(std::string(c.name) + " / " + c.search);
        if (c.start < 0) {
            EXPECT_FALSE(match.has_value());
        } else {
            ASSERT_TRUE(match.has_value());
            EXPECT_EQ(match->start, c.start);
            EXPECT_EQ(match->length, c.length);
        }
    }
}

}   // namespace media_info
