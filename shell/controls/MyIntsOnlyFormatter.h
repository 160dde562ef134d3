#pragma once

#include <QtGui/QValidator>

// Whole numbers without a sign (the days fields of date shifts). Shows the absolute value; while the user
// types it accepts the empty text and digits that spell their own value, leading zeros included ("07"), and
// refuses a sign, letters, spaces and values beyond 32 bits.
class MyIntsOnlyFormatter : public QValidator {
    Q_OBJECT
public:
    using QValidator::QValidator;

    // The empty text stays empty; any other value shows as its absolute integer value.
    [[nodiscard]] static QString stringForObjectValue(const QVariant& value);
    // The empty text stays the empty text; anything else is the absolute value of its integer value.
    [[nodiscard]] static QVariant objectValueForString(const QString& text);
    [[nodiscard]] static bool isPartialStringValid(const QString& text);
    // Drops leading zeros while at least two characters remain: "007" gives "7", "00" gives "0".
    [[nodiscard]] static QString removeLeadingZeores(const QString& text);

    State validate(QString& input, int& pos) const override;
};
