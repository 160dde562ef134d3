#include "media/item/ItemRecord.h"
#include "state/RestoreCompletion.h"

#include "media/readers/LocationCodecs.h"
#include "platform/Localized.h"
#include "tests/state/StateTestSupport.h"

#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using folder_testing::addItem;
using Format = MySinglePic::FileFormat;

QString text(const char* key) { return platform::localized(QString::fromLatin1(key)); }
QString text(const char* key, int n) { return text(key).arg(n); }

// Stored GPS bytes as a still's reader records them, 48.5° N 11.25° E.
void giveStoredGps(MySinglePic& pic) {
    pic.record().setPicAttribute(
        QVariantMap{{QStringLiteral("latitude_Data"), LocationCodecs::coordDataFrom(48.5, false)},
                    {QStringLiteral("latitudeRef_Data"), QByteArray("N")},
                    {QStringLiteral("longitude_Data"), LocationCodecs::coordDataFrom(11.25, false)},
                    {QStringLiteral("longitudeRef_Data"), QByteArray("E")}},
        MySinglePic::AttributeKey::kGPSLocation);
}

TEST(RestoreCompletionTest, FoldersOfOlderVersionsJoinTheFullLoadByTheirItems) {
    folder_testing::RecordingHub hub;
    QTemporaryDir dir;
    const auto date = testing_support::utcDate(2020, 5, 1);
    struct Case {
        const char* what;
        int64_t version;
        bool disconnected;
        const char* name;
        Format format;
        DateSource source;
        bool storedGps;
        bool sidecar;
        bool joins;
        bool located;   // the item has a location afterwards
    };
    const Case cases[] = {
        {"CR3 without location at 81", 81, false, "IMG_1.CR3", Format::kRaw, DateSource::ExifOriginal, false, false,
         true, false},
        {"CR3 with stored GPS at 81", 81, false, "IMG_1.cr3", Format::kRaw, DateSource::ExifOriginal, true, false,
         false, true},
        {"CR2 without location at 81", 81, false, "IMG_1.CR2", Format::kRaw, DateSource::ExifOriginal, false, false,
         false, false},
        {"photo with a sidecar at 81", 81, false, "IMG_1.CR2", Format::kRaw, DateSource::ExifOriginal, false, true,
         true, false},
        {"JPEG dated by its file at 81", 81, false, "IMG_1.JPG", Format::kJpeg, DateSource::StillFileDate, true, false,
         true, true},
        {"PNG dated by EXIF at 81", 81, false, "IMG_1.PNG", Format::kPng, DateSource::ExifOriginal, true, false, false,
         true},
        {"movie dated by its file at 81", 81, false, "MVI_1.MOV", Format::kQuickTimeMovie, DateSource::MovieFileDate,
         false, false, true, false},
        {"movie dated by its header at 81", 81, false, "MVI_1.MP4", Format::kMpeg4Movie,
         DateSource::MovieHeaderCreation, false, false, false, false},
        {"any folder at 80", 80, false, "IMG_1.CR2", Format::kRaw, DateSource::ExifOriginal, true, false, true, true},
        {"CR3 at 82", 82, false, "IMG_1.CR3", Format::kRaw, DateSource::ExifOriginal, true, false, false, false},
        {"disconnected at 80", 80, true, "IMG_1.CR3", Format::kRaw, DateSource::ExifOriginal, true, false, false,
         false},
    };
    for (const Case& c : cases) {
        MySingleFolder folder(hub, dir.path(), false);
        folder.setLastConnectedState(c.version);
        folder.setIsDisconnected(c.disconnected);
        MySinglePic* pic = addItem(folder, QString::fromLatin1(c.name), date, c.source);
        pic->setFileFormatType(c.format);
        if (c.storedGps) {
            giveStoredGps(*pic);
        }
        if (c.sidecar) {
            pic->addSidecarExtension(QStringLiteral("xmp"));
        }
        const RestoreCompletion::FullDataDecision decision = RestoreCompletion::decideFullDataLoad({&folder});
        EXPECT_EQ(decision.folders.size(), c.joins ? 1U : 0U) << c.what;
        EXPECT_EQ(pic->location().hasLocation(), c.located) << c.what;
        EXPECT_EQ(decision.locationChanged, c.located) << c.what;
    }
}

TEST(RestoreCompletionTest, OnlyOlderConnectedFoldersHaveTheirFormatCodesReadAgain) {
    folder_testing::RecordingHub hub;
    QTemporaryDir dir;
    const auto date = testing_support::utcDate(2020, 5, 1);
    MySingleFolder older(hub, dir.path(), false);
    older.setLastConnectedState(81);
    MySingleFolder newer(hub, dir.path(), false);
    newer.setLastConnectedState(82);
    MySinglePic* stale = addItem(older, QStringLiteral("a.JPG"), date);
    MySinglePic* completed = addItem(older, QStringLiteral("b.JPG"), date);
    MySinglePic* untouched = addItem(newer, QStringLiteral("c.JPG"), date);
    for (MySinglePic* pic : {stale, completed, untouched}) {
        pic->setFileFormatType(Format::kGif);   // a code from 5 to 14 that the name contradicts
    }
    completed->setImportedState(ImportedState::Completed);
    (void)RestoreCompletion::decideFullDataLoad({&older, &newer});
    EXPECT_EQ(stale->fileFormatType(), Format::kJpeg);
    EXPECT_EQ(completed->fileFormatType(), Format::kGif);
    EXPECT_EQ(untouched->fileFormatType(), Format::kGif);
}

TEST(RestoreCompletionTest, TheSessionsItemsAreCountedAndEveryConnectedFolderBecomesCurrent) {
    folder_testing::RecordingHub hub;
    QTemporaryDir dir;
    const auto date = testing_support::utcDate(2020, 5, 1);
    MySingleFolder connected(hub, dir.path(), false);
    connected.setLastConnectedState(80);
    MySingleFolder gone(hub, dir.path(), false);
    gone.setLastConnectedState(80);
    gone.setIsDisconnected(true);
    // wouldBenefitFromReImport, importedState, refreshed in the session.
    using I = ImportedState;
    const std::tuple<int64_t, ImportedState, bool> items[] = {
        {1, I::WouldBenefitFromReImport, true},      {2, I::WouldBenefitFromReImport, true},
        {3, I::WouldBenefitFromReImport, true},      {3, I::WouldBenefitFromReImport, true},
        {0, I::RecheckAddedOffsetTimes, true},       {0, I::RecheckAddedMovieMetadataDate, true},
        {0, I::RecheckAddedMovieMetadataDate, true}, {1, I::WouldBenefitFromReImport, false}};
    std::vector<MySinglePic*> pics;
    for (const auto& [benefit, imported, refreshed] : items) {
        MySinglePic* pic = addItem(connected, QStringLiteral("IMG_%1.JPG").arg(pics.size()), date);
        pic->setWouldBenefitFromReImport(benefit);
        pic->setImportedState(imported);
        pic->setImportStateRefreshId(refreshed ? 3 : 2);
        pics.push_back(pic);
    }
    const RestoreCompletion::LoadSummary summary = RestoreCompletion::finishFullDataLoad({&connected, &gone}, 3);
    EXPECT_EQ(summary.benefit1, std::vector<MySinglePic*>{pics[0]});
    EXPECT_EQ(summary.benefit2, std::vector<MySinglePic*>{pics[1]});
    EXPECT_EQ(summary.benefit3, (std::vector<MySinglePic*>{pics[2], pics[3]}));
    EXPECT_EQ(summary.fixedDates, 1);
    EXPECT_EQ(summary.fixedMovies, 2);
    EXPECT_EQ(summary.total(), 7);
    EXPECT_EQ(connected.lastConnectedState(), RestoreCompletion::kCurrentFolderVersion);
    EXPECT_EQ(gone.lastConnectedState(), 80);
    for (size_t i = 0; i < 7; ++i) {
        EXPECT_EQ(pics[i]->importedState(), MySinglePic::ImportedState::LateLoaded) << i;
    }
    EXPECT_EQ(pics[7]->importedState(),
              ImportedState::WouldBenefitFromReImport);   // another session's item is left alone
}

TEST(RestoreCompletionTest, TheAlertTellsWhatWasFixedAndOffersTheReimport) {
    folder_testing::RecordingHub hub;
    QTemporaryDir dir;
    MySingleFolder folder(hub, dir.path(), false);
    MySinglePic* a = addItem(folder, QStringLiteral("a.JPG"), testing_support::utcDate(2020, 5, 1));
    MySinglePic* b = addItem(folder, QStringLiteral("b.JPG"), testing_support::utcDate(2020, 5, 2));

    // Nothing to tell; only fixes, which the user asked not to hear of.
    RestoreCompletion::LoadSummary none;
    EXPECT_FALSE(RestoreCompletion::betterImportAlert(none, 1, false));
    RestoreCompletion::LoadSummary oneFixed;
    oneFixed.fixedDates = 1;
    EXPECT_FALSE(RestoreCompletion::betterImportAlert(oneFixed, 1, true));

    // One fix: the single message, a suppression box and one button.
    auto alert = RestoreCompletion::betterImportAlert(oneFixed, 1, false);
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->message, text("betterImport_messageText_single"));
    EXPECT_EQ(alert->informative,
              text("betterImport_summary_benefit2", 1) + "\n" + text("betterImport_auto_fixed_all_single"));
    EXPECT_EQ(alert->buttons, QStringList{text("trayAlert_buttonConfirm")});
    EXPECT_EQ(alert->suppressionTitle, text("betterImport_auto_fixed_suppressionTitle"));
    EXPECT_FALSE(alert->offersReimport);

    // Two to re-import in a later session, whatever the suppression says: "later" first, then the re-import.
    RestoreCompletion::LoadSummary two;
    two.benefit1 = {a, b};
    alert = RestoreCompletion::betterImportAlert(two, 2, true);
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->message, text("betterImport_messageText_multi_later", 2));
    EXPECT_EQ(alert->informative, text("betterImport_summary_benefit1", 2) + "\n\n" +
                                      text("betterImport_reimport_all_multi", 2) + "\n" +
                                      text("betterImport_reimport_help_multi"));
    EXPECT_EQ(alert->buttons, (QStringList{text("betterImport_reimport_button_later"),
                                           text("betterImport_reimport_button_now_multi")}));
    EXPECT_TRUE(alert->suppressionTitle.isEmpty());
    EXPECT_TRUE(alert->offersReimport);

    // Some of each: the movie fixes count with the third benefit, and each sentence says "some".
    RestoreCompletion::LoadSummary mixed;
    mixed.benefit3 = {a};
    mixed.fixedMovies = 2;
    alert = RestoreCompletion::betterImportAlert(mixed, 1, false);
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->message, text("betterImport_messageText_multi", 3));
    EXPECT_EQ(alert->informative,
              text("betterImport_summary_benefit3", 3) + "\n" + text("betterImport_auto_fixed_some_multi", 2) + "\n" +
                  text("betterImport_reimport_some_single") + "\n" + text("betterImport_reimport_help_single"));
    EXPECT_EQ(alert->buttons.last(), text("betterImport_reimport_button_now_single"));
}

}   // namespace
