// New field dates of media items in a real folder record under the registered date-change options, the tag-addition
// bookkeeping, and the pre-save check of the calculated values, including fields the save could not write.

#include "folders/MySingleFolder.h"
#include "media/item/MySinglePic.h"
#include "media/item/ItemNewDates.h"
#include "media/item/ItemRecord.h"
#include "media/item/ItemChangeStates.h"
#include "media/item/ItemDates.h"
#include "media/writing/SaveOptions.h"
#include "platform/Localized.h"
#include "tests/folders/FolderTestDoubles.h"
#include "tests/support/TestSupport.h"

#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <utility>

namespace {

using folder_testing::addDependent;
using folder_testing::addItem;
using platform::Date;
using platform::OptionalDate;
using testing_support::utcDate;
using Key = MySinglePic::AttributeKey;
using Field = ItemNewDates::NewDateField;
using ErrorKey = ItemNewDates::PreSaveErrorKey;

constexpr double kHour = 3600.0;
const Date kTaken = utcDate(2021, 7, 4, 10, 30, 0);

OptionalDate at(double seconds) { return kTaken.addingTimeInterval(seconds); }

// The OLD values of the five field dates.
struct OldDates {
    OptionalDate original;
    OptionalDate digitized;
    OptionalDate tiff;
    OptionalDate creation;
    OptionalDate modification;
};

void setOldDates(MySinglePic& pic, const OldDates& old) {
    pic.dates().setExifDateTimeOriginalOLD(old.original);
    pic.dates().setExifDateTimeDigitizedOLD(old.digitized);
    pic.dates().setTiffDateTimeOLD(old.tiff);
    pic.dates().setFileCreationDateOLD(old.creation);
    pic.dates().setFileModificationDateOLD(old.modification);
}

void recordOffset(MySinglePic& pic, const QString& key, quint64 offset) {
    pic.record().setPicAttribute(QVariant::fromValue(offset), key);
}

// The folder hub, answering the sidebar's selected folder as well.
class NewDatesHub : public folder_testing::RecordingHub {
public:
    MediaFolder* selectedFolder() const override { return selected; }
    MediaFolder* selected = nullptr;
};

class MySinglePicNewDatesTest : public testing::Test {
protected:
    MySinglePicNewDatesTest() { SaveOptions::registerDefaults(m_hub.defaults); }

    // A folder of edit mode 1, whose folder-wide shift moves every item.
    std::unique_ptr<MySingleFolder> makeFolder() {
        return std::make_unique<MySingleFolder>(m_hub, m_dir.path(), false);
    }
    // After the items were added: a folder that has no items drops its shift.
    static void shiftFolder(MySingleFolder& folder, double shift) {
        folder.setSfDateModificationsFromTimeInterval(shift, shift < 0);
    }

    // A camera still dated by its DateTimeOriginal, its file created a minute after the capture.
    MySinglePic* addExifStill(MySingleFolder& folder, OptionalDate original, OptionalDate digitized,
                              OptionalDate tiff) {
        MySinglePic* pic = addItem(folder, QStringLiteral("a.jpg"), original, DateSource::ExifOriginal);
        setOldDates(*pic, {original, digitized, tiff, shifted(original, 60), shifted(original, 60)});
        return pic;
    }

    [[nodiscard]] SaveOptions frozen(Date now = kTaken.addingTimeInterval(kHour)) const {
        return SaveOptions::cachedSaveOptions(m_hub.defaults, now, false);
    }

    static OptionalDate shifted(OptionalDate date, double seconds) {
        return date ? OptionalDate(date->addingTimeInterval(seconds)) : date;
    }

    folder_testing::ScopedSystemZone m_zone{"UTC"};
    NewDatesHub m_hub;
    QTemporaryDir m_dir;
};

TEST_F(MySinglePicNewDatesTest, RegisteredDefaultsAreTheFrozenOptions) {
    const SaveOptions options = frozen(kTaken);
    EXPECT_EQ(options, (SaveOptions{.nowDate = kTaken}));   // the member initialisers are the registered values
    EXPECT_EQ(SaveOptions::dateComparisonThreshold(m_hub.defaults), 3);
    EXPECT_TRUE(SaveOptions::syncGPSDataOnSave(m_hub.defaults));
    EXPECT_FALSE(SaveOptions::syncXMPDataOnSave(m_hub.defaults));

    m_hub.defaults.setValue(QStringLiteral("dateChangeEXIFEXIFDigiDate"), 3);
    EXPECT_EQ(SaveOptions::fromDefaults(m_hub.defaults).dateChangeEXIFEXIFDigiDate, 3);
    EXPECT_EQ(SaveOptions::fromDefaults(m_hub.defaults).nowDate, std::nullopt);
    const double now = SaveOptions::nowDateWithoutSubSeconds().secondsSince1970();
    EXPECT_EQ(now, std::floor(now));
}

struct ExifRoadCase {
    const char* name;
    double shift;
    double digitizedAfterOriginal;
    double expectedDigitized;   // seconds after kTaken
    double expectedTiff;
};

TEST_F(MySinglePicNewDatesTest, ExifRoadWithDefaultsMovesTheDatesThatWentWithTheMainDate) {
    const ExifRoadCase cases[] = {
        // A digitized date equal to the original follows it (unchanged option, 3 s threshold).
        {"DigitizedEqualsOriginal", 2 * kHour, 0, 2 * kHour, 2 * kHour},
        {"DigitizedWithinThreshold", 2 * kHour, 3, 2 * kHour, 2 * kHour},
        // Kept, but never before the new original date, which after +2 h it would be.
        {"DigitizedTenSecondsLater", 2 * kHour, 10, 2 * kHour, 2 * kHour},
        // Kept where it still lies after the new original date.
        {"DigitizedTenSecondsLaterShiftedBack", -2 * kHour, 10, 10, 10},
    };
    for (const ExifRoadCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto folder = makeFolder();
        MySinglePic* pic = addExifStill(*folder, kTaken, at(c.digitizedAfterOriginal), at(c.digitizedAfterOriginal));
        shiftFolder(*folder, c.shift);
        const SaveOptions options = frozen();
        pic->newDates().calculateNewDatesWithCachedPrefSettings(&options);

        EXPECT_TRUE(pic->changeStates().isAffectedBySave());
        EXPECT_EQ(pic->dates().spDateTimeNewMain(), at(c.shift));
        EXPECT_EQ(pic->dates().exifDateTimeOriginalNEW(), at(c.shift));
        EXPECT_EQ(pic->dates().exifDateTimeDigitizedNEW(), at(c.expectedDigitized));
        EXPECT_EQ(pic->dates().tiffDateTimeNEW(), at(c.expectedTiff));   // follows the digitized date it matched
        EXPECT_EQ(pic->dates().fileCreationDateNEW(), at(c.shift));
        EXPECT_EQ(pic->dates().fileModificationDateNEW(), at(c.expectedTiff));
        EXPECT_EQ(pic->dates().exifDateTimeOriginalOLD(), kTaken);   // the OLD values stay until the save writes
    }
}

// The old dates and the expected new modification date, in seconds after kTaken.
struct UnchangedRuleCase {
    const char* name;
    double shift;
    double digitized;
    double creation;
    double modification;
    double expected;
};

TEST_F(MySinglePicNewDatesTest, ModificationDateWithoutTiffDateMovesWithTheDateItMatched) {
    const UnchangedRuleCase cases[] = {
        {"NeitherMatched", 2 * kHour, 0, kHour, 86400, 86400},
        {"DigitizedMatchedAndMoves", -2 * kHour, 0, kHour, 2, -2 * kHour},
        // The digitized date it roughly matched stays where it was: the modification date does not go back.
        {"DigitizedMatchedButStays", -2 * kHour, 10, kHour, 12, 12},
        {"CreationMatched", -2 * kHour, 0, kHour, kHour + 1, -2 * kHour},
    };
    for (const UnchangedRuleCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto folder = makeFolder();
        MySinglePic* pic = addItem(*folder, QStringLiteral("a.jpg"), kTaken, DateSource::ExifOriginal);
        setOldDates(*pic, {kTaken, at(c.digitized), std::nullopt, at(c.creation), at(c.modification)});
        shiftFolder(*folder, c.shift);
        const SaveOptions options = frozen();
        pic->newDates().calculateNewDatesWithCachedPrefSettings(&options);
        EXPECT_EQ(pic->dates().fileCreationDateNEW(), at(c.shift));
        EXPECT_EQ(pic->dates().fileModificationDateNEW(), at(c.expected));
    }
}

struct SaveTimeCase {
    const char* name;
    double shift;
    bool isFrozen;
    OptionalDate expected;
};

TEST_F(MySinglePicNewDatesTest, SaveTimeRuleKeepsOnlyDatesAfterTheFrozenSaveTime) {
    const Date now = kTaken.addingTimeInterval(kHour);
    const SaveTimeCase cases[] = {
        {"AfterTheSaveTime", 2 * kHour, true, at(2 * kHour)},
        {"BeforeTheSaveTime", kHour / 2, true, now},
        {"LiveCalculationUsesTheDistantFuture", 2 * kHour, false, Date::distantFuture()},
    };
    m_hub.defaults.setValue(QStringLiteral("dateChangeEXIFFinderModDate"), 2);
    for (const SaveTimeCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto folder = makeFolder();
        MySinglePic* pic = addExifStill(*folder, kTaken, kTaken, kTaken);
        shiftFolder(*folder, c.shift);
        const SaveOptions options = frozen(now);
        pic->newDates().calculateNewDatesWithCachedPrefSettings(c.isFrozen ? &options : nullptr);
        EXPECT_EQ(pic->dates().fileModificationDateNEW(), c.expected);
        EXPECT_EQ(pic->changeStates().isAffectedBySave(), c.isFrozen);
    }
}

TEST_F(MySinglePicNewDatesTest, FileDatesLeftAloneKeepTheReferenceModificationDate) {
    m_hub.defaults.setValue(QStringLiteral("dateChangeEXIFChangeFinderWhenChangingEXIF"), 0);
    auto folder = makeFolder();
    MySinglePic* pic = addExifStill(*folder, kTaken, kTaken, kTaken);
    pic->dates().setFileModificationDateOLD(at(-kHour));   // modified before it was created
    pic->changeStates().setNormalizationType(MySinglePic::Normalization::kFileModificationBeforeCreation);
    shiftFolder(*folder, 2 * kHour);
    const SaveOptions options = frozen();
    pic->newDates().calculateNewDatesWithCachedPrefSettings(&options);
    EXPECT_EQ(pic->dates().fileCreationDateNEW(), at(60));
    EXPECT_EQ(pic->dates().fileModificationDateNEW(), at(60));   // the creation date stands in for it
}

struct FileDatedCase {
    const char* name;
    int32_t type;
    double shift;
    OldDates old;
    OptionalDate expectedTiff;
    OptionalDate expectedModification;
};

TEST_F(MySinglePicNewDatesTest, FileDatedItemsMoveTheModificationDateOnlyWhenItWentWithTheDate) {
    const FileDatedCase cases[] = {
        // No EXIF date: a modification date that matched the main date follows it, a later one stays.
        {"NoExifMatched", 11, 2 * kHour, {{}, {}, {}, kTaken, at(2)}, std::nullopt, at(2 * kHour)},
        {"NoExifLaterModified", 11, 2 * kHour, {{}, {}, {}, kTaken, at(86400)}, std::nullopt, at(86400)},
        // Dated by the file creation date although a later TIFF date exists: the TIFF date is kept unless the new
        // date passes it, and the modification date that matched it goes along only when it moves.
        {"TiffOnlyPassed", 4, 2 * kHour, {{}, {}, at(kHour), kTaken, at(kHour)}, at(2 * kHour), at(2 * kHour)},
        {"TiffOnlyNotPassed", 4, kHour / 2, {{}, {}, at(kHour), kTaken, at(kHour)}, at(kHour), at(kHour)},
    };
    for (const FileDatedCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto folder = makeFolder();
        MySinglePic* pic = addItem(*folder, QStringLiteral("a.png"), c.old.creation, dateSource::fromNumber(c.type));
        setOldDates(*pic, c.old);
        shiftFolder(*folder, c.shift);
        const SaveOptions options = frozen();
        pic->newDates().calculateNewDatesWithCachedPrefSettings(&options);
        EXPECT_EQ(pic->dates().fileCreationDateNEW(), at(c.shift));
        EXPECT_EQ(pic->dates().tiffDateTimeNEW(), c.expectedTiff);
        EXPECT_EQ(pic->dates().fileModificationDateNEW(), c.expectedModification);
    }
}

struct UnchangedCase {
    const char* name;
    bool hasSidecar;
    bool affected;
};

TEST_F(MySinglePicNewDatesTest, LocationChangeGoingToTheSidecarLeavesTheDatesUnchanged) {
    const UnchangedCase cases[] = {
        {"WithSidecar", true, false},
        // Without a sidecar the location is written into the file, and its dates are written with it.
        {"WithoutSidecar", false, true},
    };
    for (const UnchangedCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto folder = makeFolder();
        MySinglePic* pic = addExifStill(*folder, kTaken, kTaken, kTaken);
        pic->location().setGpsLat(48.1);
        pic->location().setGpsLong(11.5);
        pic->location().setGpsLatOld(47.0);
        pic->location().setGpsLongOld(10.0);
        if (c.hasSidecar) {
            pic->addSidecarExtension(QStringLiteral("xmp"));
        }
        pic->changeStates().setIsAffectedBySave(true);   // left from an earlier run
        pic->dates().setFileCreationDateNEW(at(5));
        const SaveOptions options = frozen();
        pic->newDates().calculateNewDatesWithCachedPrefSettings(&options);

        EXPECT_EQ(pic->changeStates().isAffectedBySave(), c.affected);
        EXPECT_EQ(pic->dates().exifDateTimeOriginalNEW(), kTaken);
        EXPECT_EQ(pic->dates().fileCreationDateNEW(), c.affected ? kTaken : at(60));   // new main date, or unchanged
        EXPECT_EQ(pic->dates().fileModificationDateNEW(), c.affected ? kTaken : at(60));
    }
}

TEST_F(MySinglePicNewDatesTest, LiveCalculationWaitsForTheSaveAndTheAltSaveButtonForcesTheSelectedFolder) {
    auto folder = makeFolder();
    MySinglePic* pic = addExifStill(*folder, kTaken, kTaken, kTaken);

    m_hub.setIsSavingInProgress(true);
    pic->newDates().calculateNewDatesWithCachedPrefSettings(nullptr);
    EXPECT_EQ(pic->dates().fileCreationDateNEW(), std::nullopt);   // a save works on its frozen values only
    m_hub.setIsSavingInProgress(false);

    pic->newDates().calculateNewDatesWithCachedPrefSettings(nullptr);
    EXPECT_EQ(pic->dates().fileCreationDateNEW(), at(60));   // unchanged: NEW = OLD

    // The alternate save writes the selected folder's items even without a change; only a save run marks them.
    m_hub.setIsAltSaveButtonEnabled(true);
    pic->newDates().calculateNewDatesWithCachedPrefSettings(nullptr);
    EXPECT_EQ(pic->dates().fileCreationDateNEW(), at(60));   // another folder is selected
    m_hub.selected = folder.get();
    pic->newDates().calculateNewDatesWithCachedPrefSettings(nullptr);
    EXPECT_EQ(pic->dates().fileCreationDateNEW(), kTaken);
    EXPECT_FALSE(pic->changeStates().isAffectedBySave());
}

TEST_F(MySinglePicNewDatesTest, TagsToAddKeepShowingAsMissingUntilAddedOrAbandoned) {
    auto folder = makeFolder();
    const Date created = kTaken.addingTimeInterval(0.75);   // the tags take whole seconds
    MySinglePic* pic = addItem(*folder, QStringLiteral("a.jpg"), created, DateSource::StillFileDate);
    setOldDates(*pic, {std::nullopt, std::nullopt, std::nullopt, created, at(kHour)});
    pic->changeStates().setShouldAddExifDateTimeTags(true);
    shiftFolder(*folder, 2 * kHour);

    const SaveOptions options = frozen();
    for (int run = 0; run < 2; ++run) {   // a second calculation starts from the same base
        SCOPED_TRACE(run);
        pic->newDates().calculateNewDatesWithCachedPrefSettings(&options);
        EXPECT_EQ(pic->changeStates().tagAddType(), TagAdd::DateTimeOriginal | TagAdd::CreateDate | TagAdd::ModifyDate);
        EXPECT_EQ(pic->dates().spDateTimeOriginal(), kTaken);
        EXPECT_EQ(pic->dates().exifDateTimeOriginalNEW(), at(2 * kHour));
        EXPECT_EQ(pic->dates().exifDateTimeDigitizedNEW(), at(2 * kHour));
        EXPECT_EQ(pic->dates().tiffDateTimeNEW(), at(2 * kHour));
        EXPECT_EQ(pic->dates().exifDateTimeOriginalOLD(), Date::distantPast());
        EXPECT_EQ(pic->dates().exifDateTimeDigitizedOLD(), Date::distantPast());
        EXPECT_EQ(pic->dates().tiffDateTimeOLD(), Date::distantPast());
        EXPECT_TRUE(pic->changeStates().isAffectedBySave());
    }

    pic->newDates().removeExifDateTimeAddition();
    EXPECT_FALSE(pic->changeStates().shouldAddExifDateTimeTags());
    EXPECT_TRUE(pic->changeStates().tagAddType().none());
    EXPECT_EQ(pic->dates().exifDateTimeOriginalOLD(), std::nullopt);
    EXPECT_EQ(pic->dates().tiffDateTimeNEW(), std::nullopt);
}

struct PreSaveCase {
    const char* name;
    double shift;
    std::function<MySinglePic*(MySingleFolder&)> make;
    QSet<QString> expected;
    uint64_t unwritable = 0;
};

// A QuickTime movie dated by its header's creation time, with the header fields recorded.
MySinglePic* addMovie(MySingleFolder& folder, Date date, DateSource type = DateSource::MovieHeaderCreation) {
    MySinglePic* movie = addItem(folder, QStringLiteral("b.mov"), date, type);
    setOldDates(*movie, {date, std::nullopt, date, kTaken, kTaken});
    recordOffset(*movie, Key::kQTMvhdCreaDateOffset, 40);
    recordOffset(*movie, Key::kQTMvhdModDateOffset, 44);
    return movie;
}

// A Live Photo whose movie (dated by its mdta stamp) was taken the given seconds after the still.
MySinglePic* addLivePhoto(MySingleFolder& folder, double movieAfterStill, const QString& stillId,
                          const QString& movieId) {
    MySinglePic* still = addItem(folder, QStringLiteral("IMG_1.HEIC"), kTaken, DateSource::ExifOriginal);
    setOldDates(*still, {kTaken, kTaken, kTaken, kTaken, kTaken});
    MySinglePic* movie = addDependent(folder, *still, QStringLiteral("IMG_1.MOV"), DateSource::MovieMetadata);
    movie->dates().setSpDateTimeOriginal(at(movieAfterStill));
    setOldDates(*movie, {at(movieAfterStill), std::nullopt, std::nullopt, kTaken, kTaken});
    still->setUUID(stillId);
    movie->setUUID(movieId);
    return still;
}

TEST_F(MySinglePicNewDatesTest, PreSaveCheckReportsWhatTheNewDatesWouldDoWrong) {
    const QString a = QStringLiteral("A");
    const QString b = QStringLiteral("B");
    const PreSaveCase cases[] = {
        // The mvhd field starts in 1904; the save would write its first second (not an out-of-range value). The
        // file-system creation date follows the main date and lies before 1970 too.
        {"MovieBefore1904",
         -kHour,
         [](MySingleFolder& f) { return addMovie(f, utcDate(1904, 1, 1)); },
         {ErrorKey::kPre1904, ErrorKey::kPre1970}},
        {"MovieAtTheEpochsFirstSecond",
         -kHour,
         [](MySingleFolder& f) { return addMovie(f, utcDate(1904, 1, 1, 1, 0, 1)); },
         {ErrorKey::kPre1970}},
        {"CreationOneSecondBefore1970",
         -60,
         [](MySingleFolder& f) {
             MySinglePic* pic =
                 addItem(f, QStringLiteral("a.png"), utcDate(1970, 1, 1, 0, 0, 59), DateSource::StillFileDate);
             setOldDates(*pic, {{}, {}, {}, utcDate(1970, 1, 1, 0, 0, 59), kTaken});
             return pic;
         },
         {ErrorKey::kPre1970}},
        {"CreationAt1970",
         -59,
         [](MySingleFolder& f) {
             MySinglePic* pic =
                 addItem(f, QStringLiteral("a.png"), utcDate(1970, 1, 1, 0, 0, 59), DateSource::StillFileDate);
             setOldDates(*pic, {{}, {}, {}, utcDate(1970, 1, 1, 0, 0, 59), kTaken});
             return pic;
         },
         {}},
        {"LivePhoto301sApartOtherIdentifiers",
         kHour,
         [&](MySingleFolder& f) { return addLivePhoto(f, 301, a, b); },
         {ErrorKey::kLivePhotoDriftingApart}},
        {"LivePhoto300sApart", kHour, [&](MySingleFolder& f) { return addLivePhoto(f, 300, a, b); }, {}},
        {"LivePhoto301sApartSameIdentifier", kHour, [&](MySingleFolder& f) { return addLivePhoto(f, 301, a, a); }, {}},
        // An identifier that was never read cannot vouch for the pair.
        {"LivePhoto301sApartStillIdentifierUnknown",
         kHour,
         [&](MySingleFolder& f) { return addLivePhoto(f, 301, QString(), b); },
         {ErrorKey::kLivePhotoDriftingApart}},
        {"ExifYear10000",
         2 * kHour,
         [](MySingleFolder& f) {
             MySinglePic* pic =
                 addItem(f, QStringLiteral("a.jpg"), utcDate(9999, 12, 31, 23), DateSource::ExifOriginal);
             setOldDates(*pic, {utcDate(9999, 12, 31, 23), {}, {}, kTaken, kTaken});
             recordOffset(*pic, Key::kExifDateTimeOriginalOffset, 100);
             return pic;
         },
         {ErrorKey::kOutOfRange},
         Field::kExifDateTimeOriginal},
        {"ExifLastSecondOf9999",
         2 * kHour,
         [](MySingleFolder& f) {
             MySinglePic* pic =
                 addItem(f, QStringLiteral("a.jpg"), utcDate(9999, 12, 31, 21, 59, 59), DateSource::ExifOriginal);
             setOldDates(*pic, {utcDate(9999, 12, 31, 21, 59, 59), {}, {}, kTaken, kTaken});
             recordOffset(*pic, Key::kExifDateTimeOriginalOffset, 100);
             recordOffset(*pic, Key::kExifOffsetTimeOriginalOffset, 140);
             return pic;
         },
         {}},
        // Written with its offset time: the offset field does not rescue the date field.
        {"ExifWithOffsetTimeYear10000",
         2 * kHour,
         [](MySingleFolder& f) {
             MySinglePic* pic =
                 addItem(f, QStringLiteral("a.jpg"), utcDate(9999, 12, 31, 23), DateSource::ExifOriginal);
             setOldDates(*pic, {utcDate(9999, 12, 31, 23), {}, utcDate(9999, 12, 31, 23), kTaken, kTaken});
             recordOffset(*pic, Key::kExifDateTimeOriginalOffset, 100);
             recordOffset(*pic, Key::kExifOffsetTimeOriginalOffset, 140);
             recordOffset(*pic, Key::kTIFFDateTimeOffset, 200);
             return pic;
         },
         {ErrorKey::kOutOfRange},
         Field::kExifDateTimeOriginal | Field::kTiffDateTime},
        // A date from the embedded XMP packet is rewritten there, in the stamp's own form.
        {"XmpYear10000",
         2 * kHour,
         [](MySingleFolder& f) {
             MySinglePic* pic =
                 addItem(f, QStringLiteral("a.jpg"), utcDate(9999, 12, 31, 23), DateSource::ExifOriginal);
             setOldDates(*pic, {utcDate(9999, 12, 31, 23), {}, {}, kTaken, kTaken});
             recordOffset(*pic, Key::kExifDateTimeOriginalOffset, 100);   // left alone: the date is XMP's
             pic->dates().setIsCreaXmp(true);
             const QVariantMap record{{QStringLiteral("data"), QByteArray("9999-12-31T23:00:00Z")},
                                      {QStringLiteral("offset"), 300},
                                      {QStringLiteral("type"), 1},
                                      {QStringLiteral("subtype"), 0}};
             pic->record().setPicAttribute(QVariantMap{{QStringLiteral("PhotoshopDateCreated"), record}},
                                           Key::kXmpDateInfos);
             return pic;
         },
         {ErrorKey::kOutOfRange},
         Field::kXmpCreaDate},
        // The header's 32-bit seconds end at 2040-02-06 06:28:15 UTC.
        {"MvhdLastSecond",
         2 * kHour,
         [](MySingleFolder& f) { return addMovie(f, utcDate(2040, 2, 6, 4, 28, 15)); },
         {}},
        {"MvhdAfterItsLastSecond",
         2 * kHour,
         [](MySingleFolder& f) { return addMovie(f, utcDate(2040, 2, 6, 4, 28, 16)); },
         {ErrorKey::kOutOfRange},
         Field::kMvhdCreaDate | Field::kMvhdModDate},
        {"MvhdIn2041",
         365 * 86400.0,
         [](MySingleFolder& f) { return addMovie(f, utcDate(2040, 6, 1)); },
         {ErrorKey::kOutOfRange},
         Field::kMvhdCreaDate | Field::kMvhdModDate},
        // A movie dated by its mdta stamp writes its header times without zone correction.
        {"MdtaMovieIn2041",
         365 * 86400.0,
         [](MySingleFolder& f) {
             MySinglePic* movie = addMovie(f, utcDate(2040, 6, 1), DateSource::MovieMetadata);
             recordOffset(*movie, Key::kQTMetaDateOffset, 80);
             movie->record().setPicAttribute(QByteArray("2040-06-01T00:00:00Z"), Key::kQTMetaDateData);
             return movie;
         },
         {ErrorKey::kOutOfRange},
         Field::kMvhdCreaDate | Field::kMvhdModDate},
        {"AviYear10000",
         2 * kHour,
         [](MySingleFolder& f) {
             MySinglePic* movie = addItem(f, QStringLiteral("c.avi"), utcDate(9999, 12, 31, 23), DateSource::AviDate);
             setOldDates(*movie, {utcDate(9999, 12, 31, 23), {}, {}, kTaken, kTaken});
             recordOffset(*movie, Key::kRiffCreaDateOffset, 60);
             return movie;
         },
         {ErrorKey::kOutOfRange},
         Field::kRiffCreaDate},
    };
    for (const PreSaveCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto folder = makeFolder();
        MySinglePic* pic = c.make(*folder);
        shiftFolder(*folder, c.shift);
        const SaveOptions options = frozen();
        pic->newDates().calculateNewDatesWithCachedPrefSettings(&options);
        EXPECT_EQ(pic->newDates().checkCalculatedValuesForSaveErrors(), c.expected);
        EXPECT_EQ(pic->newDates().unwritableNewDateFields(), c.unwritable);
    }
}

// Media items judge a Live Photo pair by the rule the folders group by; the two must not drift apart.
TEST_F(MySinglePicNewDatesTest, TagsToAddOutsideTheStampYearsAreReported) {
    auto folder = makeFolder();
    MySinglePic* pic = addItem(*folder, QStringLiteral("a.jpg"), utcDate(9999, 12, 31, 23), DateSource::StillFileDate);
    setOldDates(*pic, {std::nullopt, std::nullopt, std::nullopt, utcDate(9999, 12, 31, 23), kTaken});
    pic->changeStates().setShouldAddExifDateTimeTags(true);
    shiftFolder(*folder, 2 * kHour);
    const SaveOptions options = frozen();
    pic->newDates().calculateNewDatesWithCachedPrefSettings(&options);
    EXPECT_EQ(pic->newDates().unwritableNewDateFields(),
              Field::kExifDateTimeOriginal | Field::kExifDateTimeDigitized | Field::kTiffDateTime);
    EXPECT_TRUE(pic->newDates().checkCalculatedValuesForSaveErrors().contains(ErrorKey::kOutOfRange));
}

TEST_F(MySinglePicNewDatesTest, OutOfRangeKeyHasAText) {
    const QString text = platform::localized(QStringLiteral("preSaveSummary_") + ErrorKey::kOutOfRange);
    EXPECT_FALSE(text.isEmpty());
    EXPECT_NE(text, QStringLiteral("preSaveSummary_error_12_outOfRange"));
}

}   // namespace
