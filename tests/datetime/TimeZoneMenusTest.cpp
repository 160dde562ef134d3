#include "datetime/TimeZoneCitySearch.h"
#include "datetime/TimeZoneMenus.h"

#include <gtest/gtest.h>

using namespace tzmenus;

TEST(TimeZoneMenus, LocalizedNamesAndTheZoneMenuInEnglishAndGerman) {
    const ZoneResources& resources = ZoneResources::builtIn();
    ASSERT_GT(resources.all.size(), 300) << "the city tables are built into the library";
    const QStringList ids = knownZoneIdentifiers();
    ASSERT_TRUE(ids.contains(QStringLiteral("Europe/Berlin")));
    ASSERT_TRUE(ids.contains(QStringLiteral("GMT")));

    const auto english = localizeTimeZoneNames(ids, true, resources.placesEn, QStringLiteral("Etc/Unknown"));
    const auto german = localizeTimeZoneNames(ids, false, resources.placesDe);
    EXPECT_EQ(english.value(QStringLiteral("Europe/Berlin")), QStringLiteral("Europe / Berlin"));
    EXPECT_EQ(german.value(QStringLiteral("Europe/Vienna")), QStringLiteral("Europa / Wien"));
    EXPECT_EQ(english.value(QStringLiteral("Etc/Unknown")), QStringLiteral("Etc / Unknown"));   // the system zone joins
    EXPECT_EQ(german.value(QStringLiteral("GMT")), QStringLiteral("GMT"));
    // Three parts: region and subregion translated, the place from the list or the identifier without underscores.
    const auto argentina = localizeTimeZoneNames({QStringLiteral("America/Argentina/Rio_Gallegos")}, false, {});
    EXPECT_EQ(argentina.value(QStringLiteral("America/Argentina/Rio_Gallegos")),
              QStringLiteral("Amerika / Argentinien / Rio Gallegos"));

    QMap<QString, QString> generic;
    for (const QString& id : {QStringLiteral("Europe/Berlin"), QStringLiteral("America/Argentina/Rio_Gallegos")}) {
        generic.insert(id, genericZoneName(id, false));
    }
    EXPECT_EQ(generic.value(QStringLiteral("Europe/Berlin")), QStringLiteral("Mitteleuropäische Zeit"));
    QMap<QString, QString> paths = german;
    paths.insert(argentina);
    paths.insert(QStringLiteral("Test/Berlin"), QStringLiteral("Europa / Berlin"));   // same title: left out
    generic.insert(QStringLiteral("Test/Berlin"), generic.value(QStringLiteral("Europe/Berlin")));
    const MenuNode menu = zoneMenuTree(paths, generic);
    const MenuNode* europe = menu.child(QStringLiteral("Europa"));
    ASSERT_NE(europe, nullptr);
    EXPECT_TRUE(europe->isSubmenu());
    const MenuNode* berlin = europe->child(QStringLiteral("Berlin"));
    ASSERT_NE(berlin, nullptr);
    EXPECT_EQ(berlin->identifier, QStringLiteral("Europe/Berlin"));
    EXPECT_EQ(berlin->detail, QStringLiteral("  Mitteleuropäische Zeit"));
    EXPECT_EQ(std::count_if(europe->children.begin(), europe->children.end(),
                            [](const MenuNode& n) { return n.title == QStringLiteral("Berlin"); }),
              1);
    const MenuNode* amerika = menu.child(QStringLiteral("Amerika"));
    ASSERT_NE(amerika, nullptr);
    ASSERT_NE(amerika->child(QStringLiteral("Argentinien")), nullptr);
    EXPECT_NE(amerika->child(QStringLiteral("Argentinien"))->child(QStringLiteral("Rio Gallegos")), nullptr);
    const MenuNode* gmt = menu.child(QStringLiteral("GMT"));
    ASSERT_NE(gmt, nullptr);
    EXPECT_EQ(gmt->identifier, QStringLiteral("GMT"));
}

TEST(TimeZoneMenus, SizeModesAndColumnWidths) {
    EXPECT_EQ(storedSizeMode(40), 29);
    EXPECT_EQ(storedSizeMode(-3), 0);
    // The size commands stay within what a stored mode can be.
    EXPECT_EQ(increasedSizeMode(27), 29);
    EXPECT_EQ(increasedSizeMode(10), 15);
    EXPECT_EQ(increasedSizeMode(29), std::nullopt);
    EXPECT_EQ(decreasedSizeMode(3), 0);
    EXPECT_EQ(decreasedSizeMode(0), std::nullopt);

    EXPECT_EQ(columnWidths(1000, true, 0), (std::array<int, 5>{28, 120, 273, 273, 274}));
    EXPECT_EQ(columnWidths(1000, false, 0), (std::array<int, 5>{28, 120, 268, 268, 269}));
    EXPECT_EQ(columnWidths(300, true, 10), (std::array<int, 5>{10, 70, 62, 62, 64}));
    EXPECT_EQ(rowHeight(5, true), 39);
    EXPECT_EQ(detailThumbSize(5), 95);
}

// The sheet opens at the size kept for the screen mode; full screen falls back on the standard window's size.
TEST(TimeZoneMenus, TheSheetSizeOfEachScreenMode) {
    const QSize minimum(600, 400);
    const QSize fallback(1000, 640);
    struct Case {
        const char* fullScreenStored;
        const char* standardStored;
        bool fullScreen;
        QSize size;
    };
    const Case cases[] = {
        {"", "", false, fallback},
        {"", "", true, fallback},
        {"{900, 700}", "", false, fallback},
        {"{900, 700}", "{1100, 800}", false, QSize(1100, 800)},
        {"{900, 700}", "{1100, 800}", true, QSize(900, 700)},
        {"", "{1100, 800}", true, QSize(1100, 800)},
        {"", "{500, 900}", false, QSize(600, 900)},   // raised to the minimum, each dimension apart
        {"", "{1200.5, 300}", false, QSize(1200, 400)},
        {"", "unreadable", false, minimum},   // a zero size, which the minimum raises
    };
    for (const Case& c : cases) {
        EXPECT_EQ(standardSheetSize(QString::fromLatin1(c.fullScreenStored), QString::fromLatin1(c.standardStored),
                                    c.fullScreen, minimum, fallback),
                  c.size)
            << c.fullScreenStored << " / " << c.standardStored << " / " << c.fullScreen;
    }
    EXPECT_EQ(standardSheetSize({}, sheetSizeString(QSize(1234, 567)), false, minimum, fallback), QSize(1234, 567));
    EXPECT_EQ(sizeModeKey(true), QStringLiteral("tzcUISizeMode_FS"));
    EXPECT_EQ(sheetSizeKey(true), QStringLiteral("tzcSheetSizeFS"));
}

TEST(TimeZoneCitySearch, MatchesCaseFirstThenDiacriticsInNumberOrder) {
    const ZoneResources& resources = ZoneResources::builtIn();
    const QStringList ids = knownZoneIdentifiers();
    const auto paths = localizeTimeZoneNames(ids, true, resources.placesEn);
    TimeZoneCitySearch search;
    search.setCities(TimeZoneCitySearch::buildCityTable(resources, ids, paths, true));

    // b, e, r: every city with a name beginning so, in number order; the first completes the field.
    search.textDidChange(QStringLiteral("b"));
    search.textDidChange(QStringLiteral("be"));
    const auto typed = search.textDidChange(QStringLiteral("ber"));
    ASSERT_TRUE(search.results());
    QStringList names;
    int64_t last = -1;
    for (int i = 0; i < search.rowCount(); ++i) {
        names.append(search.row(i).name);
        EXPECT_TRUE(search.row(i).name.startsWith(QStringLiteral("ber"), Qt::CaseInsensitive));
        const int64_t id = search.cities()[(*search.results())[i]].uniqueId;
        EXPECT_GT(id, last);
        last = id;
    }
    EXPECT_TRUE(names.contains(QStringLiteral("Berlin")) && names.contains(QStringLiteral("Bermuda")));
    EXPECT_EQ(typed.selectionStart, 3);
    EXPECT_EQ(typed.text, QStringLiteral("ber") + search.row(0).text().mid(3));
    // Backspace over the selected completion also takes the r.
    const auto deleted = search.textDidChange(QStringLiteral("ber"));
    EXPECT_EQ(search.lastSearchString(), QStringLiteral("be"));
    EXPECT_EQ(deleted.selectionStart, 2);

    // The picking form: cities of exactly that name whose zone begins with the typed part.
    search.textDidChange(QStringLiteral("Berlin (Europe / B"));
    ASSERT_EQ(search.rowCount(), 1);
    EXPECT_EQ(search.row(0).text(), QStringLiteral("Berlin (Europe / Berlin)"));
    EXPECT_EQ(search.zoneFromResultString(search.row(0).text()), QStringLiteral("Europe/Berlin"));
    EXPECT_EQ(search.zoneFromResultString(QStringLiteral("Nowhere (Mars / Base)")), std::nullopt);

    // Empty and unmatched texts give the single hint rows.
    search.updateDataSourceFor(QString());
    EXPECT_EQ(search.row(0).placeholderKey, QStringLiteral("tzc_ui_textSearchDefault"));
    search.updateDataSourceFor(QStringLiteral("xqzw"));
    EXPECT_EQ(search.rowCount(), 1);
    EXPECT_EQ(search.row(0).placeholderKey, QStringLiteral("tzc_ui_textSearchNoResult"));

    // A small table: diacritic-only matches after the others; Kolkata taken as Calcutta; names in language order.
    ZoneResources small;
    small.all.insert(QStringLiteral("1_uber"), {QStringLiteral("Europe/Berlin"), QStringLiteral("Überlingen (")});
    small.all.insert(QStringLiteral("2_uba"), {QStringLiteral("America/Sao_Paulo"), QStringLiteral("Uberaba (")});
    small.all.insert(QStringLiteral("3_kol"), {QStringLiteral("Asia/Kolkata"), QStringLiteral("Kolkata (")});
    small.all.insert(QStringLiteral("4_mars"), {QStringLiteral("Mars/Base"), QStringLiteral("Base (")});
    small.namesDe.insert(QStringLiteral("kol"), QStringLiteral("Kalkutta (|Kolkata ("));
    const QStringList known{QStringLiteral("Europe/Berlin"), QStringLiteral("America/Sao_Paulo"),
                            QStringLiteral("Asia/Calcutta")};
    const auto cities = TimeZoneCitySearch::buildCityTable(small, known, {}, false);
    ASSERT_EQ(cities.size(), 3u);
    EXPECT_EQ(cities[2].identifier, QStringLiteral("Asia/Calcutta"));
    EXPECT_EQ(cities[2].names, (QStringList{QStringLiteral("Kalkutta ("), QStringLiteral("Kolkata (")}));
    TimeZoneCitySearch tiny;
    tiny.setCities(cities);
    tiny.textDidChange(QStringLiteral("ub"));
    ASSERT_EQ(tiny.rowCount(), 2);
    EXPECT_EQ(tiny.row(0).name, QStringLiteral("Uberaba"));
    EXPECT_EQ(tiny.row(1).name, QStringLiteral("Überlingen"));
}

// The disabled size slider: the line is darker up to the value over the control's width less 8 points; the knob
// sits inside the style's knob rectangle, half a point further right on a double-density screen.
TEST(TimeZoneMenus, DisabledSliderLook) {
    const QRectF bar(0, 10, 100, 4);
    const QRectF knob(45, 2, 20, 20);
    const tzmenus::DisabledSliderLook half = tzmenus::disabledSliderLook(bar, knob, 100, 15, 0, 29, 2.0);
    EXPECT_DOUBLE_EQ(half.filledBar.x(), 1.0);
    EXPECT_DOUBLE_EQ(half.filledBar.y(), 11.0);
    EXPECT_NEAR(half.filledBar.width(), 15.0 / 29.0 * 92.0, 1e-9);
    EXPECT_DOUBLE_EQ(half.filledBar.width() + half.restBar.width(), 98.0);
    EXPECT_EQ(half.knob, QRectF(50, 7, 10, 10));
    EXPECT_EQ(tzmenus::disabledSliderLook(bar, knob, 100, 15, 0, 29, 1.0).knob, QRectF(49.5, 7, 10, 10));
    // A slider without range shows nothing filled.
    EXPECT_DOUBLE_EQ(tzmenus::disabledSliderLook(bar, knob, 100, 5, 5, 5, 1.0).filledBar.width(), 0.0);
}
