#include "shell/window/status/StatusTexts.h"

#include "tests/support/WaitUntil.h"

#include <gtest/gtest.h>

#include <QtCore/QStringList>

namespace {

// Records what the status texts put on the strip.
class RecordingStatusHost : public StatusTexts::Host {
public:
    std::vector<int64_t> openFolderMediaCounts() const override { return folders; }
    bool isMapActive() const override { return mapActive; }
    bool refreshSelectionText() override {
        if (!singleMode) {
            return false;
        }
        shown = QStringLiteral("selection");
        return true;
    }
    void showText(const QString& text, const QString& toolTip) override {
        shown = text;
        shownToolTip = toolTip;
    }
    void showSummary(const QString& text, int64_t folderCount) override {
        shown = text;
        shownFolderCount = folderCount;
    }
    void showFoldersWindowText(const QString& text) override { foldersWindow.append(text); }

    std::vector<int64_t> folders;
    bool mapActive = false;
    bool singleMode = false;
    QString shown;
    QString shownToolTip;
    int64_t shownFolderCount = -1;
    QStringList foldersWindow;
};

TEST(StatusTexts, SummaryCountsMediaAndFoldersUnlessFiltersHideSome) {
    struct Case {
        std::vector<int64_t> folders;
        QString filtered;
        QString expected;
    };
    const Case cases[] = {
        {{}, {}, QStringLiteral("No folder open")},
        {{}, QStringLiteral("3 hidden"), QStringLiteral("No folder open")},
        {{1}, {}, QStringLiteral("1 item · 1 folder")},
        {{0}, {}, QStringLiteral("0 items · 1 folder")},
        {{4, 0, 3}, {}, QStringLiteral("7 items · 3 folders")},
        {{4, 3}, QStringLiteral("3 hidden"), QStringLiteral("3 hidden")},
    };
    for (const Case& c : cases) {
        RecordingStatusHost host;
        host.folders = c.folders;
        StatusTexts texts(host);
        texts.setFilteredText(c.filtered);
        texts.refreshStatusBar();
        EXPECT_EQ(host.shown, c.expected) << c.expected.toStdString();
        EXPECT_EQ(host.shownFolderCount, static_cast<int64_t>(c.folders.size()));
    }
}

TEST(StatusTexts, MapWritesItsOwnTextAndAnEmptyTextBringsTheSummaryBack) {
    RecordingStatusHost host;
    host.folders = {2};
    StatusTexts texts(host);
    texts.setStatusTextString(QStringLiteral("1 of 2 selected"));
    EXPECT_EQ(host.shown, QStringLiteral("1 of 2 selected"));
    host.mapActive = true;
    texts.setMapStatusText(QStringLiteral("3 locations *"), QStringLiteral("only 3 of 9 locations are shown"));
    EXPECT_EQ(host.shownToolTip, QStringLiteral("only 3 of 9 locations are shown"));
    texts.setMapStatusText(QStringLiteral("3 locations"));
    EXPECT_TRUE(host.shownToolTip.isEmpty());
    texts.setStatusTextString(QStringLiteral("2 of 2 selected"));
    texts.updateStatusTextDuringDrag(QStringLiteral("between folders"));
    EXPECT_EQ(host.shown, QStringLiteral("3 locations"));
    texts.setMapStatusText({});
    EXPECT_EQ(host.shown, QStringLiteral("2 items · 1 folder"));
}

TEST(StatusTexts, MomentaryTextEndsInTheSelectionTextOrTheSummary) {
    for (const bool singleMode : {false, true}) {
        RecordingStatusHost host;
        host.folders = {2};
        host.singleMode = singleMode;
        StatusTexts texts(host);
        texts.showTempStatusObject({}, 10);
        EXPECT_TRUE(host.shown.isEmpty());
        texts.showTempStatusObject(QStringLiteral("for a moment"), 10);
        EXPECT_EQ(host.shown, QStringLiteral("for a moment"));
        EXPECT_EQ(texts.tempStatusObject(), QStringLiteral("for a moment"));
        const QString after = singleMode ? QStringLiteral("selection") : QStringLiteral("2 items · 1 folder");
        EXPECT_TRUE(testing_support::waitUntil([&] { return host.shown == after; })) << host.shown.toStdString();
        EXPECT_TRUE(texts.tempStatusObject().isEmpty());
    }
}

TEST(StatusTexts, FoldersWindowGetsOnlyTexts) {
    RecordingStatusHost host;
    StatusTexts texts(host);
    texts.showTempStatus({});
    texts.showTempStatus(QStringLiteral("pick two folders"));
    EXPECT_EQ(host.foldersWindow, QStringList{QStringLiteral("pick two folders")});
}

}   // namespace
