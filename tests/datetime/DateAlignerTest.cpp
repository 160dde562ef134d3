#include "media/item/ItemInPlaceSave.h"
#include "media/item/ItemDates.h"
#include "tests/datetime/DateTestDoubles.h"
#include "tests/media/MediaTestDoubles.h"

#include "datetime/DateAligner.h"
#include "platform/Localized.h"

#include <gtest/gtest.h>

using namespace date_testing;

namespace {

struct AlignerFixture {
    DateEngines engines;
    DateAligner aligner{engines.hub, engines.timeline, engines.views, engines.singleChanges};
    std::unique_ptr<MySingleFolder> folder;
    std::vector<MySinglePic*> pics;

    // A single-item folder of the times (10:mm:ss on one day), all of them multi-selected, the given one main.
    void select(const std::vector<platform::Date>& dates, size_t main = 0) {
        folder = folderWith(engines.hub, QStringLiteral("/tmp/align"), dates, true);
        engines.hub.selected = folder.get();
        pics = folder->sfPicDetails_fullArray();
        engines.timeline.multi = pics;
        engines.timeline.selection = pics[main];
    }
    std::vector<platform::OptionalDate> dates() const { return newDates(pics); }
    // The aligner's change is one undo step: undone it gives the dates before, redone the dates after.
    void expectUndoRedo(const std::vector<platform::OptionalDate>& before, const QString& actionKey) {
        engines.endPass();
        const auto after = dates();
        EXPECT_EQ(engines.hub.undo.undoActionName(), platform::localized(actionKey));
        engines.hub.undo.undo();
        EXPECT_EQ(dates(), before);
        EXPECT_FALSE(engines.hub.undo.canUndo());
        engines.hub.undo.redo();
        EXPECT_EQ(dates(), after);
    }
};

platform::Date at(int minute, int second) { return utc(2021, 7, 4, 10, minute, second); }

}   // namespace

TEST(DateAligner, MatchingGapsSpacesTheInnerItemsEvenly) {
    AlignerFixture f;
    f.select({at(0, 0), at(0, 1), at(0, 7), at(0, 10)});
    const auto before = f.dates();
    f.aligner.realignSelection(1);
    EXPECT_EQ(f.dates(), (std::vector<platform::OptionalDate>{at(0, 0), at(0, 3), at(0, 7), at(0, 10)}));
    f.expectUndoRedo(before, QStringLiteral("alignByMatchingGaps"));
    EXPECT_EQ(f.engines.changes.kinds, std::vector<int64_t>{1});
}

TEST(DateAligner, MinimizingGapsPacksAroundTheMainItem) {
    AlignerFixture f;
    f.select({at(0, 0), at(0, 0), at(5, 0), at(9, 0), at(20, 0)}, 2);
    const auto before = f.dates();
    f.aligner.realignSelection(2);
    EXPECT_EQ(f.dates(), (std::vector<platform::OptionalDate>{at(4, 58), at(4, 59), at(5, 0), at(5, 1), at(5, 2)}));
    // Two items shared a second before: the "Alt" name.
    f.expectUndoRedo(before, QStringLiteral("alignByMinimizingGapsAlt"));
}

TEST(DateAligner, ByFileNameHandsTheDatesOutInNaturalNameOrder) {
    AlignerFixture f;
    f.folder = std::make_unique<MySingleFolder>(f.engines.hub, QStringLiteral("/tmp/align"), true);
    MySinglePic* ten = folder_testing::addItem(*f.folder, QStringLiteral("IMG_10.JPG"), utc(2021, 7, 4, 10));
    MySinglePic* nine = folder_testing::addItem(*f.folder, QStringLiteral("IMG_9.JPG"), utc(2021, 7, 4, 11));
    f.pics = {ten, nine};
    f.engines.timeline.multi = f.pics;
    f.engines.timeline.selection = ten;
    const auto before = f.dates();
    f.aligner.realignSelection(3);
    EXPECT_EQ(nine->dates().spDateTimeModified(), utc(2021, 7, 4, 10));
    EXPECT_EQ(ten->dates().spDateTimeModified(), utc(2021, 7, 4, 11));
    f.expectUndoRedo(before, QStringLiteral("alignByFileName"));

    // Already in name order: nothing, and no undo step.
    f.engines.hub.undo.removeAllActions();
    f.aligner.realignSelection(3);
    f.engines.endPass();
    EXPECT_FALSE(f.engines.hub.undo.canUndo());
}

TEST(DateAligner, ReversingKeepsTheTimesOrTheGaps) {
    struct Case {
        const char* name;
        int64_t tag;
        std::vector<platform::OptionalDate> expected;
        const char* actionKey;
    };
    const Case cases[] = {{"Times", 4, {at(10, 0), at(1, 0), at(0, 0)}, "alignByReversing"},
                          {"Gaps", 5, {at(10, 0), at(9, 0), at(0, 0)}, "alignByReversingAlt"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AlignerFixture f;
        f.select({at(0, 0), at(1, 0), at(10, 0)});
        const auto before = f.dates();
        f.aligner.realignSelection(c.tag);
        EXPECT_EQ(f.dates(), c.expected);
        f.expectUndoRedo(before, QString::fromLatin1(c.actionKey));
    }
}

TEST(DateAligner, TooFewItemsChangeNothing) {
    AlignerFixture f;
    f.select({at(0, 0), at(0, 9)});
    f.aligner.alignByMatchingGaps();
    f.engines.timeline.multi.clear();
    f.aligner.alignByReversingAlt();
    f.engines.endPass();
    EXPECT_FALSE(f.engines.hub.undo.canUndo());
}

TEST(DateAligner, CopyingAFileDateSkipsDatesThatAreNotClean) {
    AlignerFixture f;
    f.select({at(0, 0), at(5, 0)});
    f.pics[0]->dates().setFileModificationDateOLD(platform::Date::distantPast());
    f.pics[1]->dates().setFileModificationDateOLD(utc(2021, 7, 1, 8, 0, 0));
    const auto before = f.dates();

    EXPECT_EQ(f.aligner.validateForAlignByCopyingOtherFileDate().titleKey,
              QStringLiteral("menu_copyOtherFileDate_selection"));
    f.aligner.realignSelection(12);
    EXPECT_EQ(f.pics[0]->dates().spDateTimeModified(), at(0, 0));
    EXPECT_EQ(f.pics[1]->dates().spDateTimeModified(), utc(2021, 7, 1, 8, 0, 0));
    f.expectUndoRedo(before, QStringLiteral("alignByCopyingOtherFileDate"));

    f.engines.timeline.multi.clear();
    f.engines.timeline.selection = f.pics[0];
    const DateAligner::CopyMenuState single = f.aligner.validateForAlignByCopyingOtherFileDate();
    EXPECT_EQ(single.titleKey, QStringLiteral("menu_copyOtherFileDate_single"));
    EXPECT_FALSE(single.enabled[12 - 6]);
}

TEST(DateAligner, TagCompletionIsOneStepUndoneAndRedone) {
    AlignerFixture f;
    f.select({at(0, 0), at(5, 0)});
    for (MySinglePic* pic : f.pics) {
        pic->setFileFormatType(FileFormat::kJpeg);   // JPEG files without any EXIF date
    }
    f.aligner.changeExifDateTimeTags(DateAligner::TagChange::Complete, QStringLiteral("Complete tags"));
    f.engines.endPass();
    EXPECT_TRUE(f.pics[0]->inPlaceSave().shouldBundleAddExifDateTimeTags());
    EXPECT_EQ(f.engines.hub.undo.undoActionName(), QStringLiteral("Complete tags"));
    EXPECT_EQ(f.folder->exifDateTimeAddedImages(), 2);
    f.engines.hub.undo.undo();
    EXPECT_FALSE(f.pics[0]->inPlaceSave().shouldBundleAddExifDateTimeTags());
    EXPECT_EQ(f.folder->exifDateTimeAddedImages(), 0);
    f.engines.hub.undo.redo();
    EXPECT_TRUE(f.pics[1]->inPlaceSave().shouldBundleAddExifDateTimeTags());

    f.aligner.changeExifDateTimeTags(DateAligner::TagChange::RemoveAll, std::nullopt);
    f.engines.endPass();
    EXPECT_FALSE(f.pics[0]->inPlaceSave().shouldBundleAddExifDateTimeTags());
    EXPECT_FALSE(f.pics[1]->inPlaceSave().shouldBundleAddExifDateTimeTags());
    EXPECT_EQ(f.engines.hub.undo.undoActionName(),
              platform::localized(QStringLiteral("completeDateTimeTags_remove_all")));
}
