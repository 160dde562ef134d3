#include "platform/RegisteredDefaults.h"

#include "platform/ArchivedPropertyTree.h"
#include "platform/UserDefaults.h"

#include <QtCore/QVariantList>
#include <QtCore/QVariantMap>

#include <gtest/gtest.h>

#include <set>
#include <string_view>

namespace RegisteredDefaults = platform::RegisteredDefaults;
using platform::ArchivedPropertyTree;
using platform::UserDefaults;

namespace {

QVariantList archivedList(const UserDefaults& defaults, const char* key) {
    const auto tree = ArchivedPropertyTree::valueFromArchive(defaults.value(QLatin1String(key)).toByteArray());
    return tree ? tree->toList() : QVariantList();
}

}   // namespace

TEST(RegisteredDefaults, TableHoldsEveryKeyOnceWithItsStateMember) {
    std::set<std::string_view> keys;
    int extendedSettings = 0;
    for (const RegisteredDefaults::Entry& entry : RegisteredDefaults::entries()) {
        EXPECT_TRUE(keys.insert(entry.key).second) << entry.key;
        extendedSettings += (entry.savedWith & RegisteredDefaults::kExtendedSettings) != 0 ? 1 : 0;
    }
    EXPECT_EQ(keys.size(), 209u);   // with the map's two tile templates and its search service
    EXPECT_EQ(extendedSettings, 85);   // the tray saves these with each state
    EXPECT_EQ(RegisteredDefaults::entry("mapFilter_UIVisible")->savedWith,
              RegisteredDefaults::kAdditionalData | RegisteredDefaults::kWindowData);
    EXPECT_EQ(RegisteredDefaults::entry("noSuchSetting"), nullptr);
}

TEST(RegisteredDefaults, RegisteredValuesReadThroughTheTypedAccessors) {
    UserDefaults defaults;
    RegisteredDefaults::registerAll(defaults);
    struct Case {
        const char* key;
        QMetaType::Type stored;
        qint64 asInteger;
        double asDouble;
    };
    const Case cases[] = {
        {"prefVersion", QMetaType::QString, 0, 0.0},
        {"timelineHeight_STD", QMetaType::QString, 128, 128.0},
        {"isMDTADateEnabled", QMetaType::QString, 1, 1.0},
        {"isMVHDTimezoneCorrectionEnabled", QMetaType::QString, 0, 0.0},
        {"dateComparisonThresold", QMetaType::QString, 3, 3.0},
        {"dateChangeNoEXIFButTIFFMetaModDate", QMetaType::QString, 2, 2.0},
        {"mainWindowDividerPos9_FUS", QMetaType::Double, 286, 286.0},
        {"vqsThumbSizeTargetValueFSP", QMetaType::Double, 126, 126.0},
        {"fixFinderDateOnImport", QMetaType::Bool, 0, 0.0},
        {"tioFilterValues", QMetaType::QString, 0, 0.0},
        {"folderColors_7", QMetaType::QByteArray, 0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const QString key = QLatin1String(c.key);
        EXPECT_EQ(defaults.value(key).typeId(), c.stored);
        if (c.stored != QMetaType::QByteArray) {
            EXPECT_EQ(defaults.integerForKey(key), c.asInteger);
            EXPECT_DOUBLE_EQ(defaults.doubleForKey(key), c.asDouble);
        }
    }
    EXPECT_EQ(defaults.stringForKey(QStringLiteral("stateTraySubfolderPath")), QStringLiteral("/"));
    EXPECT_EQ(defaults.registeredDefaults().size(), 209);
    for (const RegisteredDefaults::Entry& entry : RegisteredDefaults::entries()) {
        EXPECT_TRUE(RegisteredDefaults::registeredValue(entry.key).isValid()) << entry.key;
    }
}

TEST(RegisteredDefaults, ArchivedValuesReadBackAsTheirTrees) {
    UserDefaults defaults;
    RegisteredDefaults::registerAll(defaults);

    const QVariantList colours = archivedList(defaults, "folderColors_7");
    ASSERT_EQ(colours.size(), 8);
    const QVariantMap first = colours.front().toMap();
    EXPECT_DOUBLE_EQ(first.value(QStringLiteral("red")).toDouble(), 0.83);
    EXPECT_DOUBLE_EQ(first.value(QStringLiteral("blue")).toDouble(), 0.232);
    EXPECT_DOUBLE_EQ(colours.back().toMap().value(QStringLiteral("green")).toDouble(), 0.51);

    const QVariantList cameras = archivedList(defaults, "specValues_7");
    ASSERT_EQ(cameras.size(), 3);
    EXPECT_EQ(cameras.front().toMap().value(QStringLiteral("cam")).toString(), QStringLiteral("Apple iPhone 4S"));
    EXPECT_EQ(cameras.front().toMap().value(QStringLiteral("tag")).toString(), QStringLiteral("2"));

    const QVariantList templates = archivedList(defaults, "renameTemplates_7");
    ASSERT_EQ(templates.size(), 5);
    const QVariantMap options = templates.at(1).toMap().value(QStringLiteral("options")).toMap();
    EXPECT_EQ(options.value(QStringLiteral("7.tif")).toLongLong(), 4);
    const QVariantList parts = templates.back().toMap().value(QStringLiteral("stringParts")).toList();
    ASSERT_EQ(parts.size(), 7);
    EXPECT_EQ(parts.at(1).toMap().value(QStringLiteral("textId")).toString(), QStringLiteral("_"));
    EXPECT_EQ(parts.at(6).toMap().value(QStringLiteral("kind")).toString(), QStringLiteral("graphic"));

    const QVariantList filters = archivedList(defaults, "filterTemplates");
    ASSERT_EQ(filters.size(), 4);
    const QVariantMap predicate = filters.at(3).toMap().value(QStringLiteral("predicate")).toMap();
    EXPECT_EQ(predicate.value(QStringLiteral("compound")).toString(), QStringLiteral("AND"));
    EXPECT_EQ(predicate.value(QStringLiteral("subpredicates")).toList(),
              QVariantList{QStringLiteral("filter_mediaType ==[cd] 1")});

    EXPECT_TRUE(archivedList(defaults, "advancedBookmarks_7").isEmpty());
    EXPECT_TRUE(ArchivedPropertyTree::valueFromArchive(defaults.value(QStringLiteral("specValues2")).toByteArray()));
    EXPECT_FALSE(ArchivedPropertyTree::valueFromArchive(QByteArray("not an archive")));
}
