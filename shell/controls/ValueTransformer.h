#pragma once

#include <QtCore/QString>
#include <QtCore/QVariant>

#include <memory>

// Small stateless converters that the interface's bindings use: a model value in, a colour, a negated
// flag, a text or a number out. Each kind is a class under its given name; bindings find them by that name.
class ValueTransformer {
public:
    virtual ~ValueTransformer() = default;
    [[nodiscard]] virtual QVariant transformedValue(const QVariant& value) const = 0;
    [[nodiscard]] virtual bool allowsReverseTransformation() const = 0;
    // The reverse direction; only for transformers that allow it.
    [[nodiscard]] virtual QVariant reverseTransformedValue(const QVariant& value) const = 0;

    // The transformer registered under the name, or a new instance of the class of that name on first use;
    // null for an unknown name. Main thread only.
    static const ValueTransformer* named(const QString& name);
    // Registers an instance under a name (start-up registers three by their class names).
    static void setNamed(const QString& name, std::unique_ptr<ValueTransformer> transformer);
    // An instance of the class of that name; null for an unknown class.
    static std::unique_ptr<ValueTransformer> makeOfClass(const QString& className);
};

// A transformer that only goes forward: bindings through it never write back, and the reverse answers its input.
class OneWayTransformer : public ValueTransformer {
public:
    [[nodiscard]] bool allowsReverseTransformation() const final { return false; }
    [[nodiscard]] QVariant reverseTransformedValue(const QVariant& value) const final { return value; }
};

// A transformer that is its own reverse.
class SelfInverseTransformer : public ValueTransformer {
public:
    [[nodiscard]] bool allowsReverseTransformation() const final { return true; }
    [[nodiscard]] QVariant reverseTransformedValue(const QVariant& value) const final {
        return transformedValue(value);
    }
};

// YES: the label colour; anything else: the disabled text colour.
class BoolToNSColorTransformer final : public OneWayTransformer {
public:
    [[nodiscard]] QVariant transformedValue(const QVariant& value) const override;
};

// YES: the label colour; anything else: transparent.
class BoolToWhiteColorTransformer final : public OneWayTransformer {
public:
    [[nodiscard]] QVariant transformedValue(const QVariant& value) const override;
};

// An integer other than 0 gives 0; 0 or none gives 1. Its own reverse.
class SaveNegateBooleanTransformer final : public SelfInverseTransformer {
public:
    [[nodiscard]] QVariant transformedValue(const QVariant& value) const override;
};

// None gives the empty text; anything else passes unchanged. Its own reverse.
class NilToEmptyStringTransformer final : public SelfInverseTransformer {
public:
    [[nodiscard]] QVariant transformedValue(const QVariant& value) const override;
};

// A text gives 1 when it is not empty, else 0; anything that is not a text gives false.
class MyStringLengthToBooleanTransformer final : public OneWayTransformer {
public:
    [[nodiscard]] QVariant transformedValue(const QVariant& value) const override;
};

// "1 char" below 2, else "n chars".
class CharsCountTransformerEN final : public OneWayTransformer {
public:
    [[nodiscard]] QVariant transformedValue(const QVariant& value) const override;
};

// "n Zeichen", values below 2 printed as 1.
class CharsCountTransformerDE final : public OneWayTransformer {
public:
    [[nodiscard]] QVariant transformedValue(const QVariant& value) const override;
};

// "Each" for 0 or less, else the English ordinal: 1st, 2nd, 3rd, 4th, 11th, 12th, 13th, 21st, 102nd.
class OrdinalNumbersTransformerEN final : public OneWayTransformer {
public:
    [[nodiscard]] QVariant transformedValue(const QVariant& value) const override;
};

// "Jedes" for 0 or less, else "n.".
class OrdinalNumbersTransformerDE final : public OneWayTransformer {
public:
    [[nodiscard]] QVariant transformedValue(const QVariant& value) const override;
};
