#include "media/item/ItemThumbs.h"
#include "media/item/ItemRenameState.h"
#include "media/item/MySinglePic.h"
#include "media/item/ItemRecord.h"
#include "media/item/ItemVerification.h"
#include "media/item/ItemChangeStates.h"
#include "media/item/ItemDates.h"
#include "media/item/ItemRecheck.h"
#include "media/item/ItemZones.h"
#include "platform/KeyedArchiver.h"
#include "platform/KeyedUnarchiver.h"
#include "tests/media/MediaTestDoubles.h"
#include "tests/support/ArchiveLayout.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <limits>
#include <string_view>
#include <thread>

namespace {

using media_testing::FakeFolder;
using media_testing::FakeHub;
using platform::Archivable;
using platform::ArchiveClasses;
using platform::Bytes;
using platform::Date;
using platform::FailedElements;
using platform::KeyedArchiver;
using platform::KeyedUnarchiver;
using platform::MediaTime;
using testing_support::utcDate;

// A folder that archives itself with its items, lists dependents and tells file formats by extension, as
// folder records do; an item's back reference reaches it while it is read.
class ArchivedFolder : public FakeFolder, public Archivable, public MySinglePic::ArchivingFolder {
public:
    ArchivedFolder(AppHub& hub, QString path) : FakeFolder(hub, std::move(path), QStringLiteral("photos")) {}

    QString archivedClassName() const override { return QStringLiteral("TestFolder"); }
    void encode(KeyedArchiver& out) const override {
        out.encodeString(sfFolderPath(), "path");
        out.encodeObjectArray(pics, "pics");
        out.encodeObjectArray(dependents, "dependents");
    }
    static std::shared_ptr<ArchivedFolder> decode(KeyedUnarchiver& in, AppHub& hub) {
        auto folder = std::make_shared<ArchivedFolder>(hub, in.decodeStringForKey("path"));
        in.publishDecodedObject(folder);
        using Pics = std::vector<std::shared_ptr<MySinglePic>>;
        folder->decodedPics =
            in.decodeObjectArrayForKey<MySinglePic>("pics", FailedElements::KeepAsNull).value_or(Pics());
        return folder;
    }

    std::optional<int64_t> archivedPositionOfDependent(const MySinglePic& dependent, bool livePhotos) const override {
        const auto found = std::find(dependents.cbegin(), dependents.cend(), &dependent);
        return found == dependents.cend() ? std::nullopt : std::optional<int64_t>(found - dependents.cbegin());
    }
    FileFormat archivedFileFormatForPath(const QString& path) const override {
        return path.endsWith(QStringLiteral(".png")) ? FileFormat::kPng : FileFormat::kJpeg;
    }
    bool isDisconnected() const override { return disconnected; }

    std::vector<MySinglePic*> pics;
    std::vector<MySinglePic*> dependents;
    std::vector<std::shared_ptr<MySinglePic>> decodedPics;
    bool disconnected = false;
};

// An item written key by key, as an older version wrote it.
struct OldItem : Archivable {
    std::function<void(KeyedArchiver&)> write;
    QString archivedClassName() const override { return QStringLiteral("MySinglePic"); }
    void encode(KeyedArchiver& out) const override { write(out); }
};

// Items read for the hub.
ArchiveClasses itemClasses(AppHub& hub) {
    ArchiveClasses classes;
    classes.allow(QStringLiteral("MySinglePic"),
                  [&hub](KeyedUnarchiver& in) -> std::shared_ptr<Archivable> { return MySinglePic::decode(in, hub); });
    classes.allow(QStringLiteral("TestFolder"), [&hub](KeyedUnarchiver& in) -> std::shared_ptr<Archivable> {
        return ArchivedFolder::decode(in, hub);
    });
    return classes;
}

Bytes archived(const Archivable& root) {
    const auto data = KeyedArchiver::archivedData(root);
    EXPECT_TRUE(data) << (data ? "" : platform::archiveErrorName(data.error().error).toStdString());
    return data ? *data : Bytes();
}

// The root decoded with its unarchiver, which keeps the folder an item points back to alive.
template <typename T>
struct Decoded {
    std::unique_ptr<KeyedUnarchiver> unarchiver;
    std::shared_ptr<T> root;
};

template <typename T>
Decoded<T> decoded(const Bytes& data, AppHub& hub) {
    Decoded<T> result{std::make_unique<KeyedUnarchiver>(data, itemClasses(hub)), nullptr};
    result.root = result.unarchiver->template decodeRootObject<T>();
    EXPECT_TRUE(result.unarchiver->failures().empty());
    return result;
}

class MySinglePicArchiveTest : public testing::Test {
protected:
    FakeHub m_hub;
};

// Stored codes are fixed: type 4 is stored as 21, 5 to 10 as 4 to 9, 18 as 22, 21 as 17, 22 as 18; values
// outside 1 to 22 pass unchanged both ways.
TEST_F(MySinglePicArchiveTest, DateSourceTypesHaveFixedStoredCodes) {
    const std::pair<int32_t, int32_t> kCodes[] = {
        {1, 1},   {2, 2},   {3, 3},   {4, 21},  {5, 4},   {6, 5},   {7, 6},   {8, 7},   {9, 8},
        {10, 9},  {11, 10}, {12, 11}, {13, 12}, {14, 13}, {15, 14}, {16, 15}, {17, 16}, {18, 22},
        {19, 19}, {20, 20}, {21, 17}, {22, 18}, {0, 0},   {23, 23}, {-1, -1},
    };
    for (const auto& [type, code] : kCodes) {
        SCOPED_TRACE(type);
        EXPECT_EQ(MySinglePic::savedValueForActualValue(dateSource::fromNumber(type)), code);
        EXPECT_EQ(dateSource::number(MySinglePic::actualValueFromSavedValue(code)), type);
    }
}

// Every archived field comes back; unsigned offsets survive their 32-bit integer form, a still's unset
// importedState is written as 9 (and becomes 9 in the item), and a master names its dependent's position.
TEST_F(MySinglePicArchiveTest, ItemSurvivesARoundTrip) {
    ArchivedFolder folder(m_hub, QStringLiteral("/photos"));
    MySinglePic pic(QStringLiteral("IMG_1.CR2"), folder, DateSource::TiffPreferringFileDate,
                    utcDate(2021, 7, 4, 10, 30));
    MySinglePic dependent(QStringLiteral("IMG_1.JPG"), folder, DateSource::ExifOriginal, utcDate(2021, 7, 4, 10, 30));
    pic.setBundleDependentImage(&dependent);
    dependent.setBundleMasterImage(&pic);
    dependent.setIsBundleDependentImage(true);
    folder.pics = {&pic, &dependent};
    folder.dependents = {&dependent};

    pic.setSpNameAtImport(QStringLiteral("IMG_0001.CR2"));
    pic.setSpSidecarExtensions({QStringLiteral("JPG"), QStringLiteral("xmp")});
    const QVariantMap attributes{{QStringLiteral("ExifDateTimeOriginalData"), QByteArray("2021:07:04 10:30:00\0", 20)},
                                 {QStringLiteral("ExifDateTimeOriginalOffset"), qint64(4242)},
                                 {QStringLiteral("NSFileCreationDate"), QVariant::fromValue(utcDate(2021, 7, 5))}};
    pic.record().setSinglePicAttributes(attributes);
    pic.dates().setExifDateTimeOriginalOLD(utcDate(2021, 7, 4, 10, 30));
    pic.dates().setFileModificationDateOLD(utcDate(2021, 7, 6));
    pic.setFileFormatType(FileFormat::kRaw);
    pic.setIsKeeper(true);
    pic.changeStates().setSaveErrorType(5);
    pic.setActiveChangeType(4);
    pic.changeStates().setNormalizationType(5);
    pic.setHasRenameError(17);
    pic.setTiffHeaderStartOffset(MySinglePic::kNoTiffHeader);
    pic.setPreviewEoiOffset(0x80000010u);
    pic.setPivImageWidth(6000);
    pic.setPivImageHeight(4000);
    pic.setPivMakeModel(QStringLiteral("Canon EOS R5"));
    pic.location().setGpsLat(48.1);
    pic.location().setGpsLong(-11.5);
    pic.location().setGpsLatOld(MySinglePic::kNoLocationBeforeChange);
    pic.setLastSave_locAddedByTrackKey(QStringLiteral("track-1"));
    pic.zones().setMajorDateDifferenceType(MajorDateDifference::GroupMembersApart |
                                           MajorDateDifference::GroupDivergence);
    pic.zones().setDstAmbiguityAtExportState(DateKind::Digitized);
    pic.dates().setSinglePicModification(-3600.5);
    pic.setExifDict(
        {{QStringLiteral("PixelXDimension"), qint64(6000)}, {QStringLiteral("PixelYDimension"), qint64(4000)}});
    pic.setTiffDict({{QStringLiteral("Orientation"), qint64(6)}});
    pic.setRecheckImageSizeType(ImageSizeRecheck::AwaitingFullImage);
    pic.setLinkedToFolderTracksType(trackLink::lowered(TrackLink::Unlinked));   // placed by the user after an undo
    pic.setMetasReadOnSystem({14, 2, 1});
    pic.verification().setFileUnchangedState(MySinglePic::FileState::ContentChanged);
    pic.setUUID(QStringLiteral("5A1C-22"));
    pic.setIndexInSource_full(12);

    const Decoded<ArchivedFolder> restored = decoded<ArchivedFolder>(archived(folder), m_hub);
    ASSERT_TRUE(restored.root);
    ASSERT_EQ(restored.root->decodedPics.size(), 2u);
    const MySinglePic& copy = *restored.root->decodedPics[0];
    EXPECT_EQ(pic.importedState(), MySinglePic::ImportedState::LateLoaded);
    EXPECT_EQ(copy.importedState(), MySinglePic::ImportedState::LateLoaded);
    EXPECT_EQ(copy.spSingleRealFolder(), restored.root.get());
    EXPECT_EQ(copy.spName(), pic.spName());
    EXPECT_EQ(copy.spNameAtImport(), pic.spNameAtImport());
    EXPECT_EQ(copy.spSidecarExtensions(), pic.spSidecarExtensions());
    EXPECT_EQ(copy.record().singlePicAttributes(), attributes);
    EXPECT_EQ(copy.dates().spDateTimeOriginal(), pic.dates().spDateTimeOriginal());
    EXPECT_EQ(copy.dates().exifDateTimeOriginalOLD(), pic.dates().exifDateTimeOriginalOLD());
    EXPECT_EQ(copy.dates().fileModificationDateOLD(), pic.dates().fileModificationDateOLD());
    EXPECT_FALSE(copy.dates().tiffDateTimeOLD());
    EXPECT_EQ(copy.spType(), DateSource::TiffPreferringFileDate);
    EXPECT_EQ(copy.fileFormatType(), FileFormat::kRaw);
    EXPECT_TRUE(copy.isKeeper());
    EXPECT_EQ(copy.changeStates().saveErrorType(), 5u);
    EXPECT_EQ(copy.activeChangeType(), 4u);
    EXPECT_EQ(copy.changeStates().normalizationType(),
              1u);   // a file modified before its birth time is no order to keep
    EXPECT_EQ(copy.hasRenameError(), 17);
    EXPECT_EQ(copy.tiffHeaderStartOffset(), MySinglePic::kNoTiffHeader);
    EXPECT_EQ(copy.previewEoiOffset(), 0x80000010u);
    EXPECT_EQ(copy.pivImageWidth(), 6000);
    EXPECT_EQ(copy.pivMakeModel(), QStringLiteral("Canon EOS R5"));
    // Orientation 6 is a quarter turn: the stored dimensions swap.
    EXPECT_EQ(copy.pivExifWidth(), 4000);
    EXPECT_EQ(copy.pivExifHeight(), 6000);
    EXPECT_EQ(copy.recheckImageSizeType(), ImageSizeRecheck::AwaitingFullImage);
    EXPECT_EQ(trackLink::number(copy.linkedToFolderTracksType()), -1);
    EXPECT_EQ(copy.location().gpsLat(), 48.1);
    EXPECT_EQ(copy.location().gpsLong(), -11.5);
    EXPECT_EQ(copy.location().gpsLatOld(), MySinglePic::kNoLocationBeforeChange);
    EXPECT_FALSE(copy.location().gpsLongOld());
    EXPECT_EQ(copy.lastSave_locAddedByTrackKey(), QStringLiteral("track-1"));
    EXPECT_EQ(copy.location().newLocationHAccuracy(), MySinglePic::kNoAccuracy);
    EXPECT_EQ(copy.zones().majorDateDifferenceType(),
              MajorDateDifference::GroupMembersApart | MajorDateDifference::GroupDivergence);
    EXPECT_EQ(copy.zones().dstAmbiguityAtExportState(), DateKinds(DateKind::Digitized));
    EXPECT_EQ(copy.dates().singlePicModification(), -3600.5);
    EXPECT_EQ(copy.metasReadOnSystem(), QList<int>({14, 2, 1}));
    EXPECT_EQ(copy.verification().fileUnchangedState(), MySinglePic::FileState::ContentChanged);
    EXPECT_EQ(copy.UUID(), QStringLiteral("5A1C-22"));
    EXPECT_EQ(copy.indexInSource_full(), 12);
    EXPECT_EQ(copy.indexInSource_filtered(), 12);
    EXPECT_EQ(copy.movDuration(), -1.0);
    EXPECT_TRUE(copy.thumbs().isThumbSuppressed());
    EXPECT_EQ(copy.archivedDependentPosition(), (MySinglePic::ArchivedDependentPosition{false, 0}));
    EXPECT_TRUE(restored.root->decodedPics[1]->isBundleDependentImage());
    EXPECT_FALSE(restored.root->decodedPics[1]->archivedDependentPosition());
}

// A stored importedState comes back as the number it was, named or not, and is ordered by that number: from 8 up
// the values were all read, 1 to 7 leave values to load, above 1 the re-check has run.
TEST_F(MySinglePicArchiveTest, ImportedStatesComeBackAsStored) {
    const struct {
        int64_t stored;
        bool completed, loadable, rechecked;
    } rows[] = {
        {1, false, true, false}, {2, false, true, true},  {3, false, true, true},    {4, false, true, true},
        {5, false, true, true},  {6, false, true, true},  {7, false, true, true},    {8, true, false, true},
        {9, true, false, true},  {42, true, false, true}, {-1, false, false, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.stored);
        const ImportedState state = importedState::fromNumber(row.stored);
        EXPECT_EQ(importedState::isCompleted(state), row.completed);
        EXPECT_EQ(importedState::isLoadable(state), row.loadable);
        EXPECT_EQ(importedState::isRechecked(state), row.rechecked);
        ArchivedFolder folder(m_hub, QStringLiteral("/photos"));
        MySinglePic pic(QStringLiteral("IMG_1.JPG"), folder, DateSource::ExifOriginal, utcDate(2021, 7, 4, 10, 30));
        folder.pics = {&pic};
        pic.setImportedState(state);
        const Decoded<ArchivedFolder> restored = decoded<ArchivedFolder>(archived(folder), m_hub);
        ASSERT_TRUE(restored.root);
        ASSERT_EQ(restored.root->decodedPics.size(), 1u);
        EXPECT_EQ(importedState::number(restored.root->decodedPics[0]->importedState()), row.stored);
    }
}

// The metadata state and the type of an XMP date record come back as the numbers they were, named or not: any
// metadata state but 0 counts as read, exactly 1 as read by this reader; an XMP type that names no kind is none of
// UTC, zoned and local.
TEST_F(MySinglePicArchiveTest, MetadataStatesAndXmpDateTypesComeBackAsStored) {
    const struct {
        int64_t stored;
        bool included, byReader;
        bool utc, zoned, local;
    } rows[] = {
        {0, false, false, false, false, false}, {1, true, true, true, false, false},
        {2, true, false, false, true, false},   {3, true, false, false, false, true},
        {7, true, false, false, false, false},  {-4, true, false, false, false, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.stored);
        ArchivedFolder folder(m_hub, QStringLiteral("/photos"));
        MySinglePic pic(QStringLiteral("IMG_1.JPG"), folder, DateSource::ExifOriginal, utcDate(2021, 7, 4, 10, 30));
        folder.pics = {&pic};
        pic.setMetaDataIncludedState(metadataIncludedState::fromNumber(row.stored));
        const QVariantMap record{{QStringLiteral("data"), Bytes("2021-07-04T10:30:00Z")},
                                 {QStringLiteral("type"), QVariant::fromValue<qint64>(row.stored)}};
        pic.record().setPicAttribute(QVariantMap{{QStringLiteral("PhotoshopDateCreated"), record}},
                                     MySinglePic::AttributeKey::kXmpDateInfos);
        pic.dates().setIsCreaXmp(true);
        const Decoded<ArchivedFolder> restored = decoded<ArchivedFolder>(archived(folder), m_hub);
        ASSERT_TRUE(restored.root);
        ASSERT_EQ(restored.root->decodedPics.size(), 1u);
        const MySinglePic& copy = *restored.root->decodedPics[0];
        EXPECT_EQ(metadataIncludedState::number(copy.metaDataIncludedState()), row.stored);
        EXPECT_EQ(metadataIncludedState::isIncluded(copy.metaDataIncludedState()), row.included);
        EXPECT_EQ(metadataIncludedState::isReadByReader(copy.metaDataIncludedState()), row.byReader);
        EXPECT_EQ(xmpDateType::number(copy.recheck().sourceXmpDateType()), row.stored);
        EXPECT_EQ(copy.recheck().isSourceDateXmpUTC(), row.utc);
        EXPECT_EQ(copy.recheck().isSourceDateXmpTZ(), row.zoned);
        EXPECT_EQ(copy.recheck().isSourceDateXmpLocal(), row.local);
    }
}

// A movie keeps its positions and media times; a Live Photo movie (a dependent) its still-image time. An item
// of a disconnected folder is written as unchanged: its files are checked again once the folder is back.
TEST_F(MySinglePicArchiveTest, MovieSurvivesARoundTripAndDisconnectedFolderStoresUnchanged) {
    ArchivedFolder folder(m_hub, QStringLiteral("/photos"));
    folder.disconnected = true;
    MySinglePic still(QStringLiteral("IMG_2.HEIC"), folder, DateSource::ExifOriginal, utcDate(2022, 1, 2));
    MySinglePic movie(QStringLiteral("IMG_2.MOV"), folder, DateSource::MovieMetadata, utcDate(2022, 1, 2));
    still.setBundleDependentImage(&movie);
    movie.setBundleMasterImage(&still);
    folder.pics = {&movie};
    movie.verification().setFileUnchangedState(MySinglePic::FileState::Missing);
    movie.setMovCurrentTime(MediaTime{1200, 600, MediaTime::kValid, 0});
    movie.setMovChapterTime(MediaTime{300, 600, MediaTime::kValid, 0});
    movie.setLivePhotoStillImageTime(MediaTime{5, 30, MediaTime::kValid, 0});
    movie.setMovDuration(3.2);
    const QVariantMap positions{{QStringLiteral("1.5"), QVariantMap{{QStringLiteral("isSaved"), false}}}};
    movie.setMovPositions(positions);
    movie.setPivImageWidth(1920);
    movie.setPivImageHeight(1080);

    const Decoded<ArchivedFolder> restored = decoded<ArchivedFolder>(archived(folder), m_hub);
    ASSERT_TRUE(restored.root);
    const MySinglePic& copy = *restored.root->decodedPics.at(0);
    EXPECT_EQ(copy.spType(), DateSource::MovieMetadata);
    EXPECT_EQ(copy.movCurrentTime(), movie.movCurrentTime());
    EXPECT_EQ(copy.movChapterTime(), movie.movChapterTime());
    EXPECT_EQ(copy.livePhotoStillImageTime(), movie.livePhotoStillImageTime());
    EXPECT_EQ(copy.movDuration(), 3.2);
    EXPECT_EQ(copy.movPositions(), positions);
    EXPECT_TRUE(copy.isSpecDone());
    EXPECT_EQ(copy.verification().fileUnchangedState(), MySinglePic::FileState::Unchanged);
}

// Every key of the item's table set to a value no new item holds, archived, read and compared: a still, and
// the movie of a Live Photo (the keys only movies and dependents store). The keys written are exactly the
// table's, so a key written by hand, or one in the table that the coder skips, fails here too.
TEST_F(MySinglePicArchiveTest, EveryStoredKeyIsWrittenAndReadBack) {
    ArchivedFolder folder(m_hub, QStringLiteral("/photos"));
    MySinglePic still(QStringLiteral("IMG_1.CR2"), folder, DateSource::ExifOriginal, utcDate(2021, 7, 4));
    MySinglePic master(QStringLiteral("IMG_2.HEIC"), folder, DateSource::ExifOriginal, utcDate(2021, 7, 4));
    MySinglePic movie(QStringLiteral("IMG_2.MOV"), folder, DateSource::MovieMetadata, utcDate(2021, 7, 4));
    master.setBundleDependentImage(&movie);
    movie.setBundleMasterImage(&master);
    folder.pics = {&still, &movie, &master};
    folder.dependents = {&movie};

    const auto fields = MySinglePic::archivedFields();
    // The stored codes of a RAW still (type 4) and of a Live Photo movie (type 21).
    const std::pair<MySinglePic*, int64_t> kItems[] = {{&still, 21}, {&movie, 17}};
    QSet<QString> customKeys;
    for (const auto& [pic, typeCode] : kItems) {
        const MySinglePic fresh(m_hub, QString(), DateSource::None, std::nullopt);
        for (int row = 0; row < int(fields.size()); ++row) {
            const auto& field = fields[size_t(row)];
            if (field.kind == platform::ArchivedKind::Custom) {
                customKeys.insert(QString::fromLatin1(field.key));
                continue;
            }
            if (field.applies && !field.applies(*pic)) {
                continue;
            }
            SCOPED_TRACE(field.key);
            const QVariant value = field.key == std::string_view("spType")
                                       ? QVariant::fromValue<qint64>(typeCode)
                                       : testing_support::archivedSample(field.kind, row);
            field.set(*pic, value);
            EXPECT_NE(field.get(*pic), field.get(fresh)) << "the sample is what a new item holds";
        }
    }
    // Keys the coder writes itself, checked one by one below.
    EXPECT_EQ(customKeys,
              (QSet<QString>{QStringLiteral("spSingleFolder"), QStringLiteral("bundleDependentsRawAndJPGIndex"),
                             QStringLiteral("bundleDependentsLivePhotosIndex")}));

    const Bytes data = archived(folder);
    const Decoded<ArchivedFolder> restored = decoded<ArchivedFolder>(data, m_hub);
    ASSERT_TRUE(restored.root);
    ASSERT_EQ(restored.root->decodedPics.size(), 3u);
    const std::vector<QSet<QString>> stored = testing_support::storedKeys(data);
    for (size_t i = 0; i < 2; ++i) {
        const MySinglePic& pic = *kItems[i].first;
        const MySinglePic& copy = *restored.root->decodedPics[i];
        QSet<QString> expectedKeys{QStringLiteral("$class"), QStringLiteral("stateVersion"),
                                   QStringLiteral("spSingleFolder")};
        for (const auto& field : fields) {
            if (field.kind == platform::ArchivedKind::Custom || (field.applies && !field.applies(pic))) {
                continue;
            }
            SCOPED_TRACE(field.key);
            expectedKeys.insert(QString::fromLatin1(field.key));
            if (qstrcmp(field.key, "normalizationType") == 0) {
                // A file modified before its birth time is no order Linux could repair: that bit goes.
                EXPECT_EQ(copy.changeStates().normalizationType(),
                          pic.changeStates().normalizationType() &
                              ~MySinglePic::Normalization::kFileModificationBeforeCreation);
                continue;
            }
            EXPECT_EQ(field.get(copy), field.get(pic));
        }
        EXPECT_EQ(copy.spSingleRealFolder(), restored.root.get());
        EXPECT_EQ(stored.at(i + 1), expectedKeys);   // object 0 is the folder
    }
    EXPECT_EQ(restored.root->decodedPics[2]->archivedDependentPosition(),
              (MySinglePic::ArchivedDependentPosition{true, 0}));
}

struct UpgradeCase {
    const char* name;
    int64_t version;
    std::function<void(KeyedArchiver&)> keys;
    std::function<void(const MySinglePic&)> check;
};

// Items written by older versions, key by key as those versions wrote them.
TEST_F(MySinglePicArchiveTest, OlderItemsAreUpgradedWhileRead) {
    const QVariantMap thumbPosition{{QStringLiteral("isSaved"), true}, {QStringLiteral("thumb"), QByteArray("jpg")}};
    const UpgradeCase kCases[] = {
        {"v79SaveErrorFlagBecomesDateErrorAndOutdated", 79,
         [](KeyedArchiver& out) { out.encodeBool(true, "hasSaveError"); },
         [](const MySinglePic& pic) {
             EXPECT_EQ(pic.changeStates().saveErrorType(), MySinglePic::SaveError::kDateTime);
             EXPECT_EQ(pic.verification().fileUnchangedState(), MySinglePic::FileState::Outdated);
         }},
        {"v81ReadsBothSaveErrorForms", 81,
         [](KeyedArchiver& out) {
             out.encodeInt64(1, "saveErrorType");
             out.encodeBool(true, "hasSaveError");
         },
         [](const MySinglePic& pic) { EXPECT_EQ(pic.changeStates().saveErrorType(), 5u); }},
        {"v82IgnoresTheSaveErrorFlag", 82,
         [](KeyedArchiver& out) {
             out.encodeBool(true, "hasSaveError");
             out.encodeInt64(3, "fileUnchangedState");
         },
         [](const MySinglePic& pic) {
             EXPECT_EQ(pic.changeStates().saveErrorType(), 0u);
             EXPECT_EQ(pic.verification().fileUnchangedState(), MySinglePic::FileState::SizeOrFileDatesChanged);
         }},
        {"NoImportedStateIsToBeRechecked", 91, [](KeyedArchiver&) {},
         [](const MySinglePic& pic) { EXPECT_EQ(pic.importedState(), MySinglePic::ImportedState::ToRecheck); }},
        {"v79StillWithoutRecordedOriginalIsRechecked", 79,
         [](KeyedArchiver& out) {
             out.encodeInt64(5, "importedState");
             out.encodeInt64(1, "format");
             out.encodeInt32(12, "tiffHeaderStartOffset");
             out.encodeValue(QVariantMap{{QStringLiteral("DateTimeOriginal"), QStringLiteral("2020")}}, "exifDict");
         },
         [](const MySinglePic& pic) { EXPECT_EQ(pic.importedState(), MySinglePic::ImportedState::ToRecheck); }},
        {"v81TrackLocationWithoutGpsFieldsIsSavedAgain", 81,
         [](KeyedArchiver& out) { out.encodeString(QStringLiteral("track-7"), "lastSave_locAddedByTrackKey"); },
         [](const MySinglePic& pic) { EXPECT_TRUE(pic.shouldReSaveLoc()); }},
        {"v81TrackLocationWithGpsFieldsIsNot", 81,
         [](KeyedArchiver& out) {
             out.encodeString(QStringLiteral("track-7"), "lastSave_locAddedByTrackKey");
             out.encodeValue(QVariantMap{{QStringLiteral("GPSLocation"), QVariantMap()}}, "singlePicAttributes");
         },
         [](const MySinglePic& pic) { EXPECT_FALSE(pic.shouldReSaveLoc()); }},
        {"v85ReadsTheFlag", 85,
         [](KeyedArchiver& out) { out.encodeString(QStringLiteral("track-7"), "lastSave_locAddedByTrackKey"); },
         [](const MySinglePic& pic) { EXPECT_FALSE(pic.shouldReSaveLoc()); }},
        {"v90MajorDifferenceFlagsBecomeBits", 90,
         [](KeyedArchiver& out) {
             out.encodeBool(true, "hasMajorDateDifference");
             out.encodeBool(true, "hasGroupDivergence");
             out.encodeInt64(2, "majorDateDifferenceType");
         },
         [](const MySinglePic& pic) {
             EXPECT_EQ(pic.zones().majorDateDifferenceType(),
                       MajorDateDifference::EmbeddedZoneDisagrees | MajorDateDifference::GroupDivergence);
         }},
        {"v91ReadsTheBits", 91,
         [](KeyedArchiver& out) {
             out.encodeBool(true, "hasMajorDateDifference");
             out.encodeInt64(2, "majorDateDifferenceType");
         },
         [](const MySinglePic& pic) {
             EXPECT_EQ(pic.zones().majorDateDifferenceType(),
                       MajorDateDifferences(MajorDateDifference::GroupMembersApart));
         }},
        {"RecheckNumberAboveTwoAwaitsTheFullImage", 91,
         [](KeyedArchiver& out) { out.encodeInt64(7, "recheckImageSizeType"); },
         [](const MySinglePic& pic) { EXPECT_EQ(pic.recheckImageSizeType(), ImageSizeRecheck::AwaitingFullImage); }},
        {"NegativeRecheckNumberIsNoRecheck", 91,
         [](KeyedArchiver& out) { out.encodeInt64(-1, "recheckImageSizeType"); },
         [](const MySinglePic& pic) { EXPECT_EQ(pic.recheckImageSizeType(), ImageSizeRecheck::None); }},
        {"BitsThatNameNoCheckAreKept", 91,
         [](KeyedArchiver& out) {
             out.encodeInt64(8 | 1, "dstDivergenceState");
             out.encodeInt64(16 | 4, "tagAddType");
             out.encodeInt64(8 | 2, "majorDateDifferenceType");
         },
         [](const MySinglePic& pic) {
             EXPECT_EQ(pic.zones().dstDivergenceState().number(), 9u);
             EXPECT_TRUE(pic.zones().dstDivergenceState().has(DateKind::Original));
             EXPECT_EQ(pic.changeStates().tagAddType().number(), 20u);
             EXPECT_TRUE(pic.changeStates().tagAddType().has(TagAdd::ModifyDate));
             EXPECT_EQ(pic.zones().majorDateDifferenceType().number(), 10u);
             EXPECT_TRUE(pic.changeStates().hasMajorDateDifference());
         }},
        {"RecheckDueIsReadAsDue", 91, [](KeyedArchiver& out) { out.encodeInt64(1, "recheckImageSizeType"); },
         [](const MySinglePic& pic) { EXPECT_EQ(pic.recheckImageSizeType(), ImageSizeRecheck::Due); }},
        {"v45XmpSidecarByName", 45,
         [](KeyedArchiver& out) { out.encodeString(QStringLiteral("IMG_1.XMP"), "spXMPName"); },
         [](const MySinglePic& pic) { EXPECT_EQ(pic.spSidecarExtensions(), QStringList{QStringLiteral("XMP")}); }},
        {"v53FormatZeroStaysZero", 53, [](KeyedArchiver&) {},
         [](const MySinglePic& pic) { EXPECT_EQ(pic.fileFormatType(), FileFormat::kUnsupported); }},
        {"v52FormatZeroIsTakenFromTheName", 52, [](KeyedArchiver&) {},
         [](const MySinglePic& pic) { EXPECT_EQ(pic.fileFormatType(), FileFormat::kPng); }},
        {"OlderRenameFlagWins", 91,
         [](KeyedArchiver& out) {
             out.encodeInt64(9, "hasRenameErrorType");
             out.encodeBool(true, "hasRenameError");
         },
         [](const MySinglePic& pic) { EXPECT_EQ(pic.hasRenameError(), 1); }},
        {"v81OwnShiftSetsItsChangeBit", 81, [](KeyedArchiver& out) { out.encodeDouble(60.0, "singlePicModification"); },
         [](const MySinglePic& pic) { EXPECT_EQ(pic.activeChangeType(), MySinglePic::ActiveChange::kOwnShift); }},
        {"v49StillWithMakeWasSearched", 49,
         [](KeyedArchiver& out) {
             out.encodeString(QStringLiteral("NIKON D850"), "pivMakeModel");
             out.encodeInt64(8256, "pivImageWidth");
             out.encodeInt64(5504, "pivImageHeight");
         },
         [](const MySinglePic& pic) {
             EXPECT_TRUE(pic.wasLocationDataSearched());
             EXPECT_EQ(pic.pivMakeModel(), QStringLiteral("NIKON D850"));
         }},
        {"v70DescribedPreviewIsReadAgain", 70,
         [](KeyedArchiver& out) {
             out.encodeString(QStringLiteral("NIKON D850"), "pivMakeModel");
             out.encodeInt32(1000, "previewSoiOffset");
             out.encodeInt64(8256, "pivImageWidth");
             out.encodeInt64(5504, "pivImageHeight");
         },
         [](const MySinglePic& pic) {
             EXPECT_EQ(pic.pivMakeModel(), QStringLiteral("-"));
             EXPECT_EQ(pic.pivImageWidth(), 0);
             EXPECT_FALSE(pic.isSpecDone());
         }},
    };
    for (const UpgradeCase& c : kCases) {
        SCOPED_TRACE(c.name);
        ArchivedFolder folder(m_hub, QStringLiteral("/photos"));
        OldItem item;
        item.write = [&c, &folder](KeyedArchiver& out) {
            out.encodeInt64(c.version, "stateVersion");
            out.encodeString(QStringLiteral("IMG_1.png"), "spName");
            out.encodeInt64(1, "spType");
            out.encodeObject(&folder, "spSingleFolder");
            c.keys(out);
        };
        const Decoded<MySinglePic> restored = decoded<MySinglePic>(archived(item), m_hub);
        ASSERT_TRUE(restored.root);
        c.check(*restored.root);
    }
}

// Movies before version 52 kept each position's thumbnail inside the position.
TEST_F(MySinglePicArchiveTest, OldMoviePositionThumbnailsMoveApart) {
    OldItem item;
    item.write = [](KeyedArchiver& out) {
        out.encodeInt64(51, "stateVersion");
        out.encodeString(QStringLiteral("clip.mov"), "spName");
        out.encodeInt64(MySinglePic::savedValueForActualValue(DateSource::MovieHeaderCreation), "spType");
        out.encodeValue(QVariantMap{{QStringLiteral("2.0"), QVariantMap{{QStringLiteral("isSaved"), true},
                                                                        {QStringLiteral("thumb"), QByteArray("jpg")}}},
                                    {QStringLiteral("4.0"), QVariantMap{{QStringLiteral("isSaved"), false}}}},
                        "movPositions");
    };
    const Decoded<MySinglePic> restored = decoded<MySinglePic>(archived(item), m_hub);
    ASSERT_TRUE(restored.root);
    const MySinglePic& movie = *restored.root;
    EXPECT_EQ(movie.movPositionThumbs(), (MySinglePic::MovPositionThumbs{{QStringLiteral("2.0"), QByteArray("jpg")}}));
    EXPECT_EQ(movie.movPositions(),
              (QVariantMap{{QStringLiteral("2.0"), QVariantMap{{QStringLiteral("isSaved"), true}}},
                           {QStringLiteral("4.0"), QVariantMap{{QStringLiteral("isSaved"), false}}}}));
}

// An item is stored with its location whole: while another thread moves it (the position with its accuracy, and the
// position before the change), every item read back has a latitude with the longitude and accuracy it was set with.
TEST_F(MySinglePicArchiveTest, ALocationIsStoredWholeWhileItMoves) {
    ArchivedFolder folder(m_hub, QStringLiteral("/photos"));
    MySinglePic pic(QStringLiteral("IMG_1.JPG"), folder, DateSource::ExifOriginal, utcDate(2021, 7, 4));
    folder.pics = {&pic};
    pic.location().setLocation({{1.0, -2.0}, 101.0});
    pic.location().setLocationBeforeChange({1.5, -1.5});
    std::atomic<bool> moving{true};
    std::thread mover([&] {
        for (int i = 0; moving; ++i) {
            const double latitude = (i % 179) - 89.0;
            pic.location().setLocation({{latitude, -2.0 * latitude}, 100.0 + latitude});
            pic.location().setLocationBeforeChange({latitude + 0.5, -(latitude + 0.5)});
        }
    });
    int torn = 0;
    constexpr int kStores = 500;
    for (int i = 0; i < kStores; ++i) {
        const Decoded<ArchivedFolder> restored = decoded<ArchivedFolder>(archived(folder), m_hub);
        ASSERT_TRUE(restored.root && restored.root->decodedPics.size() == 1 && restored.root->decodedPics[0]);
        const MySinglePic& copy = *restored.root->decodedPics[0];
        const MySinglePic::LocationParts position = copy.location().locationParts();
        const MySinglePic::LocationParts before = copy.location().locationBeforeChange();
        const bool whole = position.latitude && position.longitude == -2.0 * *position.latitude &&
                           copy.location().newLocationHAccuracy() == 100.0 + *position.latitude && before.latitude &&
                           before.longitude == -*before.latitude;
        torn += whole ? 0 : 1;
    }
    moving = false;
    mover.join();
    EXPECT_EQ(torn, 0) << "of " << kStores << " items stored";
}

// A value of the wrong kind fails the item alone (the unarchiver lists it); nothing half-read is returned.
TEST_F(MySinglePicArchiveTest, ValueOfAnotherKindFailsTheItem) {
    for (const char* key : {"spName", "gpsLat", "metasReadOnSystem", "bundleDependentsRawAndJPGIndex"}) {
        SCOPED_TRACE(key);
        OldItem item;
        item.write = [key](KeyedArchiver& out) {
            out.encodeInt64(91, "stateVersion");
            out.encodeValue(QVariantList{QStringLiteral("not"), QStringLiteral("this")}, key);
        };
        const auto result = KeyedUnarchiver::unarchivedObject<MySinglePic>(archived(item), itemClasses(m_hub));
        ASSERT_FALSE(result);
        EXPECT_EQ(result.error().key, QString::fromLatin1(key));
    }
}

TEST_F(MySinglePicArchiveTest, MoveOptionsCarryTheEarlierItemOver) {
    FakeFolder folder(m_hub, QStringLiteral("/photos"));
    {
        MySinglePic pic(QStringLiteral("a.jpg"), folder, DateSource::ExifOriginal, utcDate(2021, 1, 1));
        EXPECT_FALSE(pic.processMoveOptions(std::nullopt));
        pic.setReimportId(5);
        EXPECT_TRUE(pic.processMoveOptions(QVariantMap{{QStringLiteral("wasOnShelf"), true}}));
        EXPECT_EQ(pic.reimportId(), 0);
    }
    MySinglePic pic(QStringLiteral("a.jpg"), folder, DateSource::ExifOriginal, utcDate(2021, 1, 1));
    const QVariantMap options{
        {QStringLiteral("cachedTargetName"), QStringLiteral("holiday000001")},
        {QStringLiteral("hasCTNAddonCounter"), true},
        {QStringLiteral("hasRenameError"), 3},
        {QStringLiteral("keeper"), true},
        {QStringLiteral("movCurrentTime"), QVariant::fromValue(MediaTime{60, 30, MediaTime::kValid, 0})},
        {QStringLiteral("isPossibleBundlePicAtMove"), true},
        {QStringLiteral("gpsLat"), 1.5},
        {QStringLiteral("gpsLong"), 2.5},
        {QStringLiteral("hasAddedLocation"), 1},
        {QStringLiteral("spDateTimeModified"), QVariant::fromValue(utcDate(2021, 2, 2))},
        {QStringLiteral("currentReimportId"), 8},
    };
    EXPECT_FALSE(pic.processMoveOptions(options));
    EXPECT_EQ(pic.renameState().cleanCachedTargetName(), QStringLiteral("holiday"));
    EXPECT_EQ(pic.hasRenameError(), 3);
    EXPECT_TRUE(pic.isKeeper());
    EXPECT_EQ(pic.movCurrentTime(), (MediaTime{60, 30, MediaTime::kValid, 0}));
    EXPECT_EQ(pic.isPossibleBundlePicTemp(), std::optional<bool>(true));
    EXPECT_EQ(pic.reimportId(), 8);
    // The modified date is carried only into a folder that changes items one by one (edit mode 2).
    EXPECT_EQ(pic.tempDataAtReimport(), (QVariantMap{{QStringLiteral("gpsLat"), 1.5},
                                                     {QStringLiteral("gpsLong"), 2.5},
                                                     {QStringLiteral("hasAddedLocation"), 1}}));
}

TEST_F(MySinglePicArchiveTest, SlideshowModeKeepsOnlyFileSystemAttributes) {
    FakeFolder folder(m_hub, QStringLiteral("/photos"));
    MySinglePic pic(QStringLiteral("a.jpg"), folder, DateSource::ExifOriginal, utcDate(2021, 1, 1));
    pic.record().setSinglePicAttributes(
        {{QStringLiteral("ExifDateTimeOriginalOffset"), 10}, {QStringLiteral("TIFFDateTimeOffset"), 20}});
    pic.cleanInternalAttributesWhenChangingToSlideshowMode();
    EXPECT_TRUE(pic.record().singlePicAttributes().isEmpty());
    pic.record().setSinglePicAttributes(
        {{QStringLiteral("NSFileSize"), 99}, {QStringLiteral("TIFFDateTimeOffset"), 20}});
    pic.cleanInternalAttributesWhenChangingToSlideshowMode();
    EXPECT_EQ(pic.record().singlePicAttributes(), (QVariantMap{{QStringLiteral("NSFileSize"), 99}}));
}

// Format-4 states kept movie dates under the EXIF keys and a per-item date instead of a shift.
TEST_F(MySinglePicArchiveTest, FormatFourItemsAreConverted) {
    FakeFolder folder(m_hub, QStringLiteral("/photos"));
    MySinglePic movie(QStringLiteral("clip.mov"), folder, DateSource::MovieHeaderCreation, utcDate(2015, 5, 5));
    movie.record().setSinglePicAttributes(
        {{QStringLiteral("ExifDateTimeOriginalOffset"), 44},
         {QStringLiteral("ExifDateTimeOriginalData"), QByteArray("abcd")},
         {QStringLiteral("singlePicModeDate"), QVariant::fromValue(utcDate(2015, 5, 6))},
         {QStringLiteral("NSFileModificationDate"), QVariant::fromValue(utcDate(2016, 1, 1))}});
    movie.convertPre5stateInfos();
    const QVariantMap attributes = movie.record().singlePicAttributes();
    EXPECT_EQ(movie.dates().singlePicModification(), 86400.0);
    EXPECT_EQ(movie.dates().fileModificationDateOLD(), utcDate(2016, 1, 1));
    EXPECT_EQ(attributes.value(QStringLiteral("QTMvhdCreaDateOffset")), QVariant(44));
    EXPECT_EQ(attributes.value(QStringLiteral("QTMvhdCreaDateData")), QVariant(QByteArray("abcd")));
    EXPECT_FALSE(attributes.contains(QStringLiteral("ExifDateTimeOriginalOffset")));
    EXPECT_FALSE(attributes.contains(QStringLiteral("singlePicModeDate")));
}

}   // namespace
