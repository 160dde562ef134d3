#include "state/WindowDataSettings.h"

#include "platform/RegisteredDefaults.h"
#include "platform/UserDefaults.h"

#include <gtest/gtest.h>

namespace {

QVariant decimal(double value) { return value; }
QVariant i(qint64 value) { return QVariant::fromValue<qint64>(value); }

class WindowDataSettingsTest : public testing::Test {
protected:
    void SetUp() override { platform::RegisteredDefaults::registerAll(m_defaults); }
    platform::UserDefaults m_defaults;
};

TEST_F(WindowDataSettingsTest, CaptureKeepsTheSettingsWithValuesAndTheSheetSizes) {
    m_defaults.setValue(QStringLiteral("timelineHeight_STD"), 150.0);
    m_defaults.setValue(QStringLiteral("tzcSheetSizeStd"), QStringLiteral("{600, 400}"));
    const QVariantMap data = WindowDataSettings::capture(m_defaults);
    EXPECT_EQ(data.value(QStringLiteral("uiDataStateFileVersion")).toLongLong(), 5);
    EXPECT_EQ(data.value(QStringLiteral("timelineHeight_STD")).toDouble(), 150.0);
    EXPECT_EQ(data.value(QStringLiteral("extendedSettings")).toMap().value(QStringLiteral("50")).toString(),
              QStringLiteral("{600, 400}"));
    EXPECT_EQ(WindowDataSettings::settingKeys().size(), 46);
    for (auto it = data.cbegin(); it != data.cend(); ++it) {
        EXPECT_TRUE(it.key() == QLatin1StringView("uiDataStateFileVersion") ||
                    it.key() == QLatin1StringView("extendedSettings") ||
                    WindowDataSettings::settingKeys().contains(it.key()))
            << it.key().toStdString();
    }
}

TEST_F(WindowDataSettingsTest, NumberedSettingsTravelWithThePackageAndOnlySheetSizesComeBack) {
    m_defaults.setValue(QStringLiteral("stateTrayUISizeMode"), i(250));   // kept as stored, not clamped
    const QVariantMap extended =
        WindowDataSettings::capture(m_defaults, 2).value(QStringLiteral("extendedSettings")).toMap();
    EXPECT_EQ(extended.value(QStringLiteral("36")).toLongLong(), 250);
    EXPECT_TRUE(extended.contains(QStringLiteral("16")));   // registered: "loupeSize"
    EXPECT_FALSE(extended.contains(QStringLiteral("29")));   // never set, not registered
    EXPECT_EQ(extended.value(QStringLiteral("118")).toLongLong(), 2);
    EXPECT_EQ(WindowDataSettings::capture(m_defaults)
                  .value(QStringLiteral("extendedSettings"))
                  .toMap()
                  .value(QStringLiteral("118"))
                  .toLongLong(),
              0);
    // The chosen rename template travels as its archive, and only when one is chosen.
    EXPECT_FALSE(extended.contains(QStringLiteral("117")));
    const QByteArray archive("bplist-or-ours");
    EXPECT_EQ(WindowDataSettings::capture(m_defaults, 0, archive)
                  .value(QStringLiteral("extendedSettings"))
                  .toMap()
                  .value(QStringLiteral("117"))
                  .toByteArray(),
              archive);

    m_defaults.setValue(QStringLiteral("stateTrayUISizeMode"), i(120));
    WindowDataSettings::apply({{QStringLiteral("uiDataStateFileVersion"), i(5)},
                               {QStringLiteral("extendedSettings"),
                                QVariantMap{{QStringLiteral("36"), i(180)}, {QStringLiteral("52"), i(2)}}}},
                              m_defaults);
    EXPECT_EQ(m_defaults.integerForKey(QStringLiteral("stateTrayUISizeMode")), 120);
    EXPECT_EQ(m_defaults.integerForKey(QStringLiteral("tzcUISizeMode")), 2);
}

TEST_F(WindowDataSettingsTest, OlderPackagesAreConverted) {
    // Version 3: heights 10 lower, at least 82; the divider positions derived from the saved frame.
    WindowDataSettings::apply(
        {{QStringLiteral("uiDataStateFileVersion"), i(3)},
         {QStringLiteral("timelineHeight_STD"), decimal(150)},
         {QStringLiteral("timelineHeight_FUS"), decimal(85)},
         {QStringLiteral("mainWindowStringWithSavedFrame"), QStringLiteral("0 0 1200 800 0 0 1440 877")},
         {QStringLiteral("mainWindowDividerPos_STD"), decimal(300)},
         {QStringLiteral("mainWindowDividerPos_FUS"), decimal(350)},
         {QStringLiteral("vqsSelectionPreviewsWidth"), decimal(200)},
         {QStringLiteral("vqsSelectionPreviewsHeight"), decimal(0)}},
        m_defaults);
    EXPECT_EQ(m_defaults.doubleForKey(QStringLiteral("timelineHeight_STD")), 140.0);
    EXPECT_EQ(m_defaults.doubleForKey(QStringLiteral("timelineHeight_FUS")), 82.0);
    EXPECT_EQ(m_defaults.doubleForKey(QStringLiteral("mainWindowDividerPos9_STD")), 500.0);
    EXPECT_EQ(m_defaults.doubleForKey(QStringLiteral("mainWindowDividerPos9_FUS")), 550.0);
    EXPECT_EQ(m_defaults.doubleForKey(QStringLiteral("vqsSelectionPreviewsWidth")), 500.0);
    EXPECT_EQ(m_defaults.doubleForKey(QStringLiteral("vqsSelectionPreviewsHeight")), 400.0);
    // From version 2 on the marker sizes are copied: absent in the package, the settings go back to their defaults.
    EXPECT_FALSE(m_defaults.hasStoredValue(QStringLiteral("jumpMarkerSize")));

    // Version 0: both marker sizes 2, the grid thumbnail sizes untouched; a width of 0 leaves the setting.
    m_defaults.setValue(QStringLiteral("vqsThumbSizeTargetValueSelection"), 99.0);
    WindowDataSettings::apply({{QStringLiteral("vqsSelectionPreviewsWidth"), decimal(0)},
                               {QStringLiteral("vqsThumbSizeTargetValueSelection"), decimal(50)}},
                              m_defaults);
    EXPECT_EQ(m_defaults.doubleForKey(QStringLiteral("vqsSelectionPreviewsWidth")), 500.0);
    EXPECT_EQ(m_defaults.doubleForKey(QStringLiteral("vqsThumbSizeTargetValueSelection")), 99.0);
    EXPECT_EQ(m_defaults.integerForKey(QStringLiteral("chapterThumbSize")), 2);
}

TEST_F(WindowDataSettingsTest, ValuesAreCheckedBeforeTheyAreStored) {
    m_defaults.setValue(QStringLiteral("searchFilterBarWidth"), 240.0);
    m_defaults.setValue(QStringLiteral("timelineHeight_STD"), 150.0);
    WindowDataSettings::apply({{QStringLiteral("uiDataStateFileVersion"), i(5)},
                               {QStringLiteral("timelineHeight_STD"), decimal(5000)},
                               {QStringLiteral("timelineHeight_FUS"), QVariantList{}},
                               {QStringLiteral("searchFilterBarWidth"), decimal(-20)},
                               {QStringLiteral("vqsThumbSizeTargetValueSelection"), decimal(0)},
                               {QStringLiteral("vqsColumnCountSelection"), i(123456)}},
                              m_defaults);
    EXPECT_EQ(m_defaults.doubleForKey(QStringLiteral("timelineHeight_STD")), 222.0);
    EXPECT_EQ(m_defaults.doubleForKey(QStringLiteral("searchFilterBarWidth")), 240.0);
    EXPECT_EQ(m_defaults.doubleForKey(QStringLiteral("vqsThumbSizeTargetValueSelection")), 0.0);
    EXPECT_EQ(m_defaults.integerForKey(QStringLiteral("vqsColumnCountSelection")), 123456);
}

TEST_F(WindowDataSettingsTest, IgnoredWindowDataTakesOnlyTheMapFilter) {
    m_defaults.setValue(QStringLiteral("stateTrayIgnoreWindowData"), true);
    m_defaults.setValue(QStringLiteral("timelineHeight_STD"), 150.0);
    m_defaults.setValue(QStringLiteral("mapFilter_type"), i(1));
    const QVariantMap data{{QStringLiteral("uiDataStateFileVersion"), i(5)},
                           {QStringLiteral("timelineHeight_STD"), decimal(100)},
                           {QStringLiteral("locationFoldersFilter"), i(3)},
                           {QStringLiteral("mapFilter_enabled"), false},
                           {QStringLiteral("mapFilter_type"), i(2)}};
    WindowDataSettings::apply(data, m_defaults);
    EXPECT_EQ(m_defaults.doubleForKey(QStringLiteral("timelineHeight_STD")), 150.0);
    EXPECT_EQ(m_defaults.integerForKey(QStringLiteral("locationFoldersFilter")), 3);
    EXPECT_FALSE(m_defaults.boolForKey(QStringLiteral("mapFilter_enabled")));
    EXPECT_EQ(m_defaults.integerForKey(QStringLiteral("mapFilter_type")), 1);
    // With the filter on in the package, its settings come along.
    QVariantMap on = data;
    on.insert(QStringLiteral("mapFilter_enabled"), true);
    WindowDataSettings::apply(on, m_defaults);
    EXPECT_EQ(m_defaults.integerForKey(QStringLiteral("mapFilter_type")), 2);
    EXPECT_EQ(m_defaults.doubleForKey(QStringLiteral("timelineHeight_STD")), 150.0);
}

}   // namespace
