#include "state/StoredFilter.h"

#include "filters/Predicate.h"

#include <QtCore/QStringList>
#include <QtCore/QVariantMap>

namespace {

std::optional<QVariant> checkedTree(const QVariant& stored, int depth) {
    if (depth > StoredFilter::kMaxDepth || stored.typeId() != QMetaType::QVariantMap) {
        return std::nullopt;
    }
    const QVariantMap map = stored.toMap();
    if (map.size() != 2) {
        return std::nullopt;
    }
    const QVariant compound = map.value(QStringLiteral("compound"));
    const QVariant subpredicates = map.value(QStringLiteral("subpredicates"));
    if (compound.typeId() != QMetaType::QString || subpredicates.typeId() != QMetaType::QVariantList) {
        return std::nullopt;
    }
    const QString kind = compound.toString();
    if (kind != QLatin1StringView("AND") && kind != QLatin1StringView("OR") && kind != QLatin1StringView("NOT")) {
        return std::nullopt;
    }
    const QVariantList list = subpredicates.toList();
    if (list.size() > StoredFilter::kMaxSubpredicates || (kind == QLatin1StringView("NOT") && list.size() != 1)) {
        return std::nullopt;
    }
    QVariantList rebuilt;
    for (const QVariant& element : list) {
        if (element.typeId() == QMetaType::QString) {
            const std::optional<QString> comparison = StoredFilter::checkedComparison(element.toString());
            if (!comparison) {
                return std::nullopt;
            }
            rebuilt.append(*comparison);
        } else {
            const std::optional<QVariant> nested = checkedTree(element, depth + 1);
            if (!nested) {
                return std::nullopt;
            }
            rebuilt.append(*nested);
        }
    }
    return QVariant(QVariantMap{{QStringLiteral("compound"), kind}, {QStringLiteral("subpredicates"), rebuilt}});
}

}   // namespace

std::optional<QVariant> StoredFilter::checked(const QVariant& stored) { return checkedTree(stored, 1); }

std::optional<QString> StoredFilter::checkedComparison(const QString& text) {
    // The filters' own reader: keys from their list only, operators and values of the right kinds.
    const std::optional<Predicate> comparison = Predicate::parse(text);
    if (!comparison || comparison->type() != Predicate::Type::Comparison) {
        return std::nullopt;
    }
    return comparison->format();
}
