#include "media/MyFullScreenSimpleCache.h"
#include "media/item/ItemThumbs.h"
#include "media/item/ItemRenameState.h"
#include "media/item/MySinglePic.h"
#include "media/item/ItemRecord.h"
#include "media/item/ItemDates.h"
#include "tests/media/MediaTestDoubles.h"
#include "tests/support/TestSupport.h"
#include "media/item/ItemKeys.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <set>
#include <thread>

namespace {

using media_testing::FakeFolder;
using media_testing::FakeHub;
using testing_support::utcDate;

class MySinglePicTest : public testing::Test {
protected:
    std::unique_ptr<MySinglePic> pic(const QString& name, DateSource type = DateSource::ExifOriginal,
                                     FakeFolder* folder = nullptr) {
        return std::make_unique<MySinglePic>(name, folder ? *folder : m_folder, type, utcDate(2021, 7, 4, 10, 30));
    }
    // A master with its dependent, linked as the import's grouping links them.
    void group(MySinglePic& master, MySinglePic& dependent) {
        master.setBundleDependentImage(&dependent);
        dependent.setBundleMasterImage(&master);
        dependent.setIsBundleDependentImage(true);
    }

    FakeHub m_hub;
    FakeFolder m_folder{m_hub, "/photos", "photos"};
};

struct TypeCase {
    int32_t type;
    bool movie, qtMovie, nuller, importOption, prefersFileDate, metadataIgnored;
};

TEST_F(MySinglePicTest, DateSourceTypePredicates) {
    const TypeCase kCases[] = {
        // type movie  qt     nuller importOpt prefersFile ignored
        {0, false, false, false, false, false, false}, {1, false, false, false, false, false, false},
        {2, false, false, false, false, false, false}, {3, false, false, false, false, false, false},
        {4, false, false, false, false, true, false},  {5, false, false, true, true, false, false},
        {6, false, false, true, true, false, false},   {7, false, false, true, true, false, false},
        {8, false, false, true, true, false, false},   {9, false, false, true, true, false, false},
        {10, false, false, true, true, false, false},  {11, false, false, false, false, false, false},
        {12, false, false, false, true, false, false}, {13, false, false, false, false, false, true},
        {14, true, false, false, false, false, false}, {15, true, false, false, false, false, false},
        {16, true, true, false, false, false, false},  {17, true, true, false, false, false, false},
        {18, true, true, false, false, true, false},   {19, true, true, true, true, false, false},
        {20, true, true, true, true, false, false},    {21, true, true, false, false, false, false},
        {22, true, false, false, false, false, true},  {23, false, false, false, false, false, false},
    };
    for (const TypeCase& c : kCases) {
        SCOPED_TRACE(c.type);
        const auto item = pic("a.mov", dateSource::fromNumber(c.type));
        EXPECT_EQ(item->isMovie(), c.movie);
        EXPECT_EQ(item->isQtMovie(), c.qtMovie);
        EXPECT_EQ(item->isNullerFile(), c.nuller);
        EXPECT_EQ(item->hasImportOptionChanges(), c.importOption);
        EXPECT_EQ(item->isPreferringFileDate(), c.prefersFileDate);
        EXPECT_EQ(item->isMetadataIgnored(), c.metadataIgnored);
    }
}

TEST_F(MySinglePicTest, NewItemStartsWithTheConstructorsValues) {
    const auto item = pic("IMG_1.JPG", DateSource::ExifOriginal);
    EXPECT_EQ(item->spName(), "IMG_1.JPG");
    EXPECT_EQ(item->spNameAtImport(), "IMG_1.JPG");
    EXPECT_EQ(item->spType(), DateSource::ExifOriginal);
    EXPECT_EQ(item->dates().spDateTimeOriginal(), utcDate(2021, 7, 4, 10, 30));
    EXPECT_EQ(item->spSingleRealFolder(), &m_folder);
    EXPECT_EQ(item->movDuration(), -1.0);
    EXPECT_EQ(item->marker(), 0);
    EXPECT_EQ(item->indexInSource_full(), -1);
    EXPECT_EQ(item->indexInSource_filtered(), -1);
    EXPECT_TRUE(item->spSidecarExtensions().isEmpty());
    EXPECT_EQ(item->filesCount(), 1);
    EXPECT_EQ(item->location().newLocationHAccuracy(), std::numeric_limits<double>::max());
    EXPECT_EQ(item->movCurrentTime(), platform::MediaTime::zero());
    EXPECT_EQ(item->movChapterTime(), platform::MediaTime::zero());
    EXPECT_FALSE(item->livePhotoStillImageTime().isValid());
    EXPECT_TRUE(item->record().singlePicAttributes().isEmpty());
    EXPECT_FALSE(item->location().gpsLat());
    EXPECT_EQ(item->pivMakeModel(), "-");
    for (const auto& cache : item->thumbs().thumbLayerCaches()) {
        ASSERT_NE(cache, nullptr);
        EXPECT_FALSE(cache->showsCachePrev());
    }
    EXPECT_EQ(item->description(), "IMG_1.JPG - 2021-07-04 10:30:00 +0000");
}

TEST_F(MySinglePicTest, SessionIdsAreConsecutiveAndTheUniqueStringIsTheId) {
    const auto first = pic("a.jpg");
    const auto second = pic("b.jpg");
    EXPECT_EQ(second->sessionUniqueId(), first->sessionUniqueId() + 1);
    EXPECT_EQ(first->uniqueString(), QString::number(first->sessionUniqueId()));
    EXPECT_EQ(MySinglePic::nextSessionUniqueId(), second->sessionUniqueId() + 1);
}

// The import and a state restore create items on different threads; no two may share a session id.
TEST_F(MySinglePicTest, ItemsCreatedOnTwoThreadsGetDistinctSessionIds) {
    constexpr int kPerThread = 2000;
    std::vector<uint32_t> idsA, idsB;
    const auto create = [this](std::vector<uint32_t>& ids) {
        for (int i = 0; i < kPerThread; ++i) {
            ids.push_back(MySinglePic("x.jpg", m_folder, DateSource::ExifOriginal, std::nullopt).sessionUniqueId());
        }
    };
    std::thread a(create, std::ref(idsA));
    std::thread b(create, std::ref(idsB));
    a.join();
    b.join();
    std::set<uint32_t> all(idsA.begin(), idsA.end());
    all.insert(idsB.begin(), idsB.end());
    EXPECT_EQ(all.size(), 2u * kPerThread);
}

TEST_F(MySinglePicTest, UniqueStringWithAddon) {
    struct Case {
        const char* name;
        bool specDone;
        int32_t width, height;
        int64_t addon;
        QString expectedSuffix;   // after "<id>_"; empty: the no-cache key
    };
    const Case kCases[] = {
        {"SizeUnknownAndNotComplete", false, 0, 0, 0, {}},
        {"HeightUnknownAndNotComplete", false, 4000, 0, 7, {}},
        {"SizeKnownAddonZeroUsesPreviewType", false, 1, 1, 0, "2"},
        {"SizeKnownExplicitAddon", false, 1, 1, 7, "7"},
        {"CompleteWithoutSize", true, 0, 0, 5, "5"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const auto item = pic("a.jpg");
        item->setIsSpecDone(c.specDone);
        item->setPivImageWidth(c.width);
        item->setPivImageHeight(c.height);
        const QString expected =
            c.expectedSuffix.isEmpty() ? kNoCachedImagePossibleKey : item->uniqueString() + "_" + c.expectedSuffix;
        EXPECT_EQ(item->uniqueStringWithAddon(c.addon), expected);
    }
}

TEST_F(MySinglePicTest, SpeccedPreviewType) {
    struct Case {
        const char* name;
        int32_t type;
        bool specDone;
        int previewType;
        int64_t forced;   // as a number: one that names nothing forces nothing
        bool camSpecific;
        QString recordExtension;   // of the one camera record for "Canon EOS R5"; empty: no record
        int tag;
        int64_t expected;
    };
    const Case kCases[] = {
        {"StillNotComplete", 1, false, 3, 0, false, {}, 0, 2},
        {"StillPlain", 1, true, 3, 0, false, {}, 0, 3},
        {"MovieTypeOneBecomesTwo", 16, false, 1, 0, false, {}, 0, 2},
        {"ForcedCountsBelowThree", 1, true, 1, 2, false, {}, 0, 2},
        {"UnnamedForcedNumberForcesNothing", 1, true, 1, 3, false, {}, 0, 1},
        {"ForcedIgnoredAtThree", 1, true, 3, 2, false, {}, 0, 3},
        {"TagOneAlwaysThree", 1, true, 1, 2, true, "CR3", 1, 3},
        {"TagTwoWithoutForced", 1, true, 3, 0, true, "CR3", 2, 2},
        {"TagTwoWithForced", 1, true, 3, 1, true, "CR3", 2, 1},
        {"TagZeroWithoutForced", 1, true, 3, 0, true, "CR3", 0, 1},
        {"UnknownTagKeepsChoice", 1, true, 3, 0, true, "CR3", 7, 3},
        {"OtherExtensionKeepsChoice", 1, true, 3, 0, true, "JPG", 1, 3},
        {"TableOffKeepsChoice", 1, true, 3, 0, false, "CR3", 1, 3},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        m_hub.defaults.setValue("previewType", c.previewType);
        m_hub.defaults.setValue("useCamSpecificDisplayValues", c.camSpecific);
        m_hub.cameraRecords.clear();
        if (!c.recordExtension.isEmpty()) {
            m_hub.cameraRecords = {
                QVariantMap{{"cam", "Other"}, {"extension", c.recordExtension}, {"tag", 1}},
                QVariantMap{{"cam", "Canon EOS R5"}, {"extension", c.recordExtension}, {"tag", c.tag}},
            };
        }
        const auto item = pic("IMG_1.cr3", dateSource::fromNumber(c.type));
        item->setIsSpecDone(c.specDone);
        item->setForcedPreviewMode(forcedPreview::fromNumber(c.forced));
        item->setPivMakeModel("Canon EOS R5");
        EXPECT_EQ(item->speccedPreviewType(), c.expected);
    }
}

TEST_F(MySinglePicTest, TargetNames) {
    struct Case {
        const char* name;
        QString cached;
        bool hasCounter;
        QString clean;
        QString target;
    };
    const Case kCases[] = {
        {"NoCachedName", {}, true, {}, "IMG_1.JPG"},
        {"CachedWithoutCounter", "Trip_001.JPG", false, "Trip_001.JPG", "Trip_001.JPG"},
        {"CounterDropsLastSixWhateverTheyAre", "Trip.JPG_ab:cd", true, "Trip.JPG", "Trip.JPG"},
        {"CounterOnShortName", "abc", true, "", ""},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const auto item = pic("IMG_1.JPG");
        item->renameState().setCachedTarget({c.cached, c.hasCounter});
        EXPECT_EQ(item->renameState().hasCachedTargetName(), !c.cached.isNull());
        EXPECT_EQ(item->renameState().cleanCachedTargetName(), c.clean);
        EXPECT_EQ(item->renameState().cleanCachedTargetName().isNull(), c.clean.isNull());
        EXPECT_EQ(item->renameState().spTargetName(), c.target);
    }
}

TEST_F(MySinglePicTest, SortNameShowsRenameErrorsAndTheFolderInSlideshowAltMode) {
    m_folder = FakeFolder(m_hub, "/photos", "Trip: day 1");
    const auto item = pic("a:b.JPG");
    item->renameState().setCachedTargetName("x:y.JPG");
    EXPECT_EQ(item->spSortNameCachedErrorOrReal(), "a/b.JPG");

    item->setHasRenameError(3);
    EXPECT_EQ(item->spSortNameCachedErrorOrReal(), "x/y.JPG");

    m_hub.defaults.setValue("isSlideshowOnlyAltMode", true);
    EXPECT_EQ(item->spSortNameCachedErrorOrReal(), "x/y.JPG");
    m_folder.modifier = 3;
    EXPECT_EQ(item->spSortNameCachedErrorOrReal(), "Trip/ day 1/x/y.JPG");
}

TEST_F(MySinglePicTest, SearchMatchesTheDisplayNameIgnoringCase) {
    const auto item = pic("Beach:Sunset.JPG");
    EXPECT_FALSE(item->isSearchResult());
    m_hub.search = "";
    EXPECT_FALSE(item->isSearchResult());
    m_hub.search = "h/sun";
    EXPECT_TRUE(item->isSearchResult());
    m_hub.search = "h:sun";
    EXPECT_FALSE(item->isSearchResult());
}

TEST_F(MySinglePicTest, SidecarExtensionsStaySortedWithoutDuplicatesOfAnyCase) {
    const auto item = pic("IMG_10.CR2");
    item->addSidecarExtension("xmp");
    item->addSidecarExtension("JPG");
    item->addSidecarExtension("aae");
    item->addSidecarExtension("XMP");
    item->addSidecarExtension("jpg");
    EXPECT_EQ(item->spSidecarExtensions(), QStringList({"aae", "JPG", "xmp"}));
    EXPECT_EQ(item->filesCount(), 4);
    EXPECT_EQ(item->spXMPPath(), "/photos/IMG_10.xmp");
    EXPECT_EQ(item->spSidecarPaths(), QStringList({"/photos/IMG_10.aae", "/photos/IMG_10.JPG", "/photos/IMG_10.xmp"}));
    EXPECT_EQ(item->spSidecarFiles(), QStringList({"IMG_10.aae", "IMG_10.JPG", "IMG_10.xmp"}));

    item->setSpSidecarExtensions({"Xmp", "aae", "xmp"});
    item->removeXmpSidecarExtension();
    EXPECT_EQ(item->spSidecarExtensions(), QStringList({"aae", "xmp"}));
}

TEST_F(MySinglePicTest, ItemWithoutSidecarsAnswersNoPaths) {
    const auto item = pic("IMG_1.JPG");
    EXPECT_TRUE(item->spXMPPath().isNull());
    EXPECT_TRUE(item->spSidecarPaths().isEmpty());
    EXPECT_TRUE(item->spSidecarFiles().isEmpty());
    item->addSidecarExtension("AAE");
    EXPECT_TRUE(item->spXMPPath().isNull());
}

// The group's XMP sidecar is answered by the dependent that carries the marker, never by both members.
TEST_F(MySinglePicTest, DependentWithTheMarkerAnswersForTheGroupsXmp) {
    const auto master = pic("IMG_1.CR2");
    const auto dependent = pic("IMG_1.JPG");
    group(*master, *dependent);
    master->setSpSidecarExtensions({"JPG", "XMP"});
    dependent->setSpSidecarExtensions({mediaItem::kXmpMasterMarker});

    EXPECT_EQ(dependent->spXMPPath(), "/photos/IMG_1.XMP");
    EXPECT_TRUE(master->spXMPPath().isNull());
    EXPECT_EQ(dependent->spSidecarPaths(), QStringList({"/photos/IMG_1.XMP"}));
    EXPECT_EQ(dependent->spSidecarFiles(), QStringList({"IMG_1.XMP"}));
    EXPECT_EQ(master->spSidecarPaths(), QStringList({"/photos/IMG_1.JPG", "/photos/IMG_1.XMP"}));
}

TEST_F(MySinglePicTest, MasterWithOnlyItsPartnerListsTheDependentsFile) {
    m_folder = FakeFolder(m_hub, "/photos/", "photos");
    const auto master = pic("IMG_1.HEIC");
    const auto dependent = pic("IMG_1.MOV", DateSource::MovieMetadata);
    group(*master, *dependent);
    master->addSidecarExtension("MOV");
    EXPECT_EQ(master->spSidecarPaths(), QStringList({"/photos/IMG_1.MOV"}));
    EXPECT_EQ(master->spSidecarFiles(), QStringList({"IMG_1.MOV"}));
    EXPECT_TRUE(master->spXMPPath().isNull());
}

TEST_F(MySinglePicTest, DependentHandsANewXmpSidecarToItsMaster) {
    const auto master = pic("IMG_1.CR2");
    const auto dependent = pic("IMG_1.JPG");
    group(*master, *dependent);
    master->addSidecarExtension("JPG");
    dependent->addSidecarExtension("AAE");
    dependent->addSidecarExtension("xmp");

    EXPECT_EQ(dependent->spSidecarExtensions(), QStringList({mediaItem::kXmpMasterMarker}));
    EXPECT_EQ(master->spSidecarExtensions(), QStringList({"JPG", "xmp"}));
    EXPECT_EQ(dependent->spXMPPath(), "/photos/IMG_1.xmp");
    EXPECT_TRUE(master->spXMPPath().isNull());
}

TEST_F(MySinglePicTest, RenamingAMasterRenamesItsDependent) {
    const auto master = pic("A.CR2");
    const auto dependent = pic("A.JPG");
    const auto single = pic("A.JPG");
    group(*master, *dependent);

    master->setSpName("B.CR2");
    EXPECT_EQ(dependent->spName(), "B.JPG");
    EXPECT_EQ(dependent->spBaseName(), "B");
    EXPECT_EQ(single->spName(), "A.JPG");

    master->setSpName("C.v2.CR2");
    EXPECT_EQ(dependent->spName(), "C.v2.JPG");

    dependent->setSpName("D.JPG");
    EXPECT_EQ(master->spName(), "C.v2.CR2");
}

TEST_F(MySinglePicTest, DestroyingAGroupMemberClearsItsPartnersLink) {
    auto master = pic("A.CR2");
    auto dependent = pic("A.JPG");
    group(*master, *dependent);
    dependent.reset();
    EXPECT_EQ(master->bundleDependentImage(), nullptr);
    master->setSpName("B.CR2");

    auto other = pic("C.JPG");
    auto otherMaster = pic("C.CR2");
    group(*otherMaster, *other);
    otherMaster.reset();
    EXPECT_EQ(other->bundleMasterImage(), nullptr);
}

TEST_F(MySinglePicTest, SingleFolderIsTheSelectedCompoundOnlyWhileItHoldsTheItemsFolder) {
    FakeFolder a(m_hub, "/photos/a", "a");
    FakeFolder b(m_hub, "/photos/b", "b");
    FakeFolder c(m_hub, "/photos/c", "c");
    a.sortGeneral = 4;
    b.sortGeneral = 7;
    FakeFolder compound(m_hub, "Compound", std::vector<MediaFolder*>{&b, &a});
    const auto inA = pic("x.jpg", DateSource::ExifOriginal, &a);
    const auto inC = pic("y.jpg", DateSource::ExifOriginal, &c);

    EXPECT_EQ(inA->spSingleFolder(), &a);
    EXPECT_EQ(inA->spCategory(), 4);

    m_hub.selected = &compound;
    EXPECT_EQ(inA->spSingleFolder(), &compound);
    EXPECT_EQ(inA->spCategory(), 7);
    EXPECT_EQ(inC->spSingleFolder(), &c);
    EXPECT_EQ(inA->spSingleRealFolder(), &a);
    EXPECT_EQ(inA->spPath(), "/photos/a/x.jpg");

    m_hub.selected = &a;
    EXPECT_EQ(inA->spSingleFolder(), &a);
}

TEST_F(MySinglePicTest, ActiveChangeTypeTellsTheSidebarOnlyOfChanges) {
    const auto item = pic("a.jpg");
    item->setActiveChangeType(MySinglePic::ActiveChange::kOwnShift);
    item->setActiveChangeType(MySinglePic::ActiveChange::kOwnShift);
    EXPECT_EQ(m_hub.unsavedRefreshes, 1);
    item->setActiveChangeType(0);
    EXPECT_EQ(m_hub.unsavedRefreshes, 2);
    EXPECT_EQ(item->activeChangeType(), 0u);
}

TEST_F(MySinglePicTest, UnsavedMovieChapter) {
    const auto movie = pic("a.mov", DateSource::MovieHeaderCreation);
    EXPECT_FALSE(movie->hasUnsavedMovieChapter());
    movie->setMovPositions({{"1.5", QVariantMap{{"isSaved", true}}}});
    EXPECT_FALSE(movie->hasUnsavedMovieChapter());
    movie->setMovPositions({{"1.5", QVariantMap{{"isSaved", true}}}, {"3.0", QVariantMap{{"isSaved", false}}}});
    EXPECT_TRUE(movie->hasUnsavedMovieChapter());
    movie->setMovPositions({{"2.0", QVariantMap{{"time", 2.0}}}});
    EXPECT_TRUE(movie->hasUnsavedMovieChapter());
}

TEST_F(MySinglePicTest, LocationRoundingFollowsTheFirstMovieLocationWithFewDigits) {
    const auto location = [](int frac1, int frac2) {
        return QVariantList{QVariantMap{{"int1", 2}, {"int2", 3}, {"frac1", frac1}, {"frac2", frac2}},
                            QVariantMap{{"int1", 2}, {"int2", 3}, {"frac1", 1}, {"frac2", 1}}};
    };
    const QTMovLocDataMeasure2 none;
    const auto movie = pic("a.mov", DateSource::MovieHeaderCreation);
    EXPECT_EQ(movie->needsLocRounding(), none);

    movie->record().setPicAttribute(location(4, 6), "qtLocations");
    EXPECT_EQ(movie->needsLocRounding(), (QTMovLocDataMeasure2{0, 0, 4, 6}));

    movie->record().setPicAttribute(location(5, 5), "qtLocations");
    EXPECT_EQ(movie->needsLocRounding(), none);

    movie->record().setPicAttribute(location(4, 4), "qtLocations");
    movie->setRelevantSidecarInfos({{"gpsLat", 48.1}});
    EXPECT_EQ(movie->needsLocRounding(), none);

    const auto still = pic("a.jpg", DateSource::ExifOriginal);
    still->record().setPicAttribute(location(4, 4), "qtLocations");
    EXPECT_EQ(still->needsLocRounding(), none);
}

TEST_F(MySinglePicTest, MetadataDateStringEndsAtTheFirstZeroByte) {
    const auto movie = pic("a.mov", DateSource::MovieHeaderCreation);
    EXPECT_TRUE(movie->qTMetaDateString().isNull());
    movie->record().setPicAttribute(QByteArray("2021-07-04T10:30:00+0200\0junk", 29), "QTMetaDateData");
    EXPECT_EQ(movie->qTMetaDateString(), "2021-07-04T10:30:00+0200");
    movie->record().setPicAttribute(QByteArray("2021-07-04T10:30:00Z"), "QTMetaDateData");
    EXPECT_EQ(movie->qTMetaDateString(), "2021-07-04T10:30:00Z");
}

platform::Bytes mvhdBytes(platform::Date date) {
    const auto seconds = static_cast<uint32_t>(date.secondsSince1970() + 2082844800.0);
    return platform::bytesOf({static_cast<uint8_t>(seconds >> 24), static_cast<uint8_t>(seconds >> 16),
                              static_cast<uint8_t>(seconds >> 8), static_cast<uint8_t>(seconds)});
}

TEST_F(MySinglePicTest, LivePhotoMovieIsDatedByItsMetadataStamp) {
    m_folder.mvhdCorrection = true;
    m_folder.sourceZone = *platform::TimeZone::named("Europe/Berlin");
    const auto movie = pic("IMG_1.MOV", DateSource::MovieHeaderCreation);
    movie->dates().setSpDateTimeOriginal(utcDate(2021, 7, 4, 12, 0));
    movie->dates().setExifDateTimeDigitizedOLD(utcDate(2021, 7, 4, 12, 0));
    movie->dates().setTiffDateTimeOLD(utcDate(2021, 7, 4, 8, 31));
    movie->record().setPicAttribute(QByteArray("2021-07-04T10:30:00+0200"), "QTMetaDateData");
    movie->record().setPicAttribute(mvhdBytes(utcDate(2021, 7, 4, 10, 31)), "QTMvhdModDateData");

    movie->transformToLivePhotoMovie();
    EXPECT_EQ(movie->spType(), DateSource::MovieMetadata);
    EXPECT_EQ(movie->dates().spDateTimeOriginal(), utcDate(2021, 7, 4, 8, 30));
    EXPECT_EQ(movie->dates().exifDateTimeOriginalOLD(), utcDate(2021, 7, 4, 8, 30));
    EXPECT_FALSE(movie->dates().exifDateTimeDigitizedOLD());
    EXPECT_EQ(movie->dates().tiffDateTimeOLD(), utcDate(2021, 7, 4, 10, 31));
}

TEST_F(MySinglePicTest, LivePhotoMovieTransformKeepsDatesItCannotReplace) {
    const auto alreadyMeta = pic("IMG_1.MOV", DateSource::MovieMetadata);
    alreadyMeta->record().setPicAttribute(QByteArray("2021-07-04T10:30:00+0200"), "QTMetaDateData");
    alreadyMeta->dates().setExifDateTimeDigitizedOLD(utcDate(2020, 1, 1));
    alreadyMeta->transformToLivePhotoMovie();
    EXPECT_EQ(alreadyMeta->dates().spDateTimeOriginal(), utcDate(2021, 7, 4, 10, 30));
    EXPECT_EQ(alreadyMeta->dates().exifDateTimeOriginalOLD(), utcDate(2021, 7, 4, 10, 30));
    EXPECT_FALSE(alreadyMeta->dates().exifDateTimeDigitizedOLD());

    const auto withoutStamp = pic("IMG_2.MOV", DateSource::MovieHeaderCreation);
    withoutStamp->transformToLivePhotoMovie();
    EXPECT_EQ(withoutStamp->spType(), DateSource::MovieHeaderCreation);
    EXPECT_FALSE(withoutStamp->dates().exifDateTimeOriginalOLD());

    const auto unreadable = pic("IMG_3.MOV", DateSource::MovieHeaderCreation);
    unreadable->record().setPicAttribute(QByteArray("not a date"), "QTMetaDateData");
    unreadable->transformToLivePhotoMovie();
    EXPECT_EQ(unreadable->spType(), DateSource::MovieHeaderCreation);
    EXPECT_EQ(unreadable->dates().spDateTimeOriginal(), utcDate(2021, 7, 4, 10, 30));
}

TEST_F(MySinglePicTest, TypeStringIsTheMimeTypeOfAnExistingFile) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile file(QDir(dir.path()).filePath("a.jpg"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray::fromHex("ffd8ffe000104a46494600"));
    file.close();
    FakeFolder folder(m_hub, dir.path(), "tmp");

    const auto present = pic("a.jpg", DateSource::ExifOriginal, &folder);
    present->fillTypeString();
    EXPECT_EQ(present->typeString(), "image/jpeg");

    const auto missing = pic("b.jpg", DateSource::ExifOriginal, &folder);
    missing->fillTypeString();
    EXPECT_TRUE(missing->typeString().isNull());
}

TEST_F(MySinglePicTest, ItemsNumberThemselvesWithTheFoldersCounter) {
    m_folder.counter = 5;
    const auto first = pic("a.jpg");
    const auto second = pic("b.jpg");
    first->updateIndicesInFolder();
    second->updateIndexInFolder_filtered();
    EXPECT_EQ(first->indexInFolder_full(), 5);
    EXPECT_EQ(first->indexInFolder_filtered(), 5);
    EXPECT_EQ(second->indexInFolder_full(), 0);
    EXPECT_EQ(second->indexInFolder_filtered(), 6);
    EXPECT_EQ(m_folder.counter, 7);
}

}   // namespace
