#include "tools/InspectJson.h"

#include <QtCore/QJsonDocument>
#include <QtCore/QSet>
#include <QtCore/QSize>
#include <QtCore/QStringList>

#include <gtest/gtest.h>

#include <limits>

namespace {

struct JsonCase {
    const char* name;
    QVariant value;
    QByteArray expected;
};

std::vector<JsonCase> jsonCases() {
    return {
        {"ShortBytesAsLowercaseHex", QByteArray("\x00\xAB\x7F", 3), R"("00ab7f")"},
        {"SixtyFourBytesStillHex", QByteArray(64, '\xFF'), '"' + QByteArray(128, 'f') + '"'},
        {"LongerBytesAsLength", QByteArray(65, 'x'), R"({"length":65})"},
        {"NullBytes", QByteArray(), R"("")"},
        {"Flags", QVariantList{true, false}, "[true,false]"},
        {"Offsets",
         QVariantList{QVariant::fromValue<quint32>(0xFFFFFFFF), QVariant::fromValue<qint64>(-15),
                      QVariant::fromValue<quint64>(std::numeric_limits<quint64>::max())},
         "[4294967295,-15,18446744073709551615]"},
        {"Doubles", QVariantList{1.5, std::numeric_limits<double>::quiet_NaN()}, "[1.5,null]"},
        {"TextEscaped", QStringLiteral("Mon \"Mar\" 10\\\n\t\x01 \u00e9"), R"("Mon \"Mar\" 10\\\n\t\u0001 é")"},
        // Texts longer than the eight characters compared at once, with what needs escaping at or after the eighth.
        {"LongPlainText", QStringLiteral("0123456789abcdef~\x7f XYZ"), "\"0123456789abcdef~\x7f XYZ\""},
        {"EscapedAfterTheFirstEight", QStringLiteral("abcdefgh\"ijklmnopq\\rstuvwx\n"),
         R"("abcdefgh\"ijklmnopq\\rstuvwx\n")"},
        {"WideAfterTheFirstEight", QStringLiteral("abcdefgh\u9999ijklmnop\u00e9\u0080"),
         "\"abcdefgh香ijklmnopé\u0080\""},
        {"Size", QSize(6000, 4000), R"({"height":4000,"width":6000})"},
        {"NestedMapKeysSorted",
         QVariantMap{{"b", QVariantMap{{"z", 1}, {"a", QByteArray("\x01", 1)}}}, {"A", QString()}},
         R"({"A":"","b":{"a":"01","z":1}})"},
        {"HashKeysSorted", QVariantHash{{"zeta", 1}, {"alpha", 2}, {"mid", 3}}, R"({"alpha":2,"mid":3,"zeta":1})"},
        {"ListKeepsOrder", QStringList{"cr3", "jpg"}, R"(["cr3","jpg"])"},
        {"SetSorted", QVariant::fromValue(QSet<QString>{"jpg", "cr3", "dng"}), R"(["cr3","dng","jpg"])"},
        {"Invalid", QVariant(), "null"},
        {"DateAsUtcText", QVariant::fromValue(platform::Date::fromSecondsSince1970(1557674130.0)),
         R"("2019-05-12T15:15:30Z")"},
        {"DateWithFraction", QVariant::fromValue(platform::Date::fromSecondsSince1970(-0.25)),
         R"("1969-12-31T23:59:59.75Z")"},
        {"EmptyStampMarker", QVariant::fromValue(platform::Date::distantPast()), R"("0000-12-30T00:00:00Z")"},
        {"WrittenTextAsItStands", QVariantMap{{"item", QVariant::fromValue(InspectJson::Written{R"({"a":[1,"x"]})"})}},
         R"({"item":{"a":[1,"x"]}})"},
    };
}

TEST(InspectJson, WritesEveryValueForm) {
    for (const JsonCase& c : jsonCases()) {
        SCOPED_TRACE(c.name);
        const QByteArray json = InspectJson::fromVariant(c.value);
        EXPECT_EQ(json, c.expected);
        // Every answer is valid JSON on its own (wrapped, since scalars are not documents).
        QJsonParseError error{};
        QJsonDocument::fromJson("[" + json + "]", &error);
        EXPECT_EQ(error.error, QJsonParseError::NoError) << json.toStdString();
    }
}

TEST(InspectJson, WritesAReaderResultOnOneLine) {
    const QVariantMap still{
        {"ExifDateTimeOriginal", QVariantMap{{"dateData", QByteArray("2021:07:04 10:30:00\0", 20)},
                                             {"dateOffset", QVariant::fromValue<quint32>(188)}}},
        {"isHeaderIntel", true},
        {"tiffHeaderStartOffset", QVariant::fromValue<quint32>(12)},
    };
    const QByteArray json = InspectJson::fromMap({{"path", "a b.jpg"}, {"format", 1}, {"still", still}});
    EXPECT_FALSE(json.contains('\n'));
    EXPECT_EQ(json, R"({"format":1,"path":"a b.jpg","still":{"ExifDateTimeOriginal":{"dateData":")"
                    "323032313a30373a30342031303a33303a303000"
                    R"(","dateOffset":188},"isHeaderIntel":true,"tiffHeaderStartOffset":12}})");
}

// Lines far longer than the room the writer starts with: every piece lands where it belongs as the text grows,
// and an object written member by member goes on after what the array held and ends closed.
TEST(InspectJson, LongLinesAndObjectsWrittenMemberByMember) {
    QVariantList values;
    QByteArray expected = "[";
    for (int i = 0; i < 3000; ++i) {
        expected += i > 0 ? "," : "";
        if (i % 3 == 0) {
            values.append(QStringLiteral("name-%1 \u00e9\"").arg(i));
            expected += "\"name-" + QByteArray::number(i) + " \u00e9\\\"\"";
        } else if (i % 3 == 1) {
            const QByteArray bytes(i % 70, 'A');
            values.append(bytes);
            expected += bytes.size() > InspectJson::kMaxHexBytes
                            ? "{\"length\":" + QByteArray::number(bytes.size()) + "}"
                            : "\"" + bytes.toHex() + "\"";
        } else {
            values.append(i);
            expected += QByteArray::number(i);
        }
    }
    expected += "]";
    const QByteArray json = InspectJson::fromVariant(values);
    EXPECT_TRUE(json == expected) << "lengths " << json.size() << " and " << expected.size();

    QByteArray out = "prefix:";
    {
        InspectJson::ObjectWriter object(out);
        object.add(QStringLiteral("a"), 1);
        object.add(QStringLiteral("b"), QString(5000, u'x'));
        object.add(QStringLiteral("c"), QVariantMap{{"d", true}});
    }
    EXPECT_TRUE(out == "prefix:{\"a\":1,\"b\":\"" + QByteArray(5000, 'x') + "\",\"c\":{\"d\":true}}") << out.size();
    QByteArray empty;
    { InspectJson::ObjectWriter object(empty); }
    EXPECT_EQ(empty, "{}");
}

}   // namespace
