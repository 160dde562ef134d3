#include "codecs/PropertyList.h"

#include "platform/Date.h"

#include <QtCore/QVariantList>
#include <QtCore/QVariantMap>

#include <gtest/gtest.h>

namespace {

using platform::Bytes;

Bytes plist(const char* body) {
    return Bytes("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">") + body + "</plist>";
}

TEST(PropertyListTest, EveryKindSurvivesARoundTrip) {
    const QVariantMap root{
        {QStringLiteral("folderCount"), QVariant::fromValue<qint64>(3)},
        {QStringLiteral("activeFolderName"), QStringLiteral("Reise <2021> & \"mehr\"")},
        {QStringLiteral("isUndeletedState"), true},
        {QStringLiteral("off"), false},
        {QStringLiteral("ratio"), 0.75},
        {QStringLiteral("fromDate"), QVariant::fromValue(platform::Date::fromSecondsSince1970(1451703845.0))},
        {QStringLiteral("image"), Bytes("\x00\x01\xff", 3)},
        {QStringLiteral("lists"),
         QVariantList{QVariantList{QVariant::fromValue<qint64>(27)}, QStringLiteral("0"), QVariantMap{}}},
    };
    const auto xml = PropertyList::xmlData(root);
    ASSERT_TRUE(xml) << xml.error().toStdString();
    EXPECT_TRUE(xml->contains("<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\""));
    EXPECT_TRUE(xml->contains("<date>2016-01-02T03:04:05Z</date>"));
    EXPECT_TRUE(xml->contains("<integer>3</integer>"));
    const auto back = PropertyList::fromXmlData(*xml);
    ASSERT_TRUE(back) << back.error().toStdString();
    EXPECT_EQ(back->toMap(), root);
}

TEST(PropertyListTest, ValuesWithoutAPlaceAreNamed) {
    const auto xml = PropertyList::xmlData(QVariantMap{{QStringLiteral("a"), QVariantList{QVariant()}}});
    ASSERT_FALSE(xml);
    EXPECT_TRUE(xml.error().contains(QStringLiteral("/a[0]"))) << xml.error().toStdString();
}

// Anything outside the grammar refuses the whole list, with a reason.
TEST(PropertyListTest, DamagedListsAreRefused) {
    const struct {
        const char* name;
        Bytes data;
    } cases[] = {
        {"empty", Bytes()},
        {"not xml", Bytes("vexlaThumbs")},
        {"other root", Bytes("<?xml version=\"1.0\"?><dict/>")},
        {"no value", plist("")},
        {"unknown element", plist("<dict><key>a</key><script>x</script></dict>")},
        {"key without value", plist("<dict><key>a</key></dict>")},
        {"value without key", plist("<dict><string>a</string></dict>")},
        {"bad integer", plist("<integer>12a</integer>")},
        {"bad date", plist("<date>yesterday</date>")},
        {"bad data", plist("<data>!!!</data>")},
        {"text between", plist("<array>text<true/></array>")},
        {"second root", plist("<true/><false/>")},
        {"element in string", plist("<string>a<b/></string>")},
        {"truncated", plist("<dict><key>a</key><string>b</string>").left(60)},
        {"entities", Bytes("<?xml version=\"1.0\"?><!DOCTYPE plist [<!ENTITY a \"aaaaaaaa\">]>"
                           "<plist version=\"1.0\"><string>&a;</string></plist>")},
        {"too deep", plist(QByteArray("<array>").repeated(40).append(QByteArray("</array>").repeated(40)).constData())},
        {"too large", Bytes(PropertyList::kMaxBytes + 1, ' ')},
    };
    for (const auto& c : cases) {
        const auto result = PropertyList::fromXmlData(c.data);
        EXPECT_FALSE(result) << c.name;
        if (!result) {
            EXPECT_FALSE(result.error().isEmpty()) << c.name;
        }
    }
}

}   // namespace
