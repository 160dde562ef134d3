// The date model of a media item, in a real folder record: new main dates by edit mode, RAW+JPEG harmonisation,
// the own shift with its folder count and undo, live dates, the ambiguity alternative, track links, date order.

#include "folders/MySingleFolder.h"
#include "media/item/MySinglePic.h"
#include "media/item/ItemRecord.h"
#include "media/item/ItemChangeStates.h"
#include "media/item/ItemDates.h"
#include "media/item/ItemZones.h"
#include "tests/folders/FolderTestDoubles.h"
#include "tests/support/TestSupport.h"

#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <limits>

namespace {

using folder_testing::addDependent;
using folder_testing::addItem;
using platform::Date;
using platform::OptionalDate;
using testing_support::utcDate;

// The folder hub, recording as well what items ask for their date and track changes.
class DatesHub : public folder_testing::RecordingHub {
public:
    void setUndoRedoLastAffectedObject(MediaFolder* folder) override { lastAffectedFolder = folder; }
    void setUndoRedoLastAffectedObject(MySinglePic* pic) override { lastAffectedPic = pic; }
    void setUndoRedoSelection(MySinglePic* pic) override { selection = pic; }
    void setUndoRedoFirstRespState(int64_t state) override { firstRespState = state; }
    void undoRedoAddImageToMultiSelection(MySinglePic* pic) override { multiSelection.push_back(pic); }
    void undoRedoAddMultiFromHashTable(const std::optional<QSet<MySinglePic*>>& pics) override {
        multiTables.push_back(pics);
    }
    void setPreventSelectionChangeAfterUndoRedo(bool prevent) override { preventSelectionChange = prevent; }
    void refreshPositionForPic(MySinglePic& pic) override { positionRefreshes.push_back(&pic); }
    void removedTrackFromUsageSilent(const QString& key) override { silentlyReleasedTracks.push_back(key); }
    void setTracksListIsInUndoRedo(bool on) override { tracksListInUndoRedo = on; }

    MediaFolder* lastAffectedFolder = nullptr;
    MySinglePic* lastAffectedPic = nullptr;
    MySinglePic* selection = nullptr;
    int64_t firstRespState = -1;
    std::vector<MySinglePic*> multiSelection;
    std::vector<std::optional<QSet<MySinglePic*>>> multiTables;
    bool preventSelectionChange = false;
    std::vector<MySinglePic*> positionRefreshes;
    std::vector<QString> silentlyReleasedTracks;
    bool tracksListInUndoRedo = false;
};

const Date kTaken = utcDate(2021, 7, 4, 10, 30, 0);

OptionalDate at(double seconds) { return kTaken.addingTimeInterval(seconds); }

class MySinglePicDatesTest : public testing::Test {
protected:
    std::unique_ptr<MySingleFolder> makeFolder(EditMode editMode) {
        return std::make_unique<MySingleFolder>(m_hub, m_dir.path(), editMode == EditMode::SingleItem);
    }

    DatesHub m_hub;
    QTemporaryDir m_dir;
};

struct NewDateCase {
    const char* name;
    EditMode editMode;
    double folderShift;
    double ownShift;
    int32_t spType;
    double expectedShift;
};

TEST_F(MySinglePicDatesTest, NewMainDateFollowsTheShiftOfTheEditMode) {
    const NewDateCase cases[] = {
        {"Mode1UsesFolderShiftNotOwn", EditMode::Folder, 3600, 60, 1, 3600},
        {"Mode2UsesOwnShiftNotFolder", EditMode::SingleItem, 3600, 60, 1, 60},
        {"Mode2WithoutOwnShift", EditMode::SingleItem, 3600, 0, 1, 0},
        {"Mode1WithoutFolderShift", EditMode::Folder, 0, 60, 1, 0},
        {"NegativeFolderShift", EditMode::Folder, -86400.5, 0, 16, -86400.5},
        {"MetadataIgnoredStillMode1", EditMode::Folder, 3600, 60, 13, 0},
        {"MetadataIgnoredMovieMode2", EditMode::SingleItem, 3600, 60, 22, 0},
    };
    for (const NewDateCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto folder = makeFolder(c.editMode);
        MySinglePic* pic = addItem(*folder, QStringLiteral("a.jpg"), kTaken, dateSource::fromNumber(c.spType));
        folder->setSfDateModificationsFromTimeInterval(c.folderShift, c.folderShift < 0);
        pic->dates().setSinglePicModification(c.ownShift);

        EXPECT_EQ(pic->dates().spDateTimeModified(), at(c.expectedShift));
        EXPECT_EQ(pic->dates().spDateTimeModified_sort(), at(c.expectedShift));
        EXPECT_EQ(pic->dates().spDateTimeOriginal_sort(), kTaken);
        EXPECT_EQ(pic->dates().singlePicModeDate(), c.ownShift == 0 ? OptionalDate() : at(c.ownShift));
    }
}

TEST_F(MySinglePicDatesTest, SwitchingTheFolderToSingleModeShowsTheOwnShifts) {
    auto folder = makeFolder(EditMode::Folder);
    MySinglePic* pic = addItem(*folder, QStringLiteral("a.jpg"), kTaken);
    folder->setSfDateModificationsFromTimeInterval(3600, false);
    pic->dates().setSinglePicModification(-90);
    EXPECT_EQ(pic->dates().spDateTimeModified(), at(3600));
    folder->setSfEditMode(EditMode::SingleItem);
    EXPECT_EQ(pic->dates().spDateTimeModified(), at(-90));
}

TEST_F(MySinglePicDatesTest, ItemWithoutDateOrFolderKeepsItsItemDate) {
    MySinglePic loose(m_hub, QStringLiteral("a.jpg"), DateSource::ExifOriginal, kTaken);
    loose.dates().setSinglePicModification(60);
    EXPECT_EQ(loose.dates().spDateTimeModified(), kTaken);

    auto folder = makeFolder(EditMode::Folder);
    MySinglePic* undated = addItem(*folder, QStringLiteral("b.jpg"), std::nullopt);
    folder->setSfDateModificationsFromTimeInterval(3600, false);
    EXPECT_EQ(undated->dates().spDateTimeModified(), std::nullopt);
}

struct HarmonizeCase {
    const char* name;
    int64_t harmonizing;
    double apart;   // dependent's item date minus the master's
    bool harmonized;
};

TEST_F(MySinglePicDatesTest, RawJpegPairIsHarmonisedOnlyBeyondTheFolderLimit) {
    const HarmonizeCase cases[] = {
        {"Off", 0, 5000, false},     {"Loose200", 1, 200, false}, {"LooseAt300", 1, 300, false},
        {"Loose301", 1, -301, true}, {"StrictAt1", 2, 1, false},  {"Strict2", 2, 2, true},
    };
    for (const HarmonizeCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto folder = makeFolder(EditMode::Folder);
        folder->setHarmonizingRawJpgsType(c.harmonizing);
        MySinglePic* raw = addItem(*folder, QStringLiteral("a.cr2"), kTaken);
        MySinglePic* jpeg = addDependent(*folder, *raw, QStringLiteral("a.jpg"));
        folder->setSfDateModificationsFromTimeInterval(60, false);
        jpeg->dates().setSpDateTimeOriginal(at(c.apart));

        EXPECT_EQ(raw->dates().isGroupHarmonized(), c.harmonized);
        EXPECT_EQ(raw->dates().spDateTimeModified(), at(60));
        EXPECT_EQ(jpeg->dates().spDateTimeModified(), c.harmonized ? at(60) : at(c.apart + 60));
    }
}

TEST_F(MySinglePicDatesTest, LivePhotoMovieIsNeverHarmonisedButMaySortItsPhoto) {
    auto folder = makeFolder(EditMode::Folder);
    folder->setHarmonizingRawJpgsType(2);
    MySinglePic* photo = addItem(*folder, QStringLiteral("IMG_1.HEIC"), kTaken);
    MySinglePic* movie = addDependent(*folder, *photo, QStringLiteral("IMG_1.MOV"), DateSource::MovieMetadata);
    movie->dates().setSpDateTimeOriginal(at(-2));

    EXPECT_FALSE(photo->dates().isGroupHarmonized());
    EXPECT_EQ(movie->dates().spDateTimeModified(), at(-2));

    folder->setSortLPsByMovModifier(2);
    EXPECT_EQ(&photo->dates().sortPic(), movie);
    EXPECT_EQ(photo->dates().spDateTimeModified_sort(), at(-2));
    EXPECT_EQ(photo->dates().spDateTimeOriginal_sort(), at(-2));
    folder->setSortLPsByMovModifier(1);
    EXPECT_EQ(&photo->dates().sortPic(), photo);
    EXPECT_EQ(photo->dates().spDateTimeModified_sort(), kTaken);
}

TEST_F(MySinglePicDatesTest, OwnShiftMovesTheGroupAndIsCountedOnceWhileNotZero) {
    auto folder = makeFolder(EditMode::SingleItem);
    MySinglePic* raw = addItem(*folder, QStringLiteral("a.cr2"), kTaken);
    MySinglePic* jpeg = addDependent(*folder, *raw, QStringLiteral("a.jpg"));
    jpeg->dates().setSinglePicModification(7);   // the dependent takes the master's value, not its own plus the step

    raw->dates().updateSinglePicModificationBy(60);
    raw->dates().updateSinglePicModificationBy(60);
    EXPECT_EQ(raw->dates().singlePicModification(), 120);
    EXPECT_EQ(jpeg->dates().singlePicModification(), 120);
    EXPECT_EQ(raw->dates().spDateTimeModified(), at(120));
    EXPECT_EQ(folder->singlePicModeImages(), 1);
    EXPECT_EQ(folder->distinctChanges(), 1);
    EXPECT_EQ(raw->activeChangeType() & MySinglePic::ActiveChange::kOwnShift, MySinglePic::ActiveChange::kOwnShift);
    ASSERT_FALSE(m_hub.dateRefreshBatches.empty());
    EXPECT_EQ(m_hub.dateRefreshBatches.back(), std::vector<MySinglePic*>{raw});

    raw->dates().updateSinglePicModificationBy(-120);
    EXPECT_EQ(raw->dates().singlePicModification(), 0);
    EXPECT_EQ(jpeg->dates().singlePicModification(), 0);
    EXPECT_EQ(folder->singlePicModeImages(), 0);
    EXPECT_EQ(folder->distinctChanges(), 0);
    EXPECT_EQ(raw->activeChangeType(), 0u);
}

TEST_F(MySinglePicDatesTest, OwnShiftLeavesItemsWhoseMetadataIsIgnored) {
    auto folder = makeFolder(EditMode::SingleItem);
    for (const int32_t type : {13, 22}) {
        SCOPED_TRACE(type);
        MySinglePic* pic = addItem(*folder, QStringLiteral("a.jpg"), Date::distantPast(), dateSource::fromNumber(type));
        pic->dates().updateSinglePicModificationBy(60);
        EXPECT_EQ(pic->dates().singlePicModification(), 0);
        EXPECT_EQ(pic->dates().spDateTimeModified(), Date::distantPast());
    }
    EXPECT_EQ(folder->singlePicModeImages(), 0);
}

TEST_F(MySinglePicDatesTest, OwnShiftAsksTheTracksListOnlyForLinkedItemsOutsideARestore) {
    auto folder = makeFolder(EditMode::SingleItem);
    MySinglePic* pic = addItem(*folder, QStringLiteral("a.jpg"), kTaken);
    pic->dates().updateSinglePicModificationBy(10);
    EXPECT_TRUE(m_hub.positionRefreshes.empty());

    pic->setLinkedToFolderTracksType(TrackLink::Linked);
    m_hub.restoring = true;
    pic->dates().updateSinglePicModificationBy(10);
    EXPECT_TRUE(m_hub.positionRefreshes.empty());

    m_hub.restoring = false;
    pic->dates().updateSinglePicModificationBy(10);
    EXPECT_EQ(m_hub.positionRefreshes, std::vector<MySinglePic*>{pic});
}

TEST_F(MySinglePicDatesTest, UndoableOwnShiftActsOnTheMasterAndUndoesWithTheOppositeShift) {
    auto folder = makeFolder(EditMode::SingleItem);
    MySinglePic* raw = addItem(*folder, QStringLiteral("a.cr2"), kTaken);
    MySinglePic* jpeg = addDependent(*folder, *raw, QStringLiteral("a.jpg"));

    jpeg->dates().undoRedoUpdateSinglePicModeDate(120, true, 3);   // a dependent's step moves its master
    EXPECT_EQ(raw->dates().singlePicModification(), 120);
    EXPECT_EQ(jpeg->dates().singlePicModification(), 120);
    EXPECT_EQ(m_hub.lastAffectedPic, raw);
    EXPECT_EQ(m_hub.selection, raw);
    EXPECT_EQ(m_hub.firstRespState, 3);
    EXPECT_EQ(m_hub.multiSelection, std::vector<MySinglePic*>{raw});
    EXPECT_EQ(folder->singlePicModeImages(), 1);

    ASSERT_TRUE(m_hub.undo.canUndo());
    m_hub.undo.undo();
    EXPECT_EQ(raw->dates().singlePicModification(), 0);
    EXPECT_EQ(jpeg->dates().singlePicModification(), 0);
    EXPECT_EQ(raw->dates().spDateTimeModified(), kTaken);
    EXPECT_EQ(folder->singlePicModeImages(), 0);

    ASSERT_TRUE(m_hub.undo.canRedo());
    m_hub.undo.redo();
    EXPECT_EQ(raw->dates().singlePicModification(), 120);
    EXPECT_EQ(raw->dates().spDateTimeModified(), at(120));
    EXPECT_EQ(folder->singlePicModeImages(), 1);
    EXPECT_TRUE(m_hub.undo.canUndo());

    // Removing the master drops its steps: nothing is left that would touch it.
    m_hub.undo.removeAllActions(raw);
    EXPECT_FALSE(m_hub.undo.canUndo());
}

TEST_F(MySinglePicDatesTest, LiveDateWinsWhileSet) {
    auto folder = makeFolder(EditMode::Folder);
    MySinglePic* pic = addItem(*folder, QStringLiteral("a.jpg"), kTaken);
    folder->setSfDateModificationsFromTimeInterval(600, false);

    EXPECT_EQ(pic->dates().tempTimeDuringLiveModCompleted(), at(600));
    EXPECT_EQ(pic->dates().tempTimeDuringLiveModSave(), std::nullopt);

    pic->dates().setTempTimeDuringLiveMod(ItemDates::DateInfo(at(-5000)));
    EXPECT_EQ(pic->dates().tempTimeDuringLiveModCompleted(), at(-5000));
    EXPECT_EQ(pic->dates().tempTimeDuringLiveModSave(), at(-5000));

    pic->dates().setTempTimeDuringLiveMod(ItemDates::DateInfo(OptionalDate()));   // the null marker
    EXPECT_EQ(pic->dates().tempTimeDuringLiveModCompleted(), at(600));
    EXPECT_EQ(pic->dates().tempTimeDuringLiveModSave(), std::nullopt);

    pic->dates().setTempMoveDateByDuringLiveMod(30);
    pic->dates().cacheCurrentModDate();
    EXPECT_EQ(pic->dates().tempTimeDuringLiveMod(), ItemDates::DateInfo(at(600)));
    EXPECT_EQ(pic->dates().tempMoveDateByDuringLiveMod(), 0.0);

    pic->dates().setTempMoveDateByDuringLiveMod(30);
    pic->dates().clearModDateCache();
    EXPECT_EQ(pic->dates().tempTimeDuringLiveMod(), std::nullopt);
    EXPECT_EQ(pic->dates().tempMoveDateByDuringLiveMod(), 0.0);
}

// An item whose original and modify dates fall in the repeated hour (bits 1 and 4) and whose digitized date
// does not.
MySinglePic* addAmbiguousItem(MySingleFolder& folder) {
    MySinglePic* pic = addItem(folder, QStringLiteral("a.jpg"), kTaken);
    pic->dates().setExifDateTimeOriginalOLD(kTaken);
    pic->dates().setExifDateTimeDigitizedOLD(at(1));
    pic->dates().setTiffDateTimeOLD(at(2));
    pic->zones().setDstAmbiguityAtImportState(DateKind::Original | DateKind::Modify);
    return pic;
}

TEST_F(MySinglePicDatesTest, AmbiguityAlternativeMovesTheAmbiguousDatesOneHourAndBack) {
    auto folder = makeFolder(EditMode::Folder);
    MySinglePic* pic = addAmbiguousItem(*folder);
    // A GPS date stamp without time takes its time of day from the item date, and follows it.
    pic->record().setPicAttribute(QVariantMap{{"dateData", QByteArray("2021:07:04\0", 11)}},
                                  QStringLiteral("GPSDateStamp"));
    pic->dates().setSpGpsUTCDate(kTaken);

    struct Step {
        const char* name;
        int64_t reason;
        double shift;   // of the ambiguous dates afterwards
    };
    const Step steps[] = {
        {"Alternative", 1, -3600},
        {"OtherReasonMovesNoFurther", 2, -3600},
        {"Standard", 0, 0},
        {"StandardAgainMovesNoFurther", 0, 0},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        pic->dates().changeAmbiguityCorrectionStateTo(s.reason);
        EXPECT_EQ(pic->zones().usesAltTimeAtAmbiguityReason(), s.reason);
        EXPECT_EQ(pic->dates().exifDateTimeOriginalOLD(), at(s.shift));
        EXPECT_EQ(pic->dates().exifDateTimeDigitizedOLD(), at(1));
        EXPECT_EQ(pic->dates().tiffDateTimeOLD(), at(2 + s.shift));
        EXPECT_EQ(pic->dates().spDateTimeOriginal(), at(s.shift));
        EXPECT_EQ(pic->dates().spGpsUTCDate(), at(s.shift));
    }

    // After the OLD dates were read again, the chosen alternative applies once more.
    pic->dates().changeAmbiguityCorrectionStateTo(1);
    pic->dates().setExifDateTimeOriginalOLD(kTaken);
    pic->dates().reapplyAmbiguityCorrection();
    EXPECT_EQ(pic->dates().exifDateTimeOriginalOLD(), at(-3600));
    pic->zones().setUsesAltTimeAtAmbiguityReason(0);
    pic->dates().reapplyAmbiguityCorrection();
    EXPECT_EQ(pic->dates().exifDateTimeOriginalOLD(), at(-3600));
}

TEST_F(MySinglePicDatesTest, CorrectedItemDateComesFromTheFirstOldDateThatIsSet) {
    auto folder = makeFolder(EditMode::Folder);
    MySinglePic* pic = addItem(*folder, QStringLiteral("a.tif"), kTaken, DateSource::TiffModify);
    pic->dates().setTiffDateTimeOLD(kTaken);
    pic->zones().setDstAmbiguityAtImportState(DateKind::Modify);
    pic->dates().correctAmbiguousDatesBy(-3600);
    EXPECT_EQ(pic->dates().tiffDateTimeOLD(), at(-3600));
    EXPECT_EQ(pic->dates().spDateTimeOriginal(), at(-3600));
}

TEST_F(MySinglePicDatesTest, UndoableAmbiguityChoiceRestoresTheStandardTime) {
    auto folder = makeFolder(EditMode::Folder);
    MySinglePic* raw = addAmbiguousItem(*folder);
    MySinglePic* jpeg = addDependent(*folder, *raw, QStringLiteral("a.jpg"));
    jpeg->dates().setExifDateTimeOriginalOLD(kTaken);
    jpeg->zones().setDstAmbiguityAtImportState(DateKind::Original);

    jpeg->dates().changeAmbiguityCorrectionStateTo(1, true);
    EXPECT_EQ(jpeg->dates().spDateTimeOriginal(), at(-3600));
    EXPECT_EQ(m_hub.lastAffectedPic, nullptr);   // the first choice is the caller's to record

    m_hub.undo.undo();
    EXPECT_EQ(jpeg->zones().usesAltTimeAtAmbiguityReason(), 0);
    EXPECT_EQ(jpeg->dates().spDateTimeOriginal(), kTaken);
    EXPECT_EQ(raw->dates().spDateTimeOriginal(), kTaken);   // the master's own dates are its own choice
    EXPECT_EQ(m_hub.lastAffectedPic, raw);
    EXPECT_EQ(m_hub.selection, raw);

    m_hub.undo.redo();
    EXPECT_EQ(jpeg->zones().usesAltTimeAtAmbiguityReason(), 1);
    EXPECT_EQ(jpeg->dates().spDateTimeOriginal(), at(-3600));

    jpeg->dates().changeAmbiguityCorrectionStateFromTZCTo(0);
    EXPECT_EQ(jpeg->dates().spDateTimeOriginal(), kTaken);
    m_hub.undo.undo();
    EXPECT_EQ(jpeg->zones().usesAltTimeAtAmbiguityReason(), 1);
    EXPECT_EQ(jpeg->dates().spDateTimeOriginal(), at(-3600));
    EXPECT_TRUE(m_hub.preventSelectionChange);
}

TEST_F(MySinglePicDatesTest, TrackUnlinkRestoresTheBackedUpLocationAndLinkUndoesIt) {
    auto folder = makeFolder(EditMode::Folder);
    MySinglePic* pic = addItem(*folder, QStringLiteral("a.jpg"), kTaken);
    MySinglePic* other = addItem(*folder, QStringLiteral("b.jpg"), kTaken);
    pic->setLinkedToFolderTracksType(TrackLink::Linked);
    pic->location().setGpsLat(48.1);
    pic->location().setGpsLong(11.5);
    pic->location().setHasAddedLocation(AddedLocation::ByTrack);
    pic->location().setNewLocationHAccuracy(25);
    pic->setLocAddedByTrackKey(QStringLiteral("track-1"));
    pic->record().setPicAttribute(QVariantMap{{"lat", 40.0}, {"lon", -3.5}, {"added", 0}},
                                  QStringLiteral("GPSTrackLocation"));
    pic->record().setPicAttribute(QVariantMap{{"type", 1}, {"hAcc", 5.0}}, QStringLiteral("GPSTrackHAcc"));
    const QSet<MySinglePic*> multi{pic, other};

    pic->dates().changeTrackStateUnlinkIsSelection(true, multi);
    EXPECT_TRUE(pic->isTrackLinkingPrevented());
    EXPECT_EQ(pic->linkedToFolderTracksType(), TrackLink::Unlinked);
    EXPECT_EQ(pic->location().gpsLat(), 40.0);
    EXPECT_EQ(pic->location().gpsLong(), -3.5);
    EXPECT_EQ(pic->location().hasAddedLocation(), AddedLocation::Own);
    EXPECT_EQ(pic->location().newLocationHAccuracy(), 5.0);
    EXPECT_EQ(pic->location().gpsLatOld(), std::nullopt);
    EXPECT_TRUE(pic->locAddedByTrackKey().isNull());
    EXPECT_FALSE(pic->record().singlePicAttributes().contains(QStringLiteral("GPSTrackLocation")));
    EXPECT_FALSE(pic->record().singlePicAttributes().contains(QStringLiteral("GPSTrackHAcc")));
    EXPECT_EQ(m_hub.silentlyReleasedTracks, std::vector<QString>{QStringLiteral("track-1")});
    EXPECT_FALSE(m_hub.tracksListInUndoRedo);   // a user's change, not undo or redo

    m_hub.undo.undo();   // links again
    EXPECT_FALSE(pic->isTrackLinkingPrevented());
    EXPECT_EQ(pic->linkedToFolderTracksType(), TrackLink::Linked);
    EXPECT_EQ(m_hub.positionRefreshes, std::vector<MySinglePic*>{pic});
    EXPECT_TRUE(m_hub.tracksListInUndoRedo);
    EXPECT_EQ(m_hub.lastAffectedPic, pic);
    EXPECT_EQ(m_hub.selection, pic);
    ASSERT_EQ(m_hub.multiTables.size(), 1u);
    EXPECT_EQ(m_hub.multiTables.front(), std::optional(multi));

    m_hub.undo.redo();   // unlinks again; the own location now stays
    EXPECT_EQ(pic->linkedToFolderTracksType(), TrackLink::Unlinked);
    EXPECT_EQ(pic->location().gpsLat(), 40.0);
    EXPECT_EQ(m_hub.silentlyReleasedTracks.size(), 1u);
}

TEST_F(MySinglePicDatesTest, RestoreWithoutBackupClearsTheTrackLocationOfItemAndDependent) {
    auto folder = makeFolder(EditMode::Folder);
    MySinglePic* raw = addItem(*folder, QStringLiteral("a.cr2"), kTaken);
    MySinglePic* jpeg = addDependent(*folder, *raw, QStringLiteral("a.jpg"));
    for (MySinglePic* pic : {raw, jpeg}) {
        pic->location().setGpsLat(1.0);
        pic->location().setGpsLong(2.0);
        pic->location().setHasAddedLocation(AddedLocation::ByTrack);
        pic->location().setNewLocationHAccuracy(9.0);
    }
    jpeg->record().setPicAttribute(QVariantMap{{"lat", 3.0}, {"lon", 4.0}}, QStringLiteral("GPSTrackLocationOLD"));

    raw->location().restoreLocationAfterTrackLinking();
    EXPECT_EQ(raw->location().gpsLat(), std::nullopt);
    EXPECT_EQ(raw->location().hasAddedLocation(), AddedLocation::Own);
    EXPECT_EQ(raw->location().newLocationHAccuracy(), MySinglePic::kNoAccuracy);
    EXPECT_EQ(jpeg->location().gpsLong(), std::nullopt);
    EXPECT_EQ(jpeg->location().gpsLatOld(), 3.0);
    EXPECT_EQ(jpeg->location().gpsLongOld(), 4.0);

    // An item whose location is its file's own keeps it.
    MySinglePic* own = addItem(*folder, QStringLiteral("b.jpg"), kTaken);
    own->location().setGpsLat(5.0);
    own->location().restoreLocationAfterTrackLinking();
    EXPECT_EQ(own->location().gpsLat(), 5.0);
}

struct MetaOrderCase {
    const char* name;
    std::optional<double> original, digitized, modified;   // seconds after kTaken
    bool outOfOrder;
};

TEST_F(MySinglePicDatesTest, MetadataDatesOutOfOrderSetBit1) {
    const MetaOrderCase cases[] = {
        {"InOrder", 0, 0, 10, false},
        {"DigitizedBeforeOriginal", 0, -1, 10, true},
        {"ModifyBeforeDigitized", 0, 5, 4, true},
        {"ModifyComparedWithDigitizedOnly", 10, 10, 10, false},
        {"NoDigitizedModifyBeforeOriginal", 0, std::nullopt, -1, true},
        {"NoDigitizedInOrder", 0, std::nullopt, 0, false},
        {"ModifyAlone", std::nullopt, std::nullopt, -100, false},
        {"NoOriginalModifyBeforeDigitized", std::nullopt, 0, -1, true},
    };
    auto folder = makeFolder(EditMode::Folder);
    const auto date = [](std::optional<double> s) { return s ? at(*s) : OptionalDate(); };
    for (const MetaOrderCase& c : cases) {
        SCOPED_TRACE(c.name);
        MySinglePic* pic = addItem(*folder, QStringLiteral("a.jpg"), kTaken);
        pic->changeStates().setNormalizationType(MySinglePic::Normalization::kFileModificationBeforeCreation);
        pic->dates().setExifDateTimeOriginalOLD(date(c.original));
        pic->dates().setExifDateTimeDigitizedOLD(date(c.digitized));
        pic->dates().setTiffDateTimeOLD(date(c.modified));
        pic->dates().validateMetaNormalization();
        // Bits are only ever added: bit 4 stays.
        EXPECT_EQ(pic->changeStates().normalizationType(), c.outOfOrder ? 5u : 4u);
    }
}

// Linux cannot set a file's birth time, so a modification date before it is no order a save could repair (a copy
// keeps its modification date, and a save that dates a file back makes that order itself): never flagged, and a flag
// an earlier state carried goes.
TEST_F(MySinglePicDatesTest, FileModificationBeforeBirthIsNoOrderToRepair) {
    auto folder = makeFolder(EditMode::Folder);
    MySinglePic* raw = addItem(*folder, QStringLiteral("a.cr2"), kTaken);
    MySinglePic* jpeg = addDependent(*folder, *raw, QStringLiteral("a.jpg"));
    jpeg->dates().setFileCreationDateOLD(kTaken);
    jpeg->dates().setFileModificationDateOLD(at(-1));
    jpeg->dates().validateFilesystemNormalization();
    EXPECT_FALSE(jpeg->dates().needsNormalization());
    EXPECT_FALSE(raw->dates().needsBundleNormalization());

    jpeg->changeStates().setNormalizationType(MySinglePic::Normalization::kFileModificationBeforeCreation |
                                              MySinglePic::Normalization::kMetadataDateEarlier);
    jpeg->dates().validateFilesystemNormalization();
    EXPECT_EQ(jpeg->changeStates().normalizationType(), MySinglePic::Normalization::kMetadataDateEarlier);
}

TEST_F(MySinglePicDatesTest, ExportAmbiguityIsRecordedAsTheBitOfTheDateSource) {
    using enum DateKind;
    const std::pair<DateSource, DateKind> cases[] = {{DateSource::ExifOriginal, Original},
                                                     {DateSource::AviDate, Original},
                                                     {DateSource::MovieHeaderCreation, Original},
                                                     {DateSource::ExifDigitized, Digitized},
                                                     {DateSource::TiffModify, Modify},
                                                     {DateSource::TiffPreferringFileDate, Modify},
                                                     {DateSource::MovieHeaderModification, Modify},
                                                     {DateSource::MovieMetadata, Modify}};
    for (const auto& [type, bit] : cases) {
        SCOPED_TRACE(dateSource::number(type));
        MySinglePic pic(m_hub, QStringLiteral("a.jpg"), type, kTaken);
        pic.dates().setDSTAmbiguityAtExportForDateSourceTo(true);
        EXPECT_EQ(pic.zones().dstAmbiguityAtExportState(), DateKinds(bit));
        pic.dates().setDSTAmbiguityAtExportForDateSourceTo(false);
        EXPECT_TRUE(pic.zones().dstAmbiguityAtExportState().none());
    }
}

}   // namespace
