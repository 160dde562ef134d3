#include "saving/stills/MovieStillExportController.h"

#include "media/item/MySinglePic.h"
#include "platform/Localized.h"
#include "platform/RegisteredDefaults.h"
#include "tests/media/MediaTestDoubles.h"
#include "tests/saving/SavingTestDoubles.h"
#include "media/item/ItemKeys.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class StillsHost : public MovieStillExportController::Host {
public:
    bool runSettingsSheet(const QString& title, const QString&) override {
        titles.append(title);
        return accept;
    }
    QString chooseTargetFolder() override { return target; }
    void showReport(const QString& text) override { reports.append(text); }
    QString reportDateText() const override { return QStringLiteral("now"); }
    // The target folder is not one of the open folders.
    const MediaFolder* openFolderAt(const QString&) const override { return nullptr; }

    bool accept = true;
    QString target;
    QStringList titles;
    QStringList reports;
};

QVariantMap positionsAtSeconds(std::initializer_list<double> seconds) {
    QVariantMap positions;
    for (double s : seconds) {
        positions.insert(
            mediaItem::movPositionKey(s),
            QVariantMap{{QStringLiteral("timeArray"), QVariantList{qint64(s * 600), qint64(600), 1u, qint64(0)}},
                        {QStringLiteral("seconds"), s}});
    }
    return positions;
}

class MovieStillExportControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::RegisteredDefaults::registerAll(m_hub.defaults);
        ASSERT_TRUE(QDir().mkdir(m_dir.filePath(QStringLiteral("a"))));
        ASSERT_TRUE(QDir().mkdir(m_dir.filePath(QStringLiteral("b"))));
        m_controller.setFrameSource([](MySinglePic&, platform::MediaTime, bool) {
            QImage image(32, 18, QImage::Format_RGB32);
            image.fill(Qt::darkGreen);
            return image;
        });
    }
    std::unique_ptr<MySinglePic> movie(media_testing::FakeFolder& folder, const QString& name,
                                       std::initializer_list<double> seconds) {
        auto pic = std::make_unique<MySinglePic>(name, folder, DateSource::MovieHeaderCreation,
                                                 platform::Date::fromSecondsSince1970(1622534412.0));
        pic->setMovPositions(positionsAtSeconds(seconds));
        return pic;
    }

    media_testing::FakeHub m_hub;
    QTemporaryDir m_dir;
    media_testing::FakeFolder m_folderA{m_hub, m_dir.filePath(QStringLiteral("a"))};
    media_testing::FakeFolder m_folderB{m_hub, m_dir.filePath(QStringLiteral("b"))};
    saving_testing::FakeRunUi m_ui;
    StillsHost m_host;
    MovieStillExportController m_controller{m_ui, m_host, m_hub.defaults};
};

TEST_F(MovieStillExportControllerTest, ExportsEachRealFolderBehindOneProgressPanel) {
    auto a = movie(m_folderA, QStringLiteral("one.mov"), {0.5, 1.0});
    auto b = movie(m_folderB, QStringLiteral("two.mov"), {2.0});
    auto none = movie(m_folderB, QStringLiteral("three.mov"), {});
    m_controller.exportChapterCoversForSelection({a.get(), none.get(), b.get()});
    EXPECT_EQ(m_host.titles, QStringList({platform::localized(QStringLiteral("movie_stills_selection"))}));
    EXPECT_EQ(m_ui.sheetsShown, 1);
    EXPECT_EQ(m_ui.panel.liveFormat(), platform::localized(QStringLiteral("movie_stills_multi")));
    EXPECT_EQ(m_ui.panel.maxValue(), 3.0);
    EXPECT_EQ(m_ui.panel.value(), 3.0);
    ASSERT_EQ(m_controller.lastResults().size(), 2u);   // one run per real folder
    const QString suffix = MovieStillRules::folderSuffix(false);
    EXPECT_TRUE(
        QFileInfo::exists(m_dir.filePath(QStringLiteral("a/one ") + suffix + QStringLiteral("/00_00_01.000.jpg"))));
    EXPECT_TRUE(
        QFileInfo::exists(m_dir.filePath(QStringLiteral("b/two ") + suffix + QStringLiteral("/00_00_02.000.jpg"))));
    EXPECT_TRUE(m_host.reports.isEmpty());
    // The position thumbnails reached the movies.
    EXPECT_EQ(a->movPositionThumbs().size(), 2);
}

TEST_F(MovieStillExportControllerTest, NothingHappensWithoutPositionsOrWhenCancelled) {
    auto none = movie(m_folderA, QStringLiteral("none.mov"), {});
    m_controller.exportChapterCovers(none.get());
    m_controller.exportChapterCovers(nullptr);
    EXPECT_TRUE(m_host.titles.isEmpty());
    EXPECT_EQ(m_ui.sheetsShown, 0);

    auto a = movie(m_folderA, QStringLiteral("one.mov"), {0.5});
    m_host.accept = false;
    m_controller.exportChapterCovers(a.get());
    EXPECT_EQ(m_host.titles.size(), 1);
    EXPECT_EQ(m_ui.sheetsShown, 0);
    EXPECT_EQ(QDir(m_dir.filePath(QStringLiteral("a"))).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size(), 0);
}

TEST_F(MovieStillExportControllerTest, ReportsAFolderThatCanNoLongerBeReached) {
    auto a = movie(m_folderA, QStringLiteral("one.mov"), {0.5});
    media_testing::FakeFolder gone(m_hub, m_dir.filePath(QStringLiteral("gone")));
    auto b = movie(gone, QStringLiteral("two.mov"), {0.5});
    m_controller.exportChapterCoversForSelection({a.get(), b.get()});
    ASSERT_EQ(m_host.reports.size(), 1);
    EXPECT_TRUE(m_host.reports.front().contains(m_dir.filePath(QStringLiteral("gone")) + QStringLiteral("/\n")))
        << m_host.reports.front().toStdString();
    EXPECT_TRUE(QFileInfo::exists(m_dir.filePath(QStringLiteral("a/one ") + MovieStillRules::folderSuffix(false))));
}

TEST_F(MovieStillExportControllerTest, AbortEndsTheExportAfterTheCurrentPosition) {
    auto a = movie(m_folderA, QStringLiteral("one.mov"), {0.5, 1.0, 1.5});
    auto b = movie(m_folderB, QStringLiteral("two.mov"), {0.5});
    m_controller.setFrameSource([this](MySinglePic&, platform::MediaTime time, bool) {
        if (time.seconds() == 1.0) {
            m_controller.abortExportChapterCovers();
        }
        QImage image(16, 16, QImage::Format_RGB32);
        image.fill(Qt::red);
        return image;
    });
    m_controller.exportChapterCoversForSelection({a.get(), b.get()});
    ASSERT_EQ(m_controller.lastResults().size(), 1u);   // the second folder's run never started
    EXPECT_EQ(m_controller.lastResults().front().movies.front().successes.size(), 2);
    EXPECT_FALSE(QFileInfo::exists(m_dir.filePath(QStringLiteral("b/two ") + MovieStillRules::folderSuffix(false))));
}

// The controller may go while its worker's progress and end still wait in the main thread's queue: they reach nothing
// then, and the screen hears nothing more from the controller that is gone.
TEST_F(MovieStillExportControllerTest, WhatTheWorkerQueuedReachesNothingOnceTheControllerIsGone) {
    class LeftOpenUi : public saving_testing::FakeRunUi {
    public:
        void runProgressSheet(const std::function<void()>& started) override { started(); }   // returns at once
        void endProgressSheet() override { ++ended; }
        int ended = 0;
    };
    LeftOpenUi ui;
    auto a = movie(m_folderA, QStringLiteral("one.mov"), {0.5, 1.0});
    auto controller = std::make_unique<MovieStillExportController>(ui, m_host, m_hub.defaults);
    controller->setFrameSource([](MySinglePic&, platform::MediaTime, bool) {
        QImage image(16, 16, QImage::Format_RGB32);
        image.fill(Qt::blue);
        return image;
    });
    controller->exportChapterCovers(a.get());
    controller.reset();   // joins the worker, whose end is queued by then
    ui.values.clear();
    QCoreApplication::processEvents();
    EXPECT_TRUE(ui.values.empty());
    EXPECT_EQ(ui.ended, 0);
}

}   // namespace
