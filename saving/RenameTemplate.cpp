#include "saving/RenameTemplate.h"

#include "platform/ArchivedPropertyTree.h"
#include "platform/RegisteredDefaults.h"
#include "platform/UserDefaults.h"

#include <QtCore/QCollator>
#include <QtCore/QRegularExpression>

namespace {

const QString kStringParts = QStringLiteral("stringParts");
const QString kOptions = QStringLiteral("options");
const QString kKind = QStringLiteral("kind");
const QString kTextId = QStringLiteral("textId");
const QString kText = QStringLiteral("text");
const QString kGraphic = QStringLiteral("graphic");
const QString kYearId = QStringLiteral("1.tif");
const QString kMonthId = QStringLiteral("2.tif");
const QString kCounterId = QStringLiteral("7.tif");
const QString kTemplatesKey = QStringLiteral("renameTemplates_7");
const QString kSelectedIndexKey = QStringLiteral("templateSelectedIndex");

// Options of a template made from scratch.
constexpr int kNewYearOption = 1;
constexpr int kNewMonthOption = 1;
constexpr int kNewCounterOption = 4;

}   // namespace

RenameTemplate::RenameTemplate(std::vector<Part> parts, int yearOption, int monthOption, int counterOption)
    : m_parts(std::move(parts)), m_yearOption(yearOption), m_monthOption(monthOption), m_counterOption(counterOption) {}

std::optional<RenameTemplate> RenameTemplate::fromVariant(const QVariant& value) {
    if (value.typeId() != QMetaType::QVariantMap) {
        return std::nullopt;
    }
    const QVariantMap map = value.toMap();
    RenameTemplate result;
    for (const QVariant& entry : map.value(kStringParts).toList()) {
        const QVariantMap part = entry.toMap();
        result.m_parts.push_back(Part{part.value(kKind).toString() == kText, part.value(kTextId).toString()});
    }
    const QVariantMap options = map.value(kOptions).toMap();
    result.m_yearOption = options.value(kYearId).toInt();
    result.m_monthOption = options.value(kMonthId).toInt();
    result.m_counterOption = options.value(kCounterId).toInt();
    return result;
}

QVariantMap RenameTemplate::toVariant() const {
    QVariantList parts;
    for (const Part& part : m_parts) {
        parts.append(QVariantMap{{kKind, part.isText ? kText : kGraphic}, {kTextId, part.textId}});
    }
    const QVariantMap options{
        {kYearId, qint64{m_yearOption}}, {kMonthId, qint64{m_monthOption}}, {kCounterId, qint64{m_counterOption}}};
    return QVariantMap{{kStringParts, parts}, {kOptions, options}};
}

int RenameTemplate::option(const QString& identifier) const {
    if (identifier == kYearId) {
        return m_yearOption;
    }
    if (identifier == kMonthId) {
        return m_monthOption;
    }
    return identifier == kCounterId ? m_counterOption : 0;
}

QString RenameTemplate::tokenIdentifier(int token) { return QStringLiteral("%1.tif").arg(token); }

int RenameTemplate::tokenNumber(const QString& identifier) {
    // The integer value of the text before the extension: leading blanks, an optional sign, then digits.
    const qsizetype dot = identifier.lastIndexOf(u'.');
    const QString stem = (dot > 0 ? identifier.left(dot) : identifier).trimmed();
    static const QRegularExpression leadingInteger(QStringLiteral("^[+-]?\\d+"));
    const QRegularExpressionMatch match = leadingInteger.match(stem);
    return match.hasMatch() ? match.captured().toInt() : 0;
}

QString RenameTemplate::tokenLabelKey(int token, int addOnPlace) {
    if (token == kAddOn && addOnPlace > 0) {
        return addOnPlace == 1 ? QStringLiteral("renameStringPartGraphic_9b")
                               : QStringLiteral("renameStringPartGraphic_9c");
    }
    return QStringLiteral("renameStringPartGraphic_%1").arg(token);
}

QVariantList RenameTemplate::defaultTemplates() {
    return platform::RegisteredDefaults::archivedTree("renameTemplates_7").toList();
}

QVariantList RenameTemplate::storedTemplates(const platform::UserDefaults& defaults) {
    const std::optional<QVariant> tree =
        platform::ArchivedPropertyTree::valueFromArchive(defaults.value(kTemplatesKey).toByteArray());
    return tree && tree->typeId() == QMetaType::QVariantList ? tree->toList() : QVariantList();
}

void RenameTemplate::storeTemplates(platform::UserDefaults& defaults, const QVariantList& templates) {
    if (const auto data = platform::ArchivedPropertyTree::archivedData(templates)) {
        defaults.setValue(kTemplatesKey, QVariant(*data));
    }
}

std::optional<RenameTemplate> RenameTemplate::selectedTemplate(const platform::UserDefaults& defaults) {
    const QVariantList templates = storedTemplates(defaults);
    const qint64 index = defaults.integerForKey(kSelectedIndexKey);
    if (index < 0 || index >= templates.size()) {
        return std::nullopt;
    }
    return fromVariant(templates.at(index));
}

QByteArray RenameTemplate::currentRenameTemplateData(const platform::UserDefaults& defaults) {
    const std::optional<RenameTemplate> selected = selectedTemplate(defaults);
    if (!selected) {
        return {};
    }
    const auto data = platform::ArchivedPropertyTree::archivedData(selected->toVariant());
    return data ? *data : QByteArray();
}

std::optional<RenameTemplate> RenameTemplate::fromSpelling(const QString& spelling) {
    bool isNumber = false;
    const int number = spelling.toInt(&isNumber);
    if (isNumber) {
        const QVariantList defaults = defaultTemplates();
        return number >= 1 && number <= defaults.size() ? fromVariant(defaults.at(number - 1)) : std::nullopt;
    }
    RenameTemplate result({}, kNewYearOption, kNewMonthOption, kNewCounterOption);
    static const QRegularExpression token(QStringLiteral("\\{(\\d+)(?::(\\d+))?\\}"));
    qsizetype at = 0;
    const auto addText = [&result](const QString& text) {
        if (!text.isEmpty()) {
            result.m_parts.push_back(Part{true, text});
        }
    };
    for (QRegularExpressionMatchIterator it = token.globalMatch(spelling); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        addText(spelling.mid(at, match.capturedStart() - at));
        const int number = match.captured(1).toInt();
        if (number < 1 || number > kTokenKinds) {
            return std::nullopt;
        }
        result.m_parts.push_back(Part{false, tokenIdentifier(number)});
        if (match.lastCapturedIndex() >= 2 && !match.captured(2).isEmpty()) {
            const int option = match.captured(2).toInt();
            if (number == kYear) {
                result.m_yearOption = option;
            } else if (number == kMonth) {
                result.m_monthOption = option;
            } else if (number == kCounter) {
                result.m_counterOption = option;
            } else {
                return std::nullopt;
            }
        }
        at = match.capturedEnd();
    }
    addText(spelling.mid(at));
    return result.m_parts.empty() ? std::nullopt : std::optional(result);
}

bool RenameTemplate::compareTemplatesByName(const QVariantMap& a, const QVariantMap& b) {
    QCollator collator;
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator.compare(a.value(QStringLiteral("name")).toString(), b.value(QStringLiteral("name")).toString()) < 0;
}
