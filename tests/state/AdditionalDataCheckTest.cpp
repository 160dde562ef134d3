#include "state/AdditionalDataCheck.h"
#include "state/StoredFilter.h"

#include "platform/IndexSet.h"

#include <gtest/gtest.h>

namespace {

using platform::IndexSet;

QVariant n(qint64 value) { return QVariant::fromValue<qint64>(value); }

QVariant range(uint64_t start, uint64_t length) {
    IndexSet set;
    set.insertRange(start, length);
    return QVariant::fromValue(set);
}

// Every index names something that exists; a value of another kind is left out, as if absent.
TEST(AdditionalDataCheckTest, IndexesAndKindsAreChecked) {
    const QVariant none;
    const struct {
        const char* key;
        QVariant value;
        bool kept;
    } cases[] = {
        {"picSelectionCurrentIndex", n(9), true},
        {"picSelectionCurrentIndex", n(-1), true},
        {"picSelectionCurrentIndex", n(10), false},
        {"picSelectionCurrentIndex", n(-2), false},
        {"picSelectionCurrentIndex", QStringLiteral("3"), false},
        {"selectedFolderIndex", n(2), true},
        {"selectedFolderIndex", n(3), false},
        {"selectedFolderIndex", n(-1), true},   // no folder selected
        {"selectedFolderIndex", n(-2), false},
        {"selectedThumbsIndexSet", range(0, 10), true},
        {"selectedThumbsIndexSet", range(5, 6), false},
        {"markedPhotosToSave", QVariantList{none, n(3), none, none, none}, true},
        {"markedPhotosToSave", QVariantList{none, n(-3), none, none, none}, false},
        {"markedPhotosToSave", QVariantList{none, n(3)}, false},
        {"randomIndexes", QVariantList{n(1), n(0), n(2), n(3), n(4), n(5), n(6), n(7), n(8), n(9)}, true},
        {"randomIndexes", QVariantList{n(1), n(1), n(2), n(3), n(4), n(5), n(6), n(7), n(8), n(9)}, false},
        {"randomIndexes", QVariantList{n(1), n(0)}, false},
        {"locationPrevListIndexes", QVariantList{n(0), n(2)}, true},
        {"locationPrevListIndexes", QVariantList{n(0), n(5)}, false},
        {"tlvScrollPosition", 400.0, true},
        {"tlvScrollPosition", -1.0, false},
        {"tlvScrollPosition", std::numeric_limits<double>::infinity(), false},
        {"isSearchOpen", true, true},
        {"isSearchOpen", n(1), false},
        {"searchString", none, true},
        {"subTLs", QVariantList{QVariantMap{{QStringLiteral("picSelectionCurrentIndex"), n(4)}}}, true},
        {"noSuchKey", n(1), false},
    };
    for (const auto& c : cases) {
        const QVariantMap data{{QLatin1StringView(c.key), c.value}};
        const AdditionalDataCheck::Checked checked = AdditionalDataCheck::checked(data, 10, 3);
        EXPECT_EQ(checked.data.contains(QLatin1StringView(c.key)), c.kept)
            << c.key << " " << c.value.toString().toStdString();
        EXPECT_EQ(checked.dropped.isEmpty(), c.kept) << c.key;
    }
    // A bad entry of the second timeline goes, the rest of it stays.
    const QVariantMap sub{{QStringLiteral("picSelectionCurrentIndex"), n(40)}, {QStringLiteral("subTLIsShelf"), true}};
    const auto checked = AdditionalDataCheck::checked({{QStringLiteral("subTLs"), QVariantList{sub}}}, 10, 3);
    EXPECT_EQ(checked.data.value(QStringLiteral("subTLs")).toList().value(0).toMap(),
              (QVariantMap{{QStringLiteral("subTLIsShelf"), true}}));
}

TEST(AdditionalDataCheckTest, StoredFiltersKeepKnownKeysAndOperatorsOnly) {
    auto filter = [](QVariantList parts) {
        return QVariant(
            QVariantMap{{QStringLiteral("compound"), QStringLiteral("AND")}, {QStringLiteral("subpredicates"), parts}});
    };
    const auto good = StoredFilter::checked(
        filter({QStringLiteral("spName CONTAINS[cd] \"IMG\""), QStringLiteral("filter_miscState_1 ==[cd] 1"),
                QStringLiteral("filter_dateTimeModified >= CAST(471398400, \"NSDate\")")}));
    ASSERT_TRUE(good);
    EXPECT_EQ(good->toMap().value(QStringLiteral("subpredicates")).toList().value(2).toString(),
              QStringLiteral("filter_dateTimeModified >= CAST(471398400.000000, \"NSDate\")"));
    const char* refused[] = {
        "FUNCTION(spPath, 'deleteFile') == 1",
        "spPath == \"/etc/passwd\"",
        "filter_rating == 1 OR TRUEPREDICATE",
        "filter_miscState_9 == 1",
        "spName CONTAINS 3",
        "spName == $VARIABLE",
        "filter_rating == 1; ",
    };
    for (const char* text : refused) {
        EXPECT_FALSE(StoredFilter::checked(filter({QString::fromLatin1(text)}))) << text;
    }
    EXPECT_FALSE(StoredFilter::checked(QVariantMap{{QStringLiteral("compound"), QStringLiteral("XOR")},
                                                   {QStringLiteral("subpredicates"), QVariantList{}}}));
    // The additional data drops a filter it cannot rebuild.
    EXPECT_TRUE(AdditionalDataCheck::checked(
                    {{QStringLiteral("filterPredicate"), filter({QStringLiteral("spPath == \"x\"")})}}, 1, 1)
                    .data.isEmpty());
}

// Two zones with the same winter offset but other summer rules are told apart by their identifiers.
TEST(AdditionalDataCheckTest, ZoneChangeIsSeenByIdentifier) {
    const QVariantMap berlin{{QStringLiteral("secondsFromGMTForDate"), n(3600)},
                             {AdditionalDataCheck::kSystemTimeZoneIdKey, QStringLiteral("Europe/Berlin")}};
    EXPECT_TRUE(AdditionalDataCheck::systemZoneDiffers(berlin, QStringLiteral("Africa/Lagos"), 3600));
    EXPECT_FALSE(AdditionalDataCheck::systemZoneDiffers(berlin, QStringLiteral("Europe/Berlin"), 3600));
    // Older states have the offset only.
    const QVariantMap old{{QStringLiteral("secondsFromGMTForDate"), n(3600)}};
    EXPECT_FALSE(AdditionalDataCheck::systemZoneDiffers(old, QStringLiteral("Africa/Lagos"), 3600));
    EXPECT_TRUE(AdditionalDataCheck::systemZoneDiffers(old, QStringLiteral("Europe/London"), 0));
}

}   // namespace
