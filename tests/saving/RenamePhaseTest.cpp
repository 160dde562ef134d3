#include "saving/RenamePhase.h"

#include "tests/saving/SavingTestDoubles.h"
#include "tests/saving/TemplateParts.h"

#include "saving/RenameTemplate.h"
#include "platform/ArchivedPropertyTree.h"
#include "platform/Localized.h"
#include "tests/folders/FolderTestDoubles.h"
#include "media/item/ItemRenameState.h"

#include <QtCore/QDir>
#include <QtCore/QFile>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using testing_support::utcDate;

namespace {

using namespace saving_testing;
using Part = RenameTemplate::Part;

Part text(const QString& literal) { return Part{true, literal}; }
using saving_testing::token;

class RenamePhaseTest : public testing::Test, protected SavingFixture {
protected:
    RenamePhaseTest() {
        m_hub.folders = {&m_folder};
        defaults.setValue(u"templateSelectedIndex"_s, 0);
    }
    // The one template the run uses.
    void useTemplate(const RenameTemplate& templ) { RenameTemplate::storeTemplates(defaults, {templ.toVariant()}); }
    MySinglePic* item(const QString& name, const QStringList& companions = {}) {
        write(name, name.toUtf8());
        MySinglePic* pic = addFileItem(m_folder, name, utcDate(2021, 6, 5, 4, 3, 2), m_nextIndex++);
        for (const QString& companion : companions) {
            pic->addSidecarExtension(companion);
        }
        return pic;
    }
    void rename() {
        RenamePhase({m_ui, m_hub, errors, defaults, m_itemSave}).renameThread(nullptr, SaveRenameProcessType::Rename);
    }
    QByteArray contents(const QString& name) const {
        QFile file(path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    std::vector<ActionErrors::Entry> errorsOf(ActionErrorId id) { return errors.lists()[id]; }

    MySingleFolder m_folder{media_testing::neutralHub(), path(), false};
    FakeSavingHub m_hub;
    FakeRunUi m_ui;
    FakeItemSave m_itemSave{defaults, errors};
    int64_t m_nextIndex = 0;
};

TEST_F(RenamePhaseTest, ItemsThatSwapNamesGetEachOthersWithoutNumbers) {
    MySinglePic* a = item(u"A.jpg"_s);
    MySinglePic* b = item(u"B.jpg"_s);
    MySinglePic* c = item(u"C.jpg"_s);
    MySinglePic* d = item(u"D.jpg"_s);
    MySinglePic* e = item(u"E.jpg"_s);
    // A and B swap; C, D, E rotate.
    const QHash<QString, QString> wanted{
        {u"A"_s, u"B"_s}, {u"B"_s, u"A"_s}, {u"C"_s, u"D"_s}, {u"D"_s, u"E"_s}, {u"E"_s, u"C"_s}};
    m_hub.sheet.modifiedString = [wanted](const QString& name, int tag) {
        return tag == 2 ? wanted.value(name) : name;
    };
    useTemplate(RenameTemplate({token(10)}, 0, 0, 0));
    rename();
    EXPECT_EQ(contents(u"B.jpg"_s), "A.jpg");
    EXPECT_EQ(contents(u"A.jpg"_s), "B.jpg");
    EXPECT_EQ(contents(u"D.jpg"_s), "C.jpg");
    EXPECT_EQ(contents(u"E.jpg"_s), "D.jpg");
    EXPECT_EQ(contents(u"C.jpg"_s), "E.jpg");
    EXPECT_EQ(files(), (QStringList{u"A.jpg"_s, u"B.jpg"_s, u"C.jpg"_s, u"D.jpg"_s, u"E.jpg"_s}));
    EXPECT_EQ(a->spName(), u"B.jpg"_s);
    EXPECT_EQ(e->spName(), u"C.jpg"_s);
    EXPECT_EQ(errors.actionErrorsToShow(), 0);
    for (const MySinglePic* pic : {a, b, c, d, e}) {
        EXPECT_FALSE(pic->renameState().hasCachedTargetName());
        EXPECT_TRUE(pic->renameState().theNewTargetBaseNameDuringRenameOnly().isEmpty());
    }
}

TEST_F(RenamePhaseTest, ATakenNameIsNumberedAndNeverOverwritten) {
    write(u"N.jpg"_s, "not renamed");
    write(u"N 3.xmp"_s, "a stray sidecar");
    MySinglePic* first = item(u"1.jpg"_s);
    MySinglePic* second = item(u"2.jpg"_s, {u"xmp"_s});
    write(u"2.xmp"_s, "sidecar of 2");
    MySinglePic* third = item(u"3.jpg"_s);
    useTemplate(RenameTemplate({text(u"N"_s)}, 0, 0, 0));
    rename();
    EXPECT_EQ(contents(u"N.jpg"_s), "not renamed");
    EXPECT_EQ(contents(u"N 2.jpg"_s), "1.jpg");
    // "N 3" is taken by a sidecar name, so the item with a sidecar goes on to "N 4" with it.
    EXPECT_EQ(contents(u"N 4.jpg"_s), "2.jpg");
    EXPECT_EQ(contents(u"N 4.xmp"_s), "sidecar of 2");
    EXPECT_EQ(contents(u"N 3.xmp"_s), "a stray sidecar");
    EXPECT_EQ(contents(u"N 5.jpg"_s), "3.jpg");
    EXPECT_EQ(first->renameState().cachedTargetName(), u"N.jpg000003"_s);
    EXPECT_EQ(third->renameState().cachedTargetName(), u"N.jpg000006"_s);
    EXPECT_TRUE(third->renameState().hasCTNAddonCounter());
    EXPECT_EQ(third->renameState().cleanCachedTargetName(), u"N.jpg"_s);
    EXPECT_EQ(second->spName(), u"N 4.jpg"_s);
    EXPECT_EQ(errorsOf(ActionErrorId::NameTaken).size(), 3u);
}

TEST_F(RenamePhaseTest, ConsecutiveEqualNamesCountOn) {
    MySinglePic* first = item(u"x.jpg"_s);
    MySinglePic* second = item(u"y.jpg"_s);
    MySinglePic* third = item(u"z.jpg"_s);
    useTemplate(RenameTemplate({text(u"N"_s)}, 0, 0, 0));
    rename();
    EXPECT_EQ(first->spName(), u"N.jpg"_s);
    EXPECT_EQ(second->spName(), u"N 2.jpg"_s);
    EXPECT_EQ(third->spName(), u"N 3.jpg"_s);
    EXPECT_FALSE(first->renameState().hasCachedTargetName());
    EXPECT_EQ(second->renameState().cachedTargetName(), u"N.jpg000003"_s);
    EXPECT_EQ(third->renameState().cachedTargetName(), u"N.jpg000004"_s);
}

TEST_F(RenamePhaseTest, GroupsMoveTogetherWithCorrectedExtensions) {
    MySinglePic* raw = item(u"IMG_7.CR2"_s);
    MySinglePic* jpeg = folder_testing::addDependent(m_folder, *raw, u"IMG_7.JPG"_s);
    write(u"IMG_7.JPG"_s, "jpeg");
    write(u"IMG_7.XMP"_s, "xmp");
    MySingleFolder::makeImage(*jpeg, *raw);
    raw->addSidecarExtension(u"XMP"_s);
    raw->addSidecarExtension(u"AAE"_s);   // missing on disk
    defaults.setValue(u"suffixChangeCase"_s, 2);
    useTemplate(RenameTemplate({text(u"trip_"_s), token(7)}, 0, 0, 2));
    rename();
    EXPECT_EQ(files(), (QStringList{u"trip_001.cr2"_s, u"trip_001.jpg"_s, u"trip_001.xmp"_s}));
    EXPECT_EQ(contents(u"trip_001.xmp"_s), "xmp");
    EXPECT_EQ(raw->spName(), u"trip_001.cr2"_s);
    EXPECT_EQ(jpeg->spName(), u"trip_001.jpg"_s);
    EXPECT_EQ(raw->spSidecarExtensions(), (QStringList{u"aae"_s, u"jpg"_s, u"xmp"_s}));
    const auto missing = errorsOf(ActionErrorId::CompanionMissing);
    ASSERT_EQ(missing.size(), 1u);
    EXPECT_EQ(ActionErrors::pathOf(missing[0]), path(u"IMG_7.AAE"_s));
}

// The counter numbers the items renamed, in source order: another open folder's items that lie between them in the
// source leave no gaps. Renaming every folder counts through all of them; a restricted rename counts within its
// folder, or within the selection when "rename_restrictCounter" asks for it.
TEST_F(RenamePhaseTest, CounterNumbersTheRenamedItemsWithoutGaps) {
    // The directory first: a folder record made where no directory stands yet never takes one over.
    QDir().mkpath(tempPath(u"other"_s));
    MySingleFolder other{media_testing::neutralHub(), tempPath(u"other"_s), false};
    const auto otherItem = [&](const QString& name) {
        QFile(tempPath(u"other/"_s + name)).open(QIODevice::WriteOnly);
        return addFileItem(other, name, utcDate(2021, 1, 1), m_nextIndex++);
    };
    MySinglePic* o1 = otherItem(u"o1.jpg"_s);
    MySinglePic* a = item(u"a.jpg"_s);
    MySinglePic* o2 = otherItem(u"o2.jpg"_s);
    MySinglePic* o3 = otherItem(u"o3.jpg"_s);
    MySinglePic* b = item(u"b.jpg"_s);
    MySinglePic* c = item(u"c.jpg"_s);
    m_hub.folders = {&other, &m_folder};
    m_hub.fullSource = std::vector<MySinglePic*>{o1, a, o2, o3, b, c};

    enum class Scope { Folder, All, SelectionBC };
    struct Case {
        const char* what;
        Scope scope;
        int64_t counterType;
        int64_t startValue;   // 0: the start option 1 (from 1)
        bool restrictCounter;
        std::vector<std::pair<MySinglePic*, int>> expected;
    };
    const std::vector<Case> cases = {
        {"one folder of three", Scope::Folder, 1, 0, false, {{a, 1}, {b, 2}, {c, 3}}},
        {"one folder from 100", Scope::Folder, 1, 100, false, {{a, 100}, {b, 101}, {c, 102}}},
        {"per folder", Scope::Folder, 2, 0, false, {{a, 1}, {b, 2}, {c, 3}}},
        {"every folder", Scope::All, 1, 0, false, {{o1, 1}, {a, 2}, {o2, 3}, {o3, 4}, {b, 5}, {c, 6}}},
        {"every folder, per folder", Scope::All, 2, 0, false, {{o1, 1}, {a, 1}, {o2, 2}, {o3, 3}, {b, 2}, {c, 3}}},
        {"selection, its folder's count", Scope::SelectionBC, 1, 0, false, {{b, 2}, {c, 3}}},
        {"selection, its own count", Scope::SelectionBC, 1, 0, true, {{b, 1}, {c, 2}}},
    };
    int round = 0;
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        // A letter of its own each round, so that no name is taken by the round before.
        const QString prefix = QString(QChar(u'A' + round++));
        useTemplate(RenameTemplate({text(prefix), token(7)}, 0, 0, 0));
        defaults.setValue(u"counterType"_s, QVariant::fromValue<qint64>(test.counterType));
        defaults.setValue(u"renameCounterStartOption"_s, test.startValue == 0 ? 1 : 2);
        defaults.setValue(u"renameCounterStartValue"_s, QVariant::fromValue<qint64>(test.startValue));
        defaults.setValue(u"rename_restrictCounter"_s, test.restrictCounter);
        m_hub.sheet.restrictRenameType =
            test.scope == Scope::SelectionBC ? RenameRestriction::FirstTimelineSelection : RenameRestriction::None;
        m_hub.selection1 =
            test.scope == Scope::SelectionBC ? std::optional(std::vector<MySinglePic*>{b, c}) : std::nullopt;
        RenamePhase({m_ui, m_hub, errors, defaults, m_itemSave})
            .renameThread(test.scope == Scope::All ? nullptr : &m_folder, SaveRenameProcessType::Rename);
        for (const auto& [pic, number] : test.expected) {
            EXPECT_EQ(pic->spName(), prefix + QString::number(number) + u".jpg"_s);
            EXPECT_TRUE(QFile::exists(pic->spPath())) << pic->spPath().toStdString();
        }
    }
}

TEST_F(RenamePhaseTest, ItemsThatCannotBeRenamedKeepTheirFilesAndTheNameTheyShouldHave) {
    MySinglePic* slashed = item(u"s.jpg"_s);
    MySinglePic* changed = item(u"c.jpg"_s);
    changed->setIsInvalidDueToChangesAfterImport(true);
    // An add-on text with a slash would move the file into another folder; it never reaches a file name.
    defaults.setValue(u"additionalText"_s, u"../out"_s);
    useTemplate(RenameTemplate({token(9), token(10)}, 0, 0, 0));
    rename();
    EXPECT_EQ(files(), (QStringList{u"c.jpg"_s, u"s.jpg"_s}));
    EXPECT_FALSE(QFile::exists(tempPath(u"outs.jpg"_s)));
    // The item changed on disk is marked without an action error (its file must be imported again).
    EXPECT_EQ(errorsOf(ActionErrorId::RenameFailed).size(), 1u);
    EXPECT_EQ(slashed->hasRenameError(), 1);
    EXPECT_EQ(changed->renameState().cachedTargetName(), u"/outc.jpg"_s);   // its leading dots removed
    EXPECT_EQ(changed->hasRenameError(), 1);
    EXPECT_FALSE(changed->isInvalidDueToChangesAfterImport());
    EXPECT_EQ(m_folder.renameErrors(), 2);
}

TEST_F(RenamePhaseTest, AStaleTemplateIndexRenamesNothingAndSaysSo) {
    item(u"a.jpg"_s);
    useTemplate(RenameTemplate({text(u"X"_s)}, 0, 0, 0));
    defaults.setValue(u"templateSelectedIndex"_s, 4);
    rename();
    EXPECT_EQ(files(), QStringList{u"a.jpg"_s});
    EXPECT_EQ(errorsOf(ActionErrorId::RenameFailed).size(), 1u);
}

TEST_F(RenamePhaseTest, AFolderThatCannotBeReachedIsNotTouched) {
    MySinglePic* pic = item(u"a.jpg"_s);
    useTemplate(RenameTemplate({text(u"X"_s)}, 0, 0, 0));
    ASSERT_TRUE(QDir().rename(path(), tempPath(u"moved"_s)));
    rename();
    EXPECT_TRUE(QFile::exists(tempPath(u"moved/a.jpg"_s)));
    EXPECT_EQ(errorsOf(ActionErrorId::RenameFailed).size(), 1u);
    EXPECT_EQ(pic->renameState().cachedTargetName(), u"X.jpg"_s);
    EXPECT_EQ(pic->spName(), u"a.jpg"_s);
}

TEST_F(RenamePhaseTest, FrontDotsAreReportedInModeTwo) {
    MySinglePic* pic = item(u"a.jpg"_s);
    defaults.setValue(u"frontDotHandlingMode"_s, 2);
    useTemplate(RenameTemplate({text(u".hidden"_s)}, 0, 0, 0));
    rename();
    EXPECT_EQ(pic->spName(), u".hidden.jpg"_s);
    EXPECT_EQ(errorsOf(ActionErrorId::FrontDot).size(), 1u);
}

TEST_F(RenamePhaseTest, ProgressCountsTwicePerItem) {
    for (int i = 0; i < 30; ++i) {
        item(QStringLiteral("f%1.jpg").arg(i));
    }
    m_folder.sfUpdatePicsFromAndTill();
    useTemplate(RenameTemplate({text(u"r"_s), token(7)}, 0, 0, 1));
    rename();
    EXPECT_EQ(m_ui.panel.maxValue(), 60.0);
    EXPECT_EQ(m_ui.values.back(), 60.0);
    // A step of 3 (a tenth of 30): every third item updates the bar.
    EXPECT_EQ(m_ui.values[1], 3.0);
    EXPECT_EQ(m_ui.statuses.front(), platform::localized(u"workPanelRename"_s));
}

}   // namespace

TEST_F(RenamePhaseTest, TheChosenTemplateIsKeptAsAnArchiveOnlyWhenItsPlaceIsInTheList) {
    const RenameTemplate chosen({text(u"trip_"_s), token(7)}, 0, 0, 2);
    RenameTemplate::storeTemplates(defaults, {RenameTemplate({token(10)}, 0, 0, 0).toVariant(), chosen.toVariant()});
    defaults.setValue(u"templateSelectedIndex"_s, 1);
    const auto tree =
        platform::ArchivedPropertyTree::valueFromArchive(RenameTemplate::currentRenameTemplateData(defaults));
    ASSERT_TRUE(tree);
    EXPECT_EQ(*tree, chosen.toVariant());
    for (const int outside : {2, -1}) {
        defaults.setValue(u"templateSelectedIndex"_s, outside);
        EXPECT_TRUE(RenameTemplate::currentRenameTemplateData(defaults).isEmpty()) << outside;
    }
}
