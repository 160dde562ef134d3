#include "shell/help/HelpTexts.h"
#include "shell/help/MyHelpController.h"

#include "platform/Localized.h"
#include "tests/shell/ShellTestDoubles.h"

#include <QtCore/QRegularExpression>

#include <QtWidgets/QFrame>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

using namespace shell_testing;

namespace {

QString keyItself(const QString& key) { return key; }

}   // namespace

TEST(HelpTexts, TextsByTag) {
    // The folder type's own text comes first; the modes follow the folder mode.
    EXPECT_EQ(HelpTexts::tag5ArgumentKeys(1, 0),
              (QStringList{"helptext_5_type_2", "helptext_5_mode_1", "helptext_5_type_3", "helptext_5_type_1",
                           "helptext_5_mode_2"}));
    EXPECT_EQ(HelpTexts::tag5ArgumentKeys(2, 1).mid(0, 2), (QStringList{"helptext_5_type_3", "helptext_5_mode_2"}));
    EXPECT_EQ(HelpTexts::tag5ArgumentKeys(7, 0).front(), QString());

    const auto lookUp = [](const QString& key) {
        return key == "helptext_5" ? QStringLiteral("%1/%2/%3/%4/%5") : key.section('_', -1);
    };
    EXPECT_EQ(HelpTexts::textForTag(5, {}, 0, 1, std::nullopt, lookUp), "1/2/3/2/1");
    EXPECT_EQ(HelpTexts::textForTag(0, "tooltip", 0, 0, std::nullopt, keyItself), "tooltip");
    EXPECT_EQ(HelpTexts::textForTag(-2, "tooltip", 0, 0, std::nullopt, keyItself), "tooltip");
    EXPECT_EQ(HelpTexts::textForTag(12, {}, 0, 0, std::nullopt, keyItself), "helptext_12");
    EXPECT_EQ(HelpTexts::textForTag(1000, {}, 0, 0, QString("alert"), keyItself), "alert");
    EXPECT_FALSE(HelpTexts::textForTag(1000, {}, 0, 0, std::nullopt, keyItself));

    // The import's composed help through the English table: every part filled, no key shown as such.
    const auto table = [](const QString& key) { return platform::localized(key); };
    for (const int64_t type : {0, 1, 2}) {
        for (const int64_t mode : {0, 1}) {
            const QString shown = HelpTexts::textForTag(5, {}, type, mode, std::nullopt, table).value_or(QString());
            EXPECT_FALSE(shown.contains(QLatin1String("helptext_")) || shown.contains(QRegularExpression("%\\d")))
                << shown.toStdString();
            EXPECT_TRUE(shown.startsWith(platform::localized(HelpTexts::tag5ArgumentKeys(type, mode).front())));
        }
    }
}

TEST(HelpTexts, PlacementByTag) {
    const QRectF s(500, 40, 20, 20);
    const QRectF c(0, 0, 800, 600);
    const QRectF w(100, 100, 800, 622);
    struct Case {
        int64_t tag;
        QRectF anchor;
        std::optional<double> width;
        HelpTexts::Edge edge;
    };
    const Case cases[] = {
        {2, QRectF(17, 40, 766, 20), 260, HelpTexts::Edge::MinX},
        {7, QRectF(-12, 40, 824, 20), 260, HelpTexts::Edge::MinX},
        {16, QRectF(-12, 40, 824, 20), 260, HelpTexts::Edge::MinX},
        {1, QRectF(-13, 40, 796, 20), std::nullopt, HelpTexts::Edge::MinX},
        {3, QRectF(17, 40, 766 - 235, 20), std::nullopt, HelpTexts::Edge::MinX},
        {13, s, 260, HelpTexts::Edge::MinX},
        {1000, s, 260, HelpTexts::Edge::MinX},
        {17, s, 520, HelpTexts::Edge::MinX},
        {18, QRectF(470, 40, 50, 20), std::nullopt, HelpTexts::Edge::MinX},
        {26, QRectF(337, 40, 446, 20), std::nullopt, HelpTexts::Edge::MaxX},
    };
    for (const Case& c2 : cases) {
        SCOPED_TRACE(c2.tag);
        const HelpTexts::Placement p = HelpTexts::placement(c2.tag, s, c, w, true);
        EXPECT_EQ(p.anchor, c2.anchor);
        EXPECT_EQ(p.textWidth, c2.width);
        EXPECT_EQ(p.edge, c2.edge);
    }
    EXPECT_EQ(HelpTexts::placement(3, s, c, w, false).anchor.width(), 766 - 260);
}

TEST(HelpTexts, EarliestDatesInWarnings) {
    const auto shortDate = [](double seconds) { return QString::number(seconds, 'f', 0); };
    const auto lookUp = [](const QString& key) {
        return key.endsWith("Warning") ? QStringLiteral("from %1 (%2)") : QStringLiteral("before %1");
    };
    EXPECT_EQ(HelpTexts::completedHelpStringForKey("filesytemDate<1970Warning", shortDate, lookUp), "from 0 (0)");
    EXPECT_EQ(HelpTexts::completedHelpStringForKey("mvhdDate<1904Warning", shortDate, lookUp),
              "from -2082844800 (-2082844800)");
    EXPECT_EQ(HelpTexts::completedHelpStringForKey("preSaveSummary_error_02_pre1904", shortDate, lookUp),
              "before -2082844800");
    EXPECT_EQ(HelpTexts::completedHelpStringForKey("somethingElse", shortDate, lookUp), "");
}

// The same button twice shows and hides its help; another button while one is shown ends with only its help.
TEST(MyHelpController, ShowsHidesAndServesTheNextButton) {
    ShellEnvironment environment;
    QWidget window;
    window.resize(800, 600);
    auto* first = new QPushButton(&window);
    auto* second = new QPushButton(&window);
    second->setToolTip("What this does");
    window.show();
    MyHelpController help(environment.defaults());
    int shows = 0;
    int closes = 0;
    MyHelpController::Requester requester{[&shows] { ++shows; }, [&closes] { ++closes; }, {}};

    help.showHelpPopover(first, 12, requester);
    EXPECT_TRUE(help.isShown());
    EXPECT_EQ(help.shownText(), "helptext_12");
    EXPECT_EQ(shows, 1);
    help.showHelpPopover(first, 12, requester);
    EXPECT_FALSE(help.isShown());
    EXPECT_EQ(closes, 1);

    help.showHelpPopover(first, 12);
    help.showHelpPopover(second, 0);
    EXPECT_TRUE(help.isShown());
    EXPECT_EQ(help.visibleHelp(), 0);
    EXPECT_EQ(help.shownText(), "What this does");
    // Tag 1000 without an alert text keeps the text shown before.
    help.closeHelpPopover();
    help.showHelpPopover(first, 1000);
    EXPECT_EQ(help.shownText(), "What this does");
}
