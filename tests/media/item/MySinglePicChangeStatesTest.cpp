// Change states, warnings and filter values of a media item: the unsaved rules and their strengths, location
// changes of track positions, the thumbnail shape, the date-source filter, the lens record, the highlight settings
// and the daylight-saving offset state.

#include "media/item/ItemThumbs.h"
#include "media/item/MySinglePic.h"
#include "media/item/ItemRecord.h"
#include "media/item/ItemChangeStates.h"
#include "media/item/ItemDates.h"
#include "media/item/ItemZones.h"
#include "platform/TimeZone.h"
#include "tests/media/MediaTestDoubles.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using media_testing::FakeFolder;
using media_testing::ScopedSystemZone;
using testing_support::utcDate;

// A folder whose edit mode, shift, Live Photo sorting and harmonisation a test sets.
class EditableFolder : public FakeFolder {
public:
    explicit EditableFolder(AppHub& hub) : FakeFolder(hub, QStringLiteral("/photos"), QStringLiteral("photos")) {}
    double sfDateModificationsTimeInterval() const override { return shift; }
    bool sortFolderLPsByMov() override { return livePhotosByMovie; }
    RawJpgHarmonizing rawJpgHarmonizing() override { return harmonizing; }

    double shift = 0.0;
    bool livePhotosByMovie = false;
    RawJpgHarmonizing harmonizing = RawJpgHarmonizing::Off;
};

// The hub answers the tracks' time corrections a test sets.
class TracksHub : public media_testing::FakeHub {
public:
    double timeCorrectionForTrackKey(const QString& key) const override { return corrections.value(key); }
    QMap<QString, double> corrections;
};

class MySinglePicChangeStatesTest : public testing::Test {
protected:
    std::unique_ptr<MySinglePic> pic(DateSource type = DateSource::ExifOriginal,
                                     platform::OptionalDate date = utcDate(2021, 7, 4, 10, 30)) {
        return std::make_unique<MySinglePic>(QStringLiteral("a.jpg"), m_folder, type, date);
    }
    static void group(MySinglePic& master, MySinglePic& dependent) {
        master.setBundleDependentImage(&dependent);
        dependent.setBundleMasterImage(&master);
        dependent.setIsBundleDependentImage(true);
    }

    TracksHub m_hub;
    EditableFolder m_folder{m_hub};
};

struct UnsavedCase {
    const char* name;
    std::function<void(MySinglePic&, EditableFolder&)> setup;
    // isThisUnsaved with (errors, options) ignored: neither, errors, options, both.
    bool plain, ignoringErrors, ignoringOptions, ignoringBoth;
};

TEST_F(MySinglePicChangeStatesTest, IsThisUnsavedAppliesItsRulesInOrder) {
    using Error = MySinglePic::SaveError;
    const UnsavedCase cases[] = {
        {"Clean", [](MySinglePic&, EditableFolder&) {}, false, false, false, false},
        {"DateSaveError", [](MySinglePic& p, EditableFolder&) { p.changeStates().setSaveErrorType(Error::kDateTime); },
         true, false, true, false},
        {"LocationSaveError",
         [](MySinglePic& p, EditableFolder&) { p.changeStates().setSaveErrorType(Error::kLocation); }, true, false,
         true, false},
        // A zone change answers even when errors are ignored.
        {"SaveErrorAndZoneChange",
         [](MySinglePic& p, EditableFolder&) {
             p.changeStates().setSaveErrorType(Error::kTagAddition);
             p.zones().setIsUnsavedDueToTZC(true);
         },
         true, true, true, true},
        {"ImportOptionDate", [](MySinglePic& p, EditableFolder&) { p.setSpType(DateSource::EmptyOriginalFileDate); },
         true, true, false, false},
        {"SaveErrorAndImportOptionDate",
         [](MySinglePic& p, EditableFolder&) {
             p.setSpType(DateSource::EmptyModifyFileDate);
             p.changeStates().setSaveErrorType(Error::kDateTime);
         },
         true, true, true, false},
        // An own shift counts only in single-item mode, the folder's only in folder mode.
        {"OwnShiftInFolderMode", [](MySinglePic& p, EditableFolder&) { p.dates().setSinglePicModification(60); }, false,
         false, false, false},
        {"OwnShiftInSingleItemMode",
         [](MySinglePic& p, EditableFolder& f) {
             f.editMode = EditMode::SingleItem;
             p.dates().setSinglePicModification(60);
         },
         true, true, true, true},
        {"FolderShiftInFolderMode", [](MySinglePic&, EditableFolder& f) { f.shift = 3600; }, true, true, true, true},
        {"FolderShiftInSingleItemMode",
         [](MySinglePic&, EditableFolder& f) {
             f.editMode = EditMode::SingleItem;
             f.shift = 3600;
         },
         false, false, false, false},
        {"MovedLocation", [](MySinglePic& p, EditableFolder&) { p.location().setGpsLatOld(48.0); }, true, true, true,
         true},
        {"NewAccuracyAlone", [](MySinglePic& p, EditableFolder&) { p.location().setNewLocationHAccuracy(5.0); }, true,
         true, true, true},
        {"LocationToWriteAgain", [](MySinglePic& p, EditableFolder&) { p.setShouldReSaveLoc(true); }, true, true, true,
         true},
        {"ImportOptionDateWithTagsToAdd",
         [](MySinglePic& p, EditableFolder&) {
             p.setSpType(DateSource::StillImportOption);
             p.changeStates().setShouldAddExifDateTimeTags(true);
         },
         true, true, true, true},
    };
    for (const UnsavedCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_folder = EditableFolder(m_hub);
        const auto item = pic();
        c.setup(*item, m_folder);
        EXPECT_EQ(item->changeStates().isThisUnsaved(false, false), c.plain);
        EXPECT_EQ(item->changeStates().isThisUnsaved(true, false), c.ignoringErrors);
        EXPECT_EQ(item->changeStates().isThisUnsaved(false, true), c.ignoringOptions);
        EXPECT_EQ(item->changeStates().isThisUnsaved(true, true), c.ignoringBoth);
    }
}

TEST_F(MySinglePicChangeStatesTest, SaveErrorBitsAndTheirStrengths) {
    using Error = MySinglePic::SaveError;
    const auto raw = pic();
    const auto jpeg = pic();
    group(*raw, *jpeg);

    jpeg->changeStates().setSaveErrorType(Error::kTagAddition);
    EXPECT_TRUE(jpeg->changeStates().hasSaveErrorTime());   // a failed tag addition is a failed date
    EXPECT_FALSE(jpeg->changeStates().hasSaveErrorLocation());
    EXPECT_TRUE(jpeg->changeStates().isThisTimeUnsaved());
    EXPECT_FALSE(raw->changeStates().hasSaveError());
    EXPECT_TRUE(raw->changeStates().hasBundleSaveError());
    EXPECT_TRUE(raw->changeStates().filter_miscState_3());

    jpeg->changeStates().setSaveErrorType(Error::kLocation);
    EXPECT_FALSE(jpeg->changeStates().hasSaveErrorTime());
    EXPECT_FALSE(jpeg->changeStates().isThisTimeUnsaved());
    EXPECT_TRUE(raw->changeStates().isUnsaved());
    EXPECT_FALSE(raw->changeStates().isUnsavedIgnoringSaveError());
}

TEST_F(MySinglePicChangeStatesTest, GroupMembersShareTheirUnsavedState) {
    const auto raw = pic(DateSource::ExifOriginal);
    const auto jpeg = pic(DateSource::ExifOriginal);
    group(*raw, *jpeg);

    raw->location().setGpsLat(48.1);
    raw->location().setGpsLong(11.5);
    raw->location().setGpsLatOld(47.0);
    raw->location().setGpsLongOld(11.0);
    // A dependent without a location of its own does not follow its master's move...
    EXPECT_FALSE(jpeg->changeStates().hasLocationChange());
    EXPECT_TRUE(jpeg->changeStates().isUnsaved());   // ...but is unsaved with its master
    EXPECT_TRUE(jpeg->changeStates().hasGroupLocationChange());
    // ...while one with a location (or an added one) does.
    jpeg->location().setHasAddedLocation(AddedLocation::ByUser);
    EXPECT_TRUE(jpeg->changeStates().hasLocationChange());

    raw->location().setGpsLatOld(std::nullopt);
    jpeg->location().setHasAddedLocation(AddedLocation::Own);
    jpeg->changeStates().setShouldAddExifDateTimeTags(true);
    EXPECT_TRUE(raw->changeStates().isUnsaved());
    EXPECT_FALSE(raw->changeStates().isThisUnsaved(false, false));
    EXPECT_TRUE(raw->changeStates().isUnsavedQS());
    EXPECT_TRUE(raw->hasUiRelevantChange());

    // A dependent that the harmonisation dates by its master counts as a date change of its own.
    jpeg->changeStates().setShouldAddExifDateTimeTags(false);
    m_folder.harmonizing = RawJpgHarmonizing::BeyondLoose;
    jpeg->dates().setSpDateTimeOriginal(utcDate(2021, 7, 4, 10, 36));
    EXPECT_TRUE(jpeg->changeStates().isThisHarmonizationChanged());
    EXPECT_TRUE(jpeg->changeStates().isThisPureTimeUnsaved());
    EXPECT_FALSE(raw->changeStates().isThisTimeUnsaved());
    EXPECT_TRUE(raw->changeStates().isUnsavedOrGroupHarmonized());
}

struct TrackChangeCase {
    const char* name;
    QString lastSavedKey;
    double lastSavedCorrection;
    double currentCorrection;
    double ownShift;   // in single-item mode
    bool changed;
};

// A saved track position stays where the save wrote it unless the track, its correction or the item's time moved.
TEST_F(MySinglePicChangeStatesTest, TrackPositionChangesOnlyWithTrackCorrectionOrTime) {
    const TrackChangeCase cases[] = {
        {"SavedAndUnchanged", "track-1", 30, 30, 0, false}, {"SavedButTimeUnsaved", "track-1", 30, 30, 120, true},
        {"CorrectionChanged", "track-1", 30, 45, 0, true},  {"OtherTrackSaved", "track-2", 30, 30, 0, true},
        {"NeverSaved", QString(), 0, 0, 0, true},
    };
    m_folder.editMode = EditMode::SingleItem;
    for (const TrackChangeCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto item = pic();
        item->location().setGpsLat(48.1);
        item->location().setGpsLatOld(MySinglePic::kNoLocationBeforeChange);
        item->location().setHasAddedLocation(AddedLocation::ByTrack);
        item->setLocAddedByTrackKey(QStringLiteral("track-1"));
        item->setLastSave_locAddedByTrackKey(c.lastSavedKey);
        item->setLastSave_trackTimeCorrection(c.lastSavedCorrection);
        item->dates().setSinglePicModification(c.ownShift);
        m_hub.corrections.insert(QStringLiteral("track-1"), c.currentCorrection);
        EXPECT_EQ(item->changeStates().hasLocationChange(), c.changed);
    }
}

TEST_F(MySinglePicChangeStatesTest, LocationChangeSpecialCases) {
    // A RAW file's added location goes into its sidecar alone.
    const auto raw = pic();
    raw->setFileFormatType(FileFormat::kRaw);
    raw->location().setGpsLat(1.0);
    raw->location().setGpsLatOld(MySinglePic::kNoLocationBeforeChange);
    raw->location().setHasAddedLocation(AddedLocation::ByUser);
    EXPECT_TRUE(raw->changeStates().hasLocationChange());
    EXPECT_FALSE(raw->changeStates().hasLocationChangeIgnoringSpecialCases());

    // A track position whose backup the dependent holds, the item none.
    const auto master = pic();
    const auto dependent = pic();
    group(*master, *dependent);
    master->location().setGpsLat(2.0);
    master->location().setGpsLatOld(MySinglePic::kNoLocationBeforeChange);
    master->setLocAddedByTrackKey(QStringLiteral("track-1"));
    dependent->record().setPicAttribute(QVariantMap{{"lat", 3.0}, {"lon", 4.0}},
                                        MySinglePic::AttributeKey::kGPSTrackLocation);
    EXPECT_FALSE(master->changeStates().hasLocationChangeIgnoringSpecialCases());
    master->record().setPicAttribute(QVariantMap{{"lat", 5.0}, {"lon", 6.0}},
                                     MySinglePic::AttributeKey::kGPSTrackLocation);
    EXPECT_TRUE(master->changeStates().hasLocationChangeIgnoringSpecialCases());

    // A group linked to the folder's tracks is left to the tracks.
    master->setLinkedToFolderTracksType(TrackLink::Linked);
    EXPECT_TRUE(master->changeStates().hasGroupLocationChange());
    EXPECT_FALSE(master->changeStates().hasGroupLocationChangeExcludingTrackLink());
}

TEST_F(MySinglePicChangeStatesTest, ThumbnailShape) {
    struct ShapeCase {
        const char* name;
        int width, height;
        int64_t expected;
    };
    const ShapeCase cases[] = {
        {"AlmostSquare", 100, 105, 3},        {"Portrait", 100, 111, 2},
        {"Landscape", 111, 100, 1},           {"Square", 50, 50, 3},
        {"JustUnderTenPercent", 109, 100, 3},
    };
    for (const ShapeCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto item = pic();
        item->thumbs().setSpThumb(QImage(c.width, c.height, QImage::Format_RGB32));
        EXPECT_EQ(item->changeStates().thumbOrientationType(), c.expected);
        item->thumbs().setIsThumbSuppressed(true);
        EXPECT_EQ(item->changeStates().thumbOrientationType(), 0);
    }
    EXPECT_EQ(pic()->changeStates().thumbOrientationType(), 0);   // no thumbnail
}

struct DataSourceCase {
    const char* name;
    int32_t type;
    bool fromXmp;   // the date source's XMP flag
    int64_t expected;
};

TEST_F(MySinglePicChangeStatesTest, DataSourceFilterValue) {
    const DataSourceCase cases[] = {
        {"ExifOriginal", 1, false, 0},
        {"ExifOriginalFromXmp", 1, true, 8},
        {"ExifDigitized", 2, false, 0},
        {"DigitizedFromXmp", 2, true, 8},
        {"Tiff", 3, false, 1},
        {"TiffFromXmp", 3, true, 8},
        {"PrefersFileDate", 4, true, 7},
        {"EmptyTags", 5, false, 7},
        {"NoMetadataDate", 11, false, 5},
        {"ImportOption", 12, false, 7},
        {"Ignored", 13, false, 6},
        {"MovieFileDate", 14, false, 7},
        {"Avi", 15, false, 4},
        {"MovieHeader", 16, false, 2},
        {"MovieHeaderModified", 17, false, 2},
        {"MoviePrefersFileDate", 18, false, 7},
        {"ZeroHeader", 19, false, 7},
        {"QuickTimeMetadata", 21, false, 3},
        {"MovieIgnored", 22, false, 6},
    };
    for (const DataSourceCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto item = pic(dateSource::fromNumber(c.type));
        item->dates().setIsCreaXmp(c.fromXmp && c.type == 1);
        item->dates().setIsDigiXmp(c.fromXmp && c.type == 2);
        item->dates().setIsModiXmp(c.fromXmp && c.type >= 3);
        EXPECT_EQ(item->changeStates().filter_dataSource(), c.expected);
    }

    // A Live Photo sorted by its movie answers for the movie.
    const auto still = pic(DateSource::ExifOriginal);
    const auto movie = pic(DateSource::MovieMetadata);
    group(*still, *movie);
    EXPECT_EQ(still->changeStates().filter_dataSource(), 0);
    m_folder.livePhotosByMovie = true;
    EXPECT_EQ(still->changeStates().filter_dataSource(), 3);
    EXPECT_EQ(still->changeStates().filter_mediaType(), 2);
    movie->setSpType(DateSource::MovieMetadataIgnored);
    EXPECT_EQ(still->changeStates().filter_dateTimeModified(), std::nullopt);   // a movie whose metadata is ignored
}

TEST_F(MySinglePicChangeStatesTest, LensRecordAndTexts) {
    const auto item = pic();
    item->setExifDict({{"LensMake", " Canon "}, {"LensModel", ""}, {"LensSerialNumber", "0000"}});
    item->setExifAuxDict({{"LensModel", "EF 50mm f/1.8"}, {"LensSerialNumber", "12"}});
    // The EXIF serial of zeros is no serial and is not replaced: the auxiliary one stands in for empty values only.
    EXPECT_EQ(item->changeStates().lensInfos(), (LensRecord{"Canon", "EF 50mm f/1.8", {}}));
    EXPECT_EQ(item->changeStates().pivMakeModelLens(), "Canon EF 50mm f/1.8");
    EXPECT_EQ(item->changeStates().filter_pivMakeModelLens(), "Canon EF 50mm f/1.8");

    // Computed once: later dictionary changes keep the cached record.
    item->setExifDict({{"LensSerialNumber", " 0815 "}});
    EXPECT_EQ(item->changeStates().lensInfos()->model, "EF 50mm f/1.8");

    const auto serial = pic();
    serial->setExifDict({{"LensModel", "RF 24-70"}, {"LensSerialNumber", " 0815 "}});
    EXPECT_EQ(serial->changeStates().lensInfos(), (LensRecord{{}, "RF 24-70", "0815"}));
    EXPECT_EQ(serial->changeStates().pivMakeModelLensWithSn(), "RF 24-70  [0815]");

    EXPECT_EQ(pic()->changeStates().lensInfos(), std::nullopt);
    EXPECT_TRUE(pic()->changeStates().filter_pivMakeModelLens().isNull());

    // Camera bodies: a serial extends a make and model, never "-".
    const auto body = pic();
    body->setExifAuxDict({{"SerialNumber", " 42 "}});
    EXPECT_TRUE(body->changeStates().filter_pivMakeModel().isNull());   // "-" alone
    body->setPivMakeModel(QStringLiteral("Canon EOS R5"));
    EXPECT_EQ(body->changeStates().filter_pivMakeModel(), "Canon EOS R5  [42]");
}

TEST_F(MySinglePicChangeStatesTest, WarningsFollowTheirHighlightSettings) {
    const auto item = pic(DateSource::EmptyOriginalFileDate);
    EXPECT_FALSE(item->changeStates().hasEmptyMetaTags());
    EXPECT_FALSE(item->changeStates().hasEmptyMetaTagsAndThatsImportant());
    m_hub.defaults.setValue(QStringLiteral("highlightEmptyMetaTags"), true);
    EXPECT_TRUE(item->changeStates().hasEmptyMetaTagsAndThatsImportant());
    EXPECT_TRUE(item->changeStates().filter_miscState_6());

    const auto minor = pic();
    minor->zones().setHasMinorDateDifference(true);
    EXPECT_FALSE(minor->changeStates().hasBundleMinorDateDifferencesAndThatsImportant());
    m_hub.defaults.setValue(QStringLiteral("highlightMinorDateDifferences"), true);
    EXPECT_TRUE(minor->changeStates().hasBundleMinorDateDifferencesAndThatsImportant());
    // A major difference in the group takes the place of the minor one.
    minor->zones().setMajorDateDifferenceType(MajorDateDifference::GroupMembersApart);
    EXPECT_FALSE(minor->changeStates().hasBundleMinorDateDifferencesAndThatsImportant());
    EXPECT_TRUE(minor->changeStates().hasBundlePossWrongTZ());
    EXPECT_FALSE(minor->changeStates().hasBundleDiffTimezone());

    // A file-dated item before 1970, or its dependent.
    const auto master = pic(DateSource::ExifOriginal, utcDate(1969, 12, 31, 23, 59));
    const auto dependent = pic(DateSource::StillFileDate, utcDate(1969, 12, 31, 23, 59));
    EXPECT_FALSE(master->changeStates().isMetaLessWith70Problem());
    group(*master, *dependent);
    EXPECT_TRUE(master->changeStates().isMetaLessWith70Problem());
    EXPECT_FALSE(pic(DateSource::StillFileDate, utcDate(1970, 1, 1))->changeStates().isMetaLessWith70Problem());
}

TEST_F(MySinglePicChangeStatesTest, StoredFieldBytesBySourceType) {
    using Key = MySinglePic::AttributeKey;
    const auto item = pic();
    const QByteArray original("2021:07:04 10:30:00", 20);
    const QByteArray tiff("2021:07:05 10:30:00", 20);
    item->record().setPicAttribute(original, Key::kExifDateTimeOriginalData);
    item->record().setPicAttribute(tiff, Key::kTIFFDateTimeData);
    item->record().setPicAttribute(QByteArray("header-created"), Key::kQTMvhdCreaDateData);
    item->record().setPicAttribute(QByteArray("header-modified"), Key::kQTMvhdModDateData);
    const struct {
        int32_t type;
        QByteArray exif, mvhd;
    } cases[] = {{1, original, {}},
                 {2, {}, {}},
                 {4, tiff, {}},
                 {5, {}, {}},
                 {16, {}, "header-created"},
                 {17, {}, "header-modified"},
                 {18, {}, "header-modified"},
                 {21, {}, {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        item->setSpType(dateSource::fromNumber(c.type));
        EXPECT_EQ(item->changeStates().sourceDateExifData(), c.exif);
        EXPECT_EQ(item->changeStates().sourceDateMvhdData(), c.mvhd);
    }
    item->record().setPicAttribute(QByteArray("2021-07-04T10:30:00Z"), Key::kQTMetaDateData);
    EXPECT_TRUE(item->changeStates().isMdtaUtc());
    item->record().setPicAttribute(QByteArray("2021-07-04T10:30:00+0200"), Key::kQTMetaDateData);
    EXPECT_FALSE(item->changeStates().isMdtaUtc());
}

// Neighbours in date order on either side of a daylight-saving change in the system zone.
TEST_F(MySinglePicChangeStatesTest, DaylightSavingOffsetStateAgainstTheNextItem) {
    const ScopedSystemZone berlin("Europe/Berlin");
    const auto winter = pic(DateSource::ExifOriginal, utcDate(2021, 3, 27, 12));
    const auto summer = pic(DateSource::ExifOriginal, utcDate(2021, 3, 28, 12));
    const auto laterSummer = pic(DateSource::ExifOriginal, utcDate(2021, 7, 1, 12));
    EXPECT_EQ(winter->changeStates().validatedDSTOffsetStateWithNext(*summer), 1);
    EXPECT_EQ(summer->changeStates().validatedDSTOffsetStateWithNext(*winter), 2);
    EXPECT_EQ(summer->zones().dstOffsetState(), 2);
    EXPECT_EQ(laterSummer->changeStates().validatedDSTOffsetStateWithNext(*summer), -1);
    // Kept until the shown source is rebuilt, which resets it.
    EXPECT_EQ(summer->changeStates().validatedDSTOffsetStateWithNext(*laterSummer), 2);
    summer->zones().setDstOffsetState(0);
    EXPECT_EQ(summer->changeStates().validatedDSTOffsetStateWithNext(*laterSummer), -1);
}

}   // namespace
