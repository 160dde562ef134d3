#pragma once

#include <QtGui/QValidator>

#include <cstdint>

// Whole numbers from 0 up to a maximum (the rename counter start, the date step of the preferences). While the
// user types it accepts the empty text and digits that spell their own value up to the maximum; a leading zero
// and any sign are refused: these fields hold counts and steps, which are never negative.
class MyDigitsOnlyFormatter : public QValidator {
    Q_OBJECT
public:
    static constexpr int32_t kDefaultMaxValue = 9;

    explicit MyDigitsOnlyFormatter(QObject* parent = nullptr) : MyDigitsOnlyFormatter(kDefaultMaxValue, parent) {}
    MyDigitsOnlyFormatter(int32_t maxValue, QObject* parent = nullptr) : QValidator(parent), m_maxValue(maxValue) {}

    [[nodiscard]] int32_t maxValue() const { return m_maxValue; }

    // The empty text stays empty; any other value shows as its integer value.
    [[nodiscard]] static QString stringForObjectValue(const QVariant& value);
    [[nodiscard]] static QVariant objectValueForString(const QString& text);
    [[nodiscard]] bool isPartialStringValid(const QString& text) const;

    State validate(QString& input, int& pos) const override;

private:
    int32_t m_maxValue;
};
