#include "shell/controls/MyDigitsOnlyFormatter.h"
#include "shell/controls/MyIntsOnlyFormatter.h"
#include "shell/controls/ValueTransformer.h"

#include <QtGui/QColor>

#include <gtest/gtest.h>

namespace {

QVariant transform(const char* name, const QVariant& value) {
    const ValueTransformer* transformer = ValueTransformer::named(QLatin1String(name));
    EXPECT_NE(transformer, nullptr) << name;
    return transformer ? transformer->transformedValue(value) : QVariant();
}

}   // namespace

TEST(ValueTransformer, TransformsBoundValues) {
    struct Case {
        const char* transformer;
        QVariant in;
        QVariant out;
    };
    const Case cases[] = {
        {"SaveNegateBooleanTransformer", QVariant(), qint64(1)},
        {"SaveNegateBooleanTransformer", 5, qint64(0)},
        {"SaveNegateBooleanTransformer", 0, qint64(1)},
        {"NilToEmptyStringTransformer", QVariant(), QString("")},
        {"NilToEmptyStringTransformer", QString("x"), QString("x")},
        {"MyStringLengthToBooleanTransformer", QString("abc"), qint64(1)},
        {"MyStringLengthToBooleanTransformer", QString(""), qint64(0)},
        // A number is no text, even 1.
        {"MyStringLengthToBooleanTransformer", 1, false},
        {"CharsCountTransformerEN", 0, QString("1 char")},
        {"CharsCountTransformerEN", -3, QString("1 char")},
        {"CharsCountTransformerEN", 7, QString("7 chars")},
        {"CharsCountTransformerDE", 0, QString("1 Zeichen")},
        {"CharsCountTransformerDE", 12, QString("12 Zeichen")},
        {"OrdinalNumbersTransformerDE", 0, QString("Jedes")},
        {"OrdinalNumbersTransformerDE", 12, QString("12.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.transformer) + " of " + c.in.toString().toStdString());
        const QVariant out = transform(c.transformer, c.in);
        EXPECT_EQ(out.typeId(), c.out.typeId());
        EXPECT_EQ(out, c.out);
    }
    const ValueTransformer* negate = ValueTransformer::named("SaveNegateBooleanTransformer");
    EXPECT_TRUE(negate->allowsReverseTransformation());
    EXPECT_EQ(negate->reverseTransformedValue(qint64(1)), QVariant(qint64(0)));
    EXPECT_EQ(ValueTransformer::named("NoSuchTransformer"), nullptr);
    EXPECT_EQ(transform("BoolToWhiteColorTransformer", false).value<QColor>(), QColor(Qt::transparent));
}

// English ordinals are right for every number, not only up to 9: 11th to 13th take "th" although they end in
// 1 to 3, and the hundreds follow the same rule.
TEST(ValueTransformer, EnglishOrdinalsForEveryNumber) {
    const std::pair<int, const char*> cases[] = {
        {-1, "Each"},   {0, "Each"},    {1, "1st"},     {2, "2nd"},     {3, "3rd"},       {4, "4th"},   {9, "9th"},
        {10, "10th"},   {11, "11th"},   {12, "12th"},   {13, "13th"},   {21, "21st"},     {22, "22nd"}, {23, "23rd"},
        {101, "101st"}, {102, "102nd"}, {111, "111th"}, {112, "112th"}, {1013, "1013th"},
    };
    for (const auto& [n, text] : cases) {
        EXPECT_EQ(transform("OrdinalNumbersTransformerEN", n).toString(), QLatin1String(text)) << n;
    }
}

TEST(MyIntsOnlyFormatter, AcceptsDigitsWithLeadingZerosAndNoSign) {
    const std::pair<const char*, bool> typing[] = {
        {"", true},    {"0", true},   {"07", true},  {"123", true}, {"-", false},
        {"-4", false}, {"+4", false}, {" 4", false}, {"4a", false}, {"9999999999", false},
    };
    for (const auto& [text, accepted] : typing) {
        EXPECT_EQ(MyIntsOnlyFormatter::isPartialStringValid(QLatin1String(text)), accepted) << text;
    }
    EXPECT_EQ(MyIntsOnlyFormatter::stringForObjectValue(-4), "4");
    EXPECT_EQ(MyIntsOnlyFormatter::stringForObjectValue(QString()), "");
    EXPECT_EQ(MyIntsOnlyFormatter::objectValueForString("-12"), QVariant(qint64(12)));
    EXPECT_EQ(MyIntsOnlyFormatter::removeLeadingZeores("007"), "7");
    EXPECT_EQ(MyIntsOnlyFormatter::removeLeadingZeores("00"), "0");
    EXPECT_EQ(MyIntsOnlyFormatter::removeLeadingZeores("0"), "0");
}

// Count and step fields refuse a minus sign: "-3" spells its own value but is no count.
TEST(MyDigitsOnlyFormatter, RefusesSignsLeadingZerosAndValuesAboveTheMaximum) {
    const MyDigitsOnlyFormatter formatter(99);
    const std::pair<const char*, bool> typing[] = {
        {"", true},     {"0", true},   {"7", true},  {"99", true},  {"100", false},
        {"099", false}, {"-3", false}, {"-", false}, {"+3", false}, {"3x", false},
    };
    for (const auto& [text, accepted] : typing) {
        EXPECT_EQ(formatter.isPartialStringValid(QLatin1String(text)), accepted) << text;
    }
    EXPECT_EQ(MyDigitsOnlyFormatter().maxValue(), 9);
    QString input = "-3";
    int pos = 0;
    EXPECT_EQ(formatter.validate(input, pos), QValidator::Invalid);
}
