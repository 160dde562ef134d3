#include "shell/controls/ValueTransformer.h"

#include <QtCore/QHash>
#include <QtGui/QColor>
#include <QtGui/QGuiApplication>
#include <QtGui/QPalette>

#include <functional>
#include <map>

namespace {

// The bound value read as the platform's 32-bit integer and Boolean values: none is 0 and false.
int32_t intValue(const QVariant& value) { return value.isValid() ? static_cast<int32_t>(value.toLongLong()) : 0; }

QColor labelColor() { return QGuiApplication::palette().color(QPalette::Active, QPalette::WindowText); }

std::map<QString, std::unique_ptr<ValueTransformer>>& registry() {
    static std::map<QString, std::unique_ptr<ValueTransformer>> transformers;
    return transformers;
}

}   // namespace

const ValueTransformer* ValueTransformer::named(const QString& name) {
    auto& transformers = registry();
    if (auto it = transformers.find(name); it != transformers.end()) {
        return it->second.get();
    }
    auto made = makeOfClass(name);
    if (!made) {
        return nullptr;
    }
    const ValueTransformer* result = made.get();
    transformers.emplace(name, std::move(made));
    return result;
}

void ValueTransformer::setNamed(const QString& name, std::unique_ptr<ValueTransformer> transformer) {
    registry().insert_or_assign(name, std::move(transformer));
}

std::unique_ptr<ValueTransformer> ValueTransformer::makeOfClass(const QString& className) {
    using Factory = std::function<std::unique_ptr<ValueTransformer>()>;
    static const QHash<QString, Factory> factories = {
        {QStringLiteral("BoolToNSColorTransformer"), [] { return std::make_unique<BoolToNSColorTransformer>(); }},
        {QStringLiteral("BoolToWhiteColorTransformer"), [] { return std::make_unique<BoolToWhiteColorTransformer>(); }},
        {QStringLiteral("SaveNegateBooleanTransformer"),
         [] { return std::make_unique<SaveNegateBooleanTransformer>(); }},
        {QStringLiteral("NilToEmptyStringTransformer"), [] { return std::make_unique<NilToEmptyStringTransformer>(); }},
        {QStringLiteral("MyStringLengthToBooleanTransformer"),
         [] { return std::make_unique<MyStringLengthToBooleanTransformer>(); }},
        {QStringLiteral("CharsCountTransformerEN"), [] { return std::make_unique<CharsCountTransformerEN>(); }},
        {QStringLiteral("CharsCountTransformerDE"), [] { return std::make_unique<CharsCountTransformerDE>(); }},
        {QStringLiteral("OrdinalNumbersTransformerEN"), [] { return std::make_unique<OrdinalNumbersTransformerEN>(); }},
        {QStringLiteral("OrdinalNumbersTransformerDE"), [] { return std::make_unique<OrdinalNumbersTransformerDE>(); }},
    };
    const auto it = factories.constFind(className);
    return it == factories.constEnd() ? nullptr : (*it)();
}

QVariant BoolToNSColorTransformer::transformedValue(const QVariant& value) const {
    // Only a value of exactly 1 counts as YES here.
    const bool yes = value.isValid() && value.toLongLong() == 1;
    return yes ? labelColor() : QGuiApplication::palette().color(QPalette::Disabled, QPalette::WindowText);
}

QVariant BoolToWhiteColorTransformer::transformedValue(const QVariant& value) const {
    return value.toBool() ? labelColor() : QColor(Qt::transparent);
}

QVariant SaveNegateBooleanTransformer::transformedValue(const QVariant& value) const {
    return QVariant::fromValue<qint64>(intValue(value) != 0 ? 0 : 1);
}

QVariant NilToEmptyStringTransformer::transformedValue(const QVariant& value) const {
    return value.isValid() && !value.isNull() ? value : QVariant(QString());
}

QVariant MyStringLengthToBooleanTransformer::transformedValue(const QVariant& value) const {
    if (value.typeId() != QMetaType::QString) {
        return QVariant(false);
    }
    return QVariant::fromValue<qint64>(value.toString().isEmpty() ? 0 : 1);
}

QVariant CharsCountTransformerEN::transformedValue(const QVariant& value) const {
    const int32_t n = intValue(value);
    return n < 2 ? QStringLiteral("1 char") : QStringLiteral("%1 chars").arg(n);
}

QVariant CharsCountTransformerDE::transformedValue(const QVariant& value) const {
    const int32_t n = intValue(value);
    return QStringLiteral("%1 Zeichen").arg(n < 2 ? 1 : n);
}

QVariant OrdinalNumbersTransformerEN::transformedValue(const QVariant& value) const {
    const int32_t n = intValue(value);
    if (n <= 0) {
        return QStringLiteral("Each");
    }
    // 11, 12 and 13 (and 111, 112 ...) take "th" although they end in 1, 2 and 3.
    const char* suffix = "th";
    if (n % 100 < 11 || n % 100 > 13) {
        switch (n % 10) {
        case 1:
            suffix = "st";
            break;
        case 2:
            suffix = "nd";
            break;
        case 3:
            suffix = "rd";
            break;
        default:
            break;
        }
    }
    return QStringLiteral("%1%2").arg(n).arg(QLatin1String(suffix));
}

QVariant OrdinalNumbersTransformerDE::transformedValue(const QVariant& value) const {
    const int32_t n = intValue(value);
    return n <= 0 ? QStringLiteral("Jedes") : QStringLiteral("%1.").arg(n);
}
