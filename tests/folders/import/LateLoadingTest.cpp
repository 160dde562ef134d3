// Late loading of missing values: a request with nothing to load or refused while a load runs leaves the imports
// as they were and shows no sheet; the cancel button stops the worker after the item it is loading; a folder that
// cannot be reached is skipped; ending the loading stops its worker without an event loop.

#include "folders/import/LateLoading.h"
#include "folders/MySingleFolder.h"
#include "media/item/MySinglePic.h"
#include "media/item/ItemVerification.h"
#include "media/item/ItemLivePhotoTimes.h"
#include "tests/folders/FolderTestDoubles.h"
#include "tests/folders/ImportTestSupport.h"
#include "tests/media/StillFileBuilders.h"
#include "tests/support/TestSupport.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>

#include <vector>

#include <gtest/gtest.h>

namespace {

using import_testing::runUntil;
using testing_support::utcDate;

struct RecordingHub : LateLoading::Hub {
    bool isAppBlocked() const override { return false; }
    bool isRestoreInProgress() const override { return restoring; }
    void beep() override { ++beeps; }
    void silenceImports() override { ++silenced; }
    void resumeImports() override { --silenced; }
    MediaFolder* selectedFolder() const override { return selected; }
    std::vector<MySingleFolder*> openFolders() const override { return open; }
    void showProgressSheet(bool cancellable) override { ++sheets; }
    void endProgressSheet() override { ++endedSheets; }
    void setProgress(int64_t value, int64_t maximum) override {
        if (onProgress) {
            onProgress(value);
        }
    }
    void setSecondaryProgress(int64_t value, int64_t maximum) override { secondary.push_back(value); }
    void setIsStandardBlocked(bool) override {}
    void increaseLiveThumbBlock() override {}
    void decreaseLiveThumbBlock() override {}
    void setProgressText(const QString&) override {}
    void lateloadInfosForMov(MySinglePic&) override {}
    void redrawAfterLateLoad() override { ++redraws; }

    bool restoring = false;
    int redraws = 0;
    int beeps = 0;
    int silenced = 0;
    int sheets = 0;
    int endedSheets = 0;
    std::vector<int64_t> secondary;
    MediaFolder* selected = nullptr;
    std::vector<MySingleFolder*> open;
    std::function<void(int64_t)> onProgress;
};

class LateLoadingTest : public testing::Test {
protected:
    MySingleFolder& folder(const QString& name, int items) {
        QDir(m_dir.path()).mkdir(name);
        m_folders.push_back(std::make_unique<MySingleFolder>(m_appHub, m_dir.filePath(name), false));
        for (int k = 0; k < items; ++k) {
            folder_testing::addItem(*m_folders.back(), QStringLiteral("%1.jpg").arg(k), utcDate(2021, 7, 4, 10, k));
        }
        return *m_folders.back();
    }
    static bool anyLoaded(const MySingleFolder& folder) {
        const std::vector<MySinglePic*> pics = folder.sfPicDetails_fullArray();
        return std::any_of(pics.begin(), pics.end(), [](const MySinglePic* p) { return p->didLateLoadThisSession(); });
    }

    folder_testing::RecordingHub m_appHub;
    QTemporaryDir m_dir;
    std::vector<std::unique_ptr<MySingleFolder>> m_folders;
    RecordingHub m_hub;
    LateLoading m_loading{m_hub};
};

// No selected folder, or no folder with values to load: no sheet, no load, the imports are not left silenced.
TEST_F(LateLoadingTest, NothingToLoadStartsNothingAndLeavesImportsRunning) {
    EXPECT_FALSE(m_loading.loadMissingImageValuesCheckOnlySelected(true));
    MySingleFolder& done = folder(QStringLiteral("done"), 1);
    done.sfPicDetails_fullArray().front()->setWasLocationDataSearched(true);   // nothing left to load
    m_hub.open = {&done};
    EXPECT_FALSE(m_loading.loadMissingImageValuesCheckOnlySelected(false));
    EXPECT_FALSE(m_loading.loadMissingAllValues({}));
    EXPECT_EQ(m_hub.sheets, 0);
    EXPECT_EQ(m_hub.silenced, 0);
    EXPECT_FALSE(m_loading.isLateLoadRunning());
    EXPECT_EQ(m_loading.lateLoadSessionId(), 0);
}

// A second request while a load runs is refused with a beep, and the imports are resumed exactly once at the end.
TEST_F(LateLoadingTest, ASecondRequestIsRefusedAndImportsResumeOnce) {
    MySingleFolder& a = folder(QStringLiteral("a"), 3);
    m_hub.selected = &a;
    bool secondRefused = false;
    m_hub.onProgress = [&](int64_t value) {
        if (value == 1 && !secondRefused) {
            secondRefused = !m_loading.loadMissingImageValuesCheckOnlySelected(true);
        }
    };
    bool done = false;
    ASSERT_TRUE(m_loading.loadMissingImageValuesCheckOnlySelected(true, [&done] { done = true; }));
    ASSERT_TRUE(runUntil([&] { return done; }, 10000));
    m_loading.waitUntilDone();
    EXPECT_TRUE(secondRefused);
    EXPECT_EQ(m_hub.beeps, 1);
    EXPECT_EQ(m_hub.sheets, 1);
    EXPECT_EQ(m_hub.endedSheets, 1);
    EXPECT_EQ(m_hub.silenced, 0);
    EXPECT_FALSE(m_loading.isLateLoadRunning());
    for (const MySinglePic* pic : a.sfPicDetails_fullArray()) {
        EXPECT_TRUE(pic->didLateLoadThisSession());
    }
}

// The bar moves at every item of a small folder, then every tenth of the count, at most every 25 items, and at the
// last item.
TEST_F(LateLoadingTest, TheProgressMovesByTheStepOfTheFoldersCount) {
    struct Case {
        int items;
        std::vector<int64_t> shown;
    };
    const auto every = [](int64_t step, int64_t count) {
        std::vector<int64_t> values;
        for (int64_t k = step; k < count; k += step) {
            values.push_back(k);
        }
        values.push_back(count);
        return values;
    };
    const Case cases[] = {{9, every(1, 9)}, {25, every(2, 25)}, {260, every(25, 260)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.items);
        MySingleFolder& loaded = folder(QStringLiteral("items%1").arg(c.items), c.items);
        std::vector<int64_t> shown;
        m_hub.onProgress = [&shown](int64_t value) {
            if (value > 0) {
                shown.push_back(value);
            }
        };
        ASSERT_TRUE(m_loading.loadMissingAllValues({&loaded}));
        ASSERT_TRUE(runUntil([&] { return !m_loading.isLateLoadRunning(); }, 30000));
        m_loading.waitUntilDone();
        m_hub.onProgress = nullptr;
        EXPECT_EQ(shown, c.shown);
    }
}

// Cancelling after the first item of the second folder stops there: later items and folders stay untouched; a folder
// that cannot be reached is skipped; the sheet ends.
TEST_F(LateLoadingTest, CancellingStopsAfterTheCurrentItemAndUnreachableFoldersAreSkipped) {
    MySingleFolder& gone = folder(QStringLiteral("gone"), 2);
    ASSERT_TRUE(QDir(m_dir.path()).rmdir(QStringLiteral("gone")));
    MySingleFolder& first = folder(QStringLiteral("first"), 2);
    MySingleFolder& second = folder(QStringLiteral("second"), 3);
    MySingleFolder& third = folder(QStringLiteral("third"), 2);
    int progressCalls = 0;
    m_hub.onProgress = [&](int64_t value) {
        // The bar is reset to 0 at the start and at each folder; after the fourth reset (the folder "second") the
        // value 1 is its first item.
        if (value == 0) {
            ++progressCalls;
        } else if (progressCalls == 4 && value == 1) {
            m_loading.abortLoadingMissingAllValues();
        }
    };
    ASSERT_TRUE(m_loading.loadMissingAllValues({&gone, &first, &second, &third}));
    ASSERT_TRUE(runUntil([&] { return !m_loading.isLateLoadRunning(); }, 10000));
    m_loading.waitUntilDone();
    EXPECT_FALSE(anyLoaded(gone));
    for (const MySinglePic* pic : first.sfPicDetails_fullArray()) {
        EXPECT_TRUE(pic->didLateLoadThisSession());
    }
    const std::vector<MySinglePic*> middle = second.sfPicDetails_fullArray();
    EXPECT_TRUE(middle[0]->didLateLoadThisSession());
    EXPECT_FALSE(middle[1]->didLateLoadThisSession());
    EXPECT_FALSE(anyLoaded(third));
    EXPECT_EQ(m_hub.endedSheets, 1);
    EXPECT_EQ(m_hub.silenced, 0);
    EXPECT_EQ(m_hub.secondary.back(), 3);   // several folders: the secondary bar counts them, up to "second"
}

// Ending the loading while its worker waits for the main thread neither hangs nor runs an event loop: the worker is
// told to stop and joined, loads nothing more, and the progress it had queued does nothing once the loading is gone.
TEST_F(LateLoadingTest, EndingWhileTheWorkerWaitsForTheMainThreadStopsItWithoutServingIt) {
    MySingleFolder& a = folder(QStringLiteral("a"), 3);
    RecordingHub hub;
    int progressShown = 0;
    hub.onProgress = [&progressShown](int64_t) { ++progressShown; };
    auto loading = std::make_unique<LateLoading>(hub);
    ASSERT_TRUE(loading->loadMissingAllValues({&a}));
    const int shownBeforeTheEnd = progressShown;   // the request's own progress, on this thread
    loading.reset();
    QCoreApplication::processEvents();
    EXPECT_EQ(progressShown, shownBeforeTheEnd);
    EXPECT_FALSE(anyLoaded(a));
}

// While a state is restored, a folder saved by an older version has its items checked for values only a new import
// can take: a JPEG that was dated by its file although it holds date tags is marked for a re-import (and counts as
// of an older state until then); a current folder, a load outside a restore, a JPEG without date tags and one
// dated by its tags are left to the ordinary loading. A completed item of the older folder takes its sidecar's place.
TEST_F(LateLoadingTest, ARestoreMarksOlderFoldersItemsThatOnlyANewImportCompletes) {
    struct Case {
        const char* what;
        bool dated;
        int64_t folderVersion;
        bool restoring;
        DateSource type;
        bool marked;
    };
    const Case cases[] = {
        {"older folder, dated by the file", true, 80, true, DateSource::StillFileDate, true},
        {"current folder", true, 90, true, DateSource::StillFileDate, false},
        {"no restore", true, 80, false, DateSource::StillFileDate, false},
        {"no date tags", false, 80, true, DateSource::StillFileDate, false},
        {"dated by its tags", true, 80, true, DateSource::ExifOriginal, false},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MySingleFolder& older = folder(QStringLiteral("case%1").arg(index++), 0);
        older.setLastConnectedState(c.folderVersion);
        ASSERT_FALSE(still_testing::writeFile(
                         older.sfFolderPath(), QStringLiteral("a.jpg"),
                         c.dated ? still_testing::jpegTaken("2019:05:04 10:00:00") : still_testing::realJpeg(16, 16))
                         .isEmpty());
        MySinglePic* pic = folder_testing::addItem(older, QStringLiteral("a.jpg"), utcDate(2021, 7, 4, 10, 0), c.type);
        pic->setFileFormatType(FileFormat::kJpeg);
        m_hub.restoring = c.restoring;
        ASSERT_TRUE(m_loading.loadMissingAllValues({&older}));
        ASSERT_TRUE(runUntil([&] { return !m_loading.isLateLoadRunning(); }, 10000));
        m_loading.waitUntilDone();
        EXPECT_EQ(pic->wouldBenefitFromReImport() == 1, c.marked);
        EXPECT_EQ(pic->verification().fileUnchangedState() == MySinglePic::FileState::Outdated, c.marked);
        EXPECT_TRUE(pic->didLateLoadThisSession());
        if (c.marked) {
            EXPECT_EQ(pic->importStateRefreshId(), m_loading.lateLoadSessionId());
        }
    }

    MySingleFolder& older = folder(QStringLiteral("sidecar"), 0);
    older.setLastConnectedState(80);
    ASSERT_FALSE(
        still_testing::writeFile(older.sfFolderPath(), QStringLiteral("b.jpg"), still_testing::realJpeg(16, 16))
            .isEmpty());
    ASSERT_FALSE(still_testing::writeFile(older.sfFolderPath(), QStringLiteral("b.xmp"),
                                          still_testing::text("<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF>"
                                                              "<rdf:Description exif:GPSLatitude=\"51,30.5N\" "
                                                              "exif:GPSLongitude=\"7,15.25E\"/></rdf:RDF></x:xmpmeta>"))
                     .isEmpty());
    MySinglePic* pic = folder_testing::addItem(older, QStringLiteral("b.jpg"), utcDate(2021, 7, 4, 11, 0));
    pic->setFileFormatType(FileFormat::kJpeg);
    pic->addSidecarExtension(QStringLiteral("xmp"));
    pic->setMetaDataIncludedState(MetadataIncludedState::Read);
    pic->setImportedState(ImportedState::Completed);
    m_hub.restoring = true;
    ASSERT_TRUE(m_loading.loadMissingAllValues({&older}));
    ASSERT_TRUE(runUntil([&] { return !m_loading.isLateLoadRunning(); }, 10000));
    m_loading.waitUntilDone();
    ASSERT_TRUE(pic->location().hasLocation());
    EXPECT_NEAR(pic->location().position()->latitude, 51.508333, 1e-5);
    EXPECT_EQ(pic->wouldBenefitFromReImport(), 0);
}

// The movie values a load brings move the Live Photos' exact times: at the end every open folder finds its
// overlapping Live Photos again, from times read afresh, and the views are redrawn once.
TEST_F(LateLoadingTest, TheEndLinksOverlappingLivePhotosAgainAndRedraws) {
    m_appHub.defaults.setValue(QStringLiteral("highlightLivePhotoComps"), true);
    MySingleFolder& photos = folder(QStringLiteral("photos"), 0);
    const platform::Date taken = utcDate(2022, 5, 1, 12, 0);
    std::vector<MySinglePic*> stills;
    for (int k = 0; k < 3; ++k) {
        // Stills a second apart, each with its 3 s movie holding the still 1.5 s in: consecutive movies overlap.
        MySinglePic* still = folder_testing::addItem(photos, QStringLiteral("%1.HEIC").arg(k),
                                                     taken.addingTimeInterval(k), DateSource::ExifOriginal);
        still->setExifDict({{QStringLiteral("SubsecTimeOriginal"), QStringLiteral("500")}});
        still->setPivImageWidth(4032);
        still->setPivImageHeight(3024);
        MySinglePic* movie = folder_testing::addDependent(photos, *still, QStringLiteral("%1.MOV").arg(k),
                                                          DateSource::MovieHeaderCreation);
        movie->setLivePhotoStillImageTime(platform::MediaTime::fromSeconds(1.5));
        movie->setMovDuration(3.0);
        stills.push_back(still);
    }
    // Before the movie values were known: the first still's time cached far off, the last one linked to nothing
    // that overlaps it any more.
    stills[0]->livePhotoTimes().setLivePhotoExactTimeCached(taken.addingTimeInterval(-600));
    stills[2]->setCompoundLivePhotoNext(stills[0]);
    m_hub.open = {&photos};

    ASSERT_TRUE(m_loading.loadMissingAllValues({&photos}));
    ASSERT_TRUE(runUntil([&] { return !m_loading.isLateLoadRunning(); }, 10000));
    m_loading.waitUntilDone();
    EXPECT_EQ(stills[0]->compoundLivePhotoNext(), stills[1]);
    EXPECT_EQ(stills[1]->compoundLivePhotoPrev(), stills[0]);
    EXPECT_EQ(stills[1]->compoundLivePhotoNext(), stills[2]);
    EXPECT_EQ(stills[2]->compoundLivePhotoNext(), nullptr);
    EXPECT_EQ(m_hub.redraws, 1);
}

}   // namespace
