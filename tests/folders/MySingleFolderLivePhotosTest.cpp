// Live Photos of a folder whose movies overlap: the exact still times they are sorted by, the overlap test with its
// tolerances, the way past an HDR rendering of the same moment, and the links a restored folder makes again.

#include "folders/MySingleFolder.h"
#include "media/item/ItemThumbs.h"
#include "media/item/MySinglePic.h"
#include "media/item/ItemRecord.h"
#include "media/item/ItemDates.h"
#include "media/item/ItemLivePhotoTimes.h"
#include "platform/KeyedArchiver.h"
#include "platform/KeyedUnarchiver.h"
#include "platform/NotificationCenter.h"
#include "tests/folders/FolderTestDoubles.h"
#include "tests/support/TestSupport.h"
#include "platform/NotificationNames.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using folder_testing::addDependent;
using folder_testing::addItem;
using platform::Date;
using platform::MediaTime;
using testing_support::utcDate;

const Date kFirst = utcDate(2022, 5, 1, 12, 0, 0);

// One Live Photo of the test camera: its movie runs `duration` seconds and holds the still `stillAt` seconds in;
// the still was taken `after` seconds after kFirst (with half a second of sub-seconds).
struct LivePhotoCase {
    const char* name;
    double after;
    double stillAt = 1.5;
    double duration = 3.0;
    int64_t rendered = 0;   // EXIF CustomRendered: an HDR rendering differs
};

class MySingleFolderLivePhotosTest : public testing::Test {
protected:
    void SetUp() override { m_hub.defaults.setValue(QStringLiteral("highlightLivePhotoComps"), true); }

    MySinglePic* addLivePhoto(MySingleFolder& folder, const LivePhotoCase& photo) {
        const QString name = QString::fromLatin1(photo.name);
        MySinglePic* still = addItem(folder, name + QStringLiteral(".HEIC"), kFirst.addingTimeInterval(photo.after));
        still->setExifDict({{QStringLiteral("SubsecTimeOriginal"), QStringLiteral("500")},
                            {QStringLiteral("CustomRendered"), qint64(photo.rendered)}});
        still->setTiffDict({{QStringLiteral("Make"), QStringLiteral("Apple")},
                            {QStringLiteral("Model"), QStringLiteral("iPhone 12")}});
        still->setPivImageWidth(4032);
        still->setPivImageHeight(3024);
        MySinglePic* movie =
            addDependent(folder, *still, name + QStringLiteral(".MOV"), DateSource::MovieHeaderCreation);
        movie->setLivePhotoStillImageTime(MediaTime::fromSeconds(photo.stillAt));
        movie->setMovDuration(photo.duration);
        movie->setPivImageWidth(1920);
        movie->setPivImageHeight(1440);
        return still;
    }

    folder_testing::RecordingHub m_hub;
    QTemporaryDir m_dir;
};

TEST_F(MySingleFolderLivePhotosTest, ExactTimeIsTheRecordedStampWithItsSubSeconds) {
    MySingleFolder folder(m_hub, m_dir.path(), false);
    MySinglePic* still = addLivePhoto(folder, {"a", 0});
    EXPECT_EQ(still->livePhotoTimes().livePhotoExactTime(),
              kFirst.addingTimeInterval(0.5));   // no field: the item date
    EXPECT_EQ(still->livePhotoTimes().livePhotoStartTime(), kFirst.addingTimeInterval(-1.0));

    // A recorded field with its offset time names the instant; the cache answers until it is cleared.
    MySinglePic* fielded = addLivePhoto(folder, {"b", 0});
    using Key = MySinglePic::AttributeKey;
    fielded->record().setPicAttribute(QByteArray("2022:05:01 14:00:07\0", 20), Key::kExifDateTimeOriginalData);
    fielded->record().setPicAttribute(QByteArray("+02:00\0", 7), Key::kExifOffsetTimeOriginalData);
    EXPECT_EQ(fielded->livePhotoTimes().livePhotoExactTime(), kFirst.addingTimeInterval(7.5));
    fielded->record().setPicAttribute(QByteArray("+01:00\0", 7), Key::kExifOffsetTimeOriginalData);
    EXPECT_EQ(fielded->livePhotoTimes().livePhotoExactTime(), kFirst.addingTimeInterval(7.5));
    fielded->livePhotoTimes().setLivePhotoExactTimeCached(std::nullopt);
    EXPECT_EQ(fielded->livePhotoTimes().livePhotoExactTime(), kFirst.addingTimeInterval(3607.5));
}

struct OverlapCase {
    const char* name;
    LivePhotoCase second;   // the first is taken at kFirst + 0.5 s, its movie runs from kFirst - 1 s for 3 s
    bool linked;
};

TEST_F(MySingleFolderLivePhotosTest, ConsecutiveMoviesThatOverlapAreLinked) {
    const OverlapCase cases[] = {
        {"StartsOneSecondLater", {"b", 1.0}, true},
        {"StartsJustBeforeWithinTolerance", {"b", 0.05, 1.6}, true},
        {"StartsTooEarly", {"b", 0.05, 1.65, 3.1}, false},
        {"StartsJustAfterTheEnd", {"b", 3.15}, true},
        {"StartsTooLate", {"b", 3.3}, false},
        {"EndsWellBeforeTheFirst", {"b", 0.5, 1.5, 1.0}, false},
        {"OtherRendering", {"b", 1.0, 1.5, 3.0, 2}, false},
    };
    for (const OverlapCase& c : cases) {
        SCOPED_TRACE(c.name);
        MySingleFolder folder(m_hub, m_dir.path(), false);
        MySinglePic* first = addLivePhoto(folder, {"a", 0});
        MySinglePic* second = addLivePhoto(folder, c.second);
        folder.refreshCompoundLivePhotosStates();
        EXPECT_EQ(first->compoundLivePhotoNext(), c.linked ? second : nullptr);
        EXPECT_EQ(second->compoundLivePhotoPrev(), c.linked ? first : nullptr);
    }
}

// An HDR rendering of the first moment stands between two overlapping Live Photos: the first is linked past it.
TEST_F(MySingleFolderLivePhotosTest, HdrRenderingIsSteppedOver) {
    MySingleFolder folder(m_hub, m_dir.path(), false);
    MySinglePic* first = addLivePhoto(folder, {"a", 0});
    MySinglePic* hdr = addLivePhoto(folder, {"b", 0.5, 1.5, 3.0, 3});
    MySinglePic* third = addLivePhoto(folder, {"c", 1.0});
    bool isHdrBreaker = false;
    MySingleFolder::doesLP(*first, *hdr, isHdrBreaker);
    EXPECT_TRUE(isHdrBreaker);

    folder.refreshCompoundLivePhotosStates();
    EXPECT_EQ(first->compoundLivePhotoNext(), third);
    EXPECT_EQ(third->compoundLivePhotoPrev(), first);
    EXPECT_EQ(hdr->compoundLivePhotoPrev(), nullptr);
}

// The full-screen preview asks for the links to mark overlaps on its type icon whatever the setting, and leaves the
// setting as the user chose it.
TEST_F(MySingleFolderLivePhotosTest, NothingIsLinkedWhileOverlapsAreNotShownUnlessThePreviewAsks) {
    m_hub.defaults.setValue(QStringLiteral("highlightLivePhotoComps"), false);
    MySingleFolder folder(m_hub, m_dir.path(), false);
    MySinglePic* first = addLivePhoto(folder, {"a", 0});
    MySinglePic* second = addLivePhoto(folder, {"b", 1.0});
    folder.refreshCompoundLivePhotosStates();
    EXPECT_EQ(first->compoundLivePhotoNext(), nullptr);
    folder.refreshCompoundLivePhotosStates(true);
    EXPECT_EQ(first->compoundLivePhotoNext(), second);
    EXPECT_FALSE(m_hub.defaults.boolForKey(QStringLiteral("highlightLivePhotoComps")));
}

// Switching the setting links the overlapping Live Photos of an open folder at once, and switching it off takes every
// link away again (the strips draw whatever links the items hold).
TEST_F(MySingleFolderLivePhotosTest, SwitchingTheSettingLinksOrUnlinksAtOnce) {
    m_hub.defaults.setValue(QStringLiteral("highlightLivePhotoComps"), false);
    MySingleFolder folder(m_hub, m_dir.path(), false);
    MySinglePic* first = addLivePhoto(folder, {"a", 0});
    MySinglePic* second = addLivePhoto(folder, {"b", 1.0});
    folder.refreshCompoundLivePhotosStates();
    ASSERT_EQ(first->compoundLivePhotoNext(), nullptr);

    m_hub.defaults.setValue(QStringLiteral("highlightLivePhotoComps"), true);
    folder.livePhotoOverlapsShownChanged();
    EXPECT_EQ(first->compoundLivePhotoNext(), second);
    EXPECT_EQ(second->compoundLivePhotoPrev(), first);

    m_hub.defaults.setValue(QStringLiteral("highlightLivePhotoComps"), false);
    folder.livePhotoOverlapsShownChanged();
    EXPECT_EQ(first->compoundLivePhotoNext(), nullptr);
    EXPECT_EQ(second->compoundLivePhotoPrev(), nullptr);
}

// The Live Photo whose movie values arrived late is tested against its neighbours on both sides; the views learn of
// the new links in a later pass: the timelines, or the grid only while it shows its selection during a preview.
TEST_F(MySingleFolderLivePhotosTest, OneItemIsLinkedToBothNeighboursAndTheViewsAreToldLater) {
    struct ViewCase {
        const char* name;
        bool previewOpening;
        bool gridShowsSelection;
        const char* notification;   // null: nothing is posted
    };
    const ViewCase cases[] = {
        {"Timelines", false, false, "refreshTimelineView"},
        {"GridDuringPreview", true, true, "refreshVQS"},
        {"GridHiddenDuringPreview", true, false, nullptr},
    };
    for (const ViewCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_hub.previewOpening = c.previewOpening;
        m_hub.gridShowsSelection = c.gridShowsSelection;
        MySingleFolder folder(m_hub, m_dir.path(), false);
        MySinglePic* first = addLivePhoto(folder, {"a", 0});
        MySinglePic* middle = addLivePhoto(folder, {"b", 1.0});
        MySinglePic* last = addLivePhoto(folder, {"c", 2.0});
        std::vector<std::pair<QString, const void*>> posted;
        std::vector<platform::ObserverToken> tokens;
        for (const QLatin1StringView name : {notifications::kRefreshTimelineView, notifications::kRefreshVQS}) {
            tokens.push_back(
                platform::NotificationCenter::main().observe(name, [&posted](const platform::Notification& n) {
                    EXPECT_EQ(n.userInfo.value(QStringLiteral("type")).toString(), QStringLiteral("lpComp"));
                    posted.emplace_back(n.name, n.object);
                }));
        }

        folder.refreshCompoundLivePhotosStatesFor(*middle);
        EXPECT_EQ(middle->compoundLivePhotoPrev(), first);
        EXPECT_EQ(middle->compoundLivePhotoNext(), last);
        EXPECT_EQ(last->compoundLivePhotoPrev(), middle);
        EXPECT_TRUE(posted.empty());   // not before the next pass of the event loop
        QCoreApplication::processEvents();
        if (!c.notification) {
            EXPECT_TRUE(posted.empty());
            continue;
        }
        const QString name = QString::fromLatin1(c.notification);
        EXPECT_EQ(posted, (std::vector<std::pair<QString, const void*>>{{name, first}, {name, last}, {name, middle}}));

        // Asked again, nothing became linked anew: nothing to redraw.
        posted.clear();
        folder.refreshCompoundLivePhotosStatesFor(*middle);
        QCoreApplication::processEvents();
        EXPECT_TRUE(posted.empty());
    }
}

// The links are not stored: a restored folder makes them again.
TEST_F(MySingleFolderLivePhotosTest, RestoredFolderLinksItsLivePhotosAgain) {
    MySingleFolder folder(m_hub, m_dir.path(), false);
    addLivePhoto(folder, {"a", 0});
    addLivePhoto(folder, {"b", 1.0});
    const auto data = platform::KeyedArchiver::archivedData(folder);
    ASSERT_TRUE(data);
    const auto restored =
        platform::KeyedUnarchiver::unarchivedObject<MySingleFolder>(*data, MySingleFolder::archiveClasses(m_hub));
    ASSERT_TRUE(restored);
    const std::vector<MySinglePic*> pics = (*restored)->sfPicDetails_fullArray();
    ASSERT_EQ(pics.size(), 2u);
    EXPECT_EQ(pics[0]->compoundLivePhotoNext(), pics[1]);
}

// A movie that stood for its still in date sorting leaves a folder whose items change one by one: the still keeps
// the date the pair showed (one of the movie), and the pair's type badge leaves every view.
TEST_F(MySingleFolderLivePhotosTest, MovieThatSortedItsStillLeavesTheStillAtTheDateShown) {
    m_hub.defaults.setValue(QStringLiteral("sortLPsByMov"), true);
    MySingleFolder folder(m_hub, m_dir.path(), false);
    folder.setSfEditMode(EditMode::SingleItem);
    MySinglePic* still = addLivePhoto(folder, {"a", 0});
    MySinglePic* movie = still->bundleDependentImage();
    movie->dates().setSpDateTimeOriginal(kFirst.addingTimeInterval(3.0));
    ASSERT_EQ(&still->dates().sortPic(), movie);
    int badgesRemoved = 0;
    auto badge = std::make_shared<MyThumbSublayer>();
    badge->setSuperlayerRemoval([&badgesRemoved] { ++badgesRemoved; });
    still->thumbs().thumbLayerCache(0).setCacheSubLayerType(badge);

    folder.deletePossibleDependentForMaster(*movie);
    EXPECT_EQ(still->bundleDependentImage(), nullptr);
    EXPECT_EQ(still->dates().spDateTimeModified(), kFirst.addingTimeInterval(3.0));
    EXPECT_EQ(still->dates().singlePicModification(), 3.0);
    EXPECT_EQ(badgesRemoved, 1);
    EXPECT_EQ(still->thumbs().thumbLayerCache(0).cacheSubLayerType(), nullptr);

    // In a folder shifted as a whole the still keeps its own date.
    MySingleFolder whole(m_hub, m_dir.path(), false);
    MySinglePic* other = addLivePhoto(whole, {"b", 0});
    other->bundleDependentImage()->dates().setSpDateTimeOriginal(kFirst.addingTimeInterval(3.0));
    whole.deletePossibleDependentForMaster(*other->bundleDependentImage());
    EXPECT_EQ(other->dates().singlePicModification(), 0.0);
}

}   // namespace
