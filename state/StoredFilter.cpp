#include "state/StoredFilter.h"

#include <QtCore/QRegularExpression>
#include <QtCore/QStringList>
#include <QtCore/QVariantMap>

#include <cmath>

namespace {

bool isKnownKey(const QString& key) {
    static const QStringList kKeys = {
        QStringLiteral("spName"),           QStringLiteral("spSingleRealFolder.sfFolder"),
        QStringLiteral("pivMakeModel"),     QStringLiteral("filter_pivMakeModel"),
        QStringLiteral("filter_pivMakeModelLens"), QStringLiteral("filter_dateTimeModified"),
        QStringLiteral("filter_rating"),    QStringLiteral("filter_mediaType"),
        QStringLiteral("filter_dataSource"),
    };
    if (kKeys.contains(key)) {
        return true;
    }
    static const QRegularExpression kMiscState(QStringLiteral("^filter_miscState_[0-7]$"));
    return kMiscState.match(key).hasMatch();
}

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

} // namespace

std::optional<QVariant> StoredFilter::checked(const QVariant& stored) { return checkedTree(stored, 1); }

std::optional<QString> StoredFilter::checkedComparison(const QString& text) {
    // KEY OP VALUE, with at most one pair of parentheses around the whole.
    static const QRegularExpression kComparison(QStringLiteral(
        R"(^\s*\(?\s*([A-Za-z_][A-Za-z0-9_.]*)\s+(==|!=|<=|>=|<|>|CONTAINS|BEGINSWITH|ENDSWITH|MATCHES)(\[c?d?\])?\s+)"
        R"((-?[0-9]+(?:\.[0-9]+)?|"(?:[^"\\]|\\.)*"|CAST\(\s*(-?[0-9]+(?:\.[0-9]+)?)\s*,\s*"NSDate"\s*\))\s*\)?\s*$)"));
    const QRegularExpressionMatch match = kComparison.match(text);
    if (!match.hasMatch() || !isKnownKey(match.captured(1))) {
        return std::nullopt;
    }
    const QString key = match.captured(1);
    const QString op = match.captured(2);
    const QString options = match.captured(3);
    QString value = match.captured(4);
    const bool textOperator = op.at(0).isLetter();
    const bool isText = value.startsWith(QLatin1Char('"'));
    if (textOperator && !isText) {
        return std::nullopt;
    }
    if (!match.captured(5).isEmpty()) {
        const double seconds = match.captured(5).toDouble();
        if (!std::isfinite(seconds) || key != QLatin1StringView("filter_dateTimeModified")) {
            return std::nullopt;
        }
        value = QStringLiteral("CAST(%1, \"NSDate\")").arg(QString::number(seconds, 'f', 6));
    } else if (!isText) {
        bool ok = false;
        const double number = value.toDouble(&ok);
        if (!ok || !std::isfinite(number)) {
            return std::nullopt;
        }
    }
    return QStringLiteral("%1 %2%3 %4").arg(key, op, options, value);
}
