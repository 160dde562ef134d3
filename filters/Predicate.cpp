#include "filters/Predicate.h"

#include <QtCore/QLocale>
#include <QtCore/QVarLengthArray>
#include <QtCore/QVariantList>
#include <QtCore/QVariantMap>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace {

using Kind = PredicateKeyKind;

const std::vector<PredicateKeyInfo>& keyTable() {
    static const std::vector<PredicateKeyInfo> kKeys = {
        {PredicateKey::SpName, "spName", Kind::Text, true},
        {PredicateKey::SpDisplayName, "spDisplayName", Kind::Text, true},
        {PredicateKey::PivMakeModel, "pivMakeModel", Kind::Text, true},
        {PredicateKey::FilterPivMakeModel, "filter_pivMakeModel", Kind::Text, true},
        {PredicateKey::FilterPivMakeModelLens, "filter_pivMakeModelLens", Kind::Text, true},
        {PredicateKey::FolderName, "spSingleRealFolder.sfFolder", Kind::Text, true},
        {PredicateKey::FilterDateTimeModified, "filter_dateTimeModified", Kind::Date, true},
        {PredicateKey::FilterRating, "filter_rating", Kind::Number, true},
        {PredicateKey::FilterMediaType, "filter_mediaType", Kind::Number, true},
        {PredicateKey::FilterDataSource, "filter_dataSource", Kind::Number, true},
        {PredicateKey::FilterMiscState, "filter_miscState", Kind::Number, false},
        {PredicateKey::FilterMiscState0, "filter_miscState_0", Kind::Number, true},
        {PredicateKey::FilterMiscState1, "filter_miscState_1", Kind::Number, true},
        {PredicateKey::FilterMiscState2, "filter_miscState_2", Kind::Number, true},
        {PredicateKey::FilterMiscState3, "filter_miscState_3", Kind::Number, true},
        {PredicateKey::FilterMiscState4, "filter_miscState_4", Kind::Number, true},
        {PredicateKey::FilterMiscState5, "filter_miscState_5", Kind::Number, true},
        {PredicateKey::FilterMiscState6, "filter_miscState_6", Kind::Number, true},
        {PredicateKey::FilterMiscState7, "filter_miscState_7", Kind::Number, true},
    };
    return kKeys;
}

struct OperatorName {
    PredicateOperator op;
    const char* text;
};

constexpr std::array<OperatorName, 10> kOperatorNames = {{
    {PredicateOperator::Less, "<"},
    {PredicateOperator::LessOrEqual, "<="},
    {PredicateOperator::Greater, ">"},
    {PredicateOperator::GreaterOrEqual, ">="},
    {PredicateOperator::Equal, "=="},
    {PredicateOperator::NotEqual, "!="},
    {PredicateOperator::Matches, "MATCHES"},
    {PredicateOperator::BeginsWith, "BEGINSWITH"},
    {PredicateOperator::EndsWith, "ENDSWITH"},
    {PredicateOperator::Contains, "CONTAINS"},
}};

QString operatorText(PredicateOperator op) {
    for (const OperatorName& name : kOperatorNames) {
        if (name.op == op) {
            return QLatin1String(name.text);
        }
    }
    return {};
}

bool isTextOperator(PredicateOperator op) {
    return op == PredicateOperator::Contains || op == PredicateOperator::BeginsWith ||
           op == PredicateOperator::EndsWith;
}

// Whether a key of this kind can be compared with this operator and value.
bool admits(Kind kind, PredicateOperator op, const PredicateValue& value) {
    using VK = PredicateValue::Kind;
    if (value.kind == VK::Nil) {
        return op == PredicateOperator::Equal || op == PredicateOperator::NotEqual;
    }
    switch (kind) {
    case Kind::Text:
        return value.kind == VK::Text && op != PredicateOperator::Matches;
    case Kind::Number:
        return value.kind == VK::Number && !isTextOperator(op) && op != PredicateOperator::Matches;
    case Kind::Date:
        return value.kind == VK::Date && !isTextOperator(op);
    }
    return false;
}

QString withoutDiacritics(const QString& text) {
    const QString decomposed = text.normalized(QString::NormalizationForm_D);
    QString result;
    result.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        if (c.category() != QChar::Mark_NonSpacing) {
            result.append(c);
        }
    }
    return result;
}

// A text as a comparison with these options sees it: diacritics dropped for [d], case folded for [c]; comparing two
// folded texts case-sensitively is comparing the texts with the options.
QString foldedForComparison(const QString& text, bool caseInsensitive, bool diacriticInsensitive) {
    const QString plain = diacriticInsensitive ? withoutDiacritics(text) : text;
    return caseInsensitive ? plain.toCaseFolded() : plain;
}

QString numberText(double number) {
    if (std::trunc(number) == number && std::fabs(number) < 1e15) {
        return QString::number(static_cast<qint64>(number));
    }
    return QString::number(number, 'g', QLocale::FloatingPointShortest);
}

QString dateText(double referenceSeconds) {
    // Six decimals as the platform writes them, when that gives the same instant back; else every digit needed.
    QString text = QString::number(referenceSeconds, 'f', 6);
    if (text.toDouble() != referenceSeconds) {
        text = QString::number(referenceSeconds, 'f', QLocale::FloatingPointShortest);
    }
    return QStringLiteral("CAST(%1, \"NSDate\")").arg(text);
}

QString quoted(const QString& text) {
    QString result = QStringLiteral("\"");
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '"':
            result += QLatin1String("\\\"");
            break;
        case '\\':
            result += QLatin1String("\\\\");
            break;
        case '\n':
            result += QLatin1String("\\n");
            break;
        case '\t':
            result += QLatin1String("\\t");
            break;
        case '\r':
            result += QLatin1String("\\r");
            break;
        default:
            result += c;
        }
    }
    result += QLatin1Char('"');
    return result;
}

QString valueText(const PredicateValue& value) {
    switch (value.kind) {
    case PredicateValue::Kind::Nil:
        return QStringLiteral("nil");
    case PredicateValue::Kind::Text:
        return quoted(value.text);
    case PredicateValue::Kind::Number:
        return numberText(value.number);
    case PredicateValue::Kind::Date:
        return dateText(value.number);
    }
    return {};
}

// A strict recursive-descent reader of the format. Every step checks the position against the end; depth and
// counts are bounded, so no input makes it recurse or allocate without limit.
class FormatReader {
public:
    explicit FormatReader(QStringView text) : m_text(text) {}

    std::optional<Predicate> readAll() {
        std::optional<Predicate> result = readOr(0);
        skipSpace();
        if (!result || m_pos != m_text.size()) {
            return std::nullopt;
        }
        return result;
    }

private:
    void skipSpace() {
        while (m_pos < m_text.size() && m_text[m_pos].isSpace()) {
            ++m_pos;
        }
    }
    [[nodiscard]] bool atEnd() const { return m_pos >= m_text.size(); }
    [[nodiscard]] QChar peek(qsizetype ahead = 0) const {
        return m_pos + ahead < m_text.size() ? m_text[m_pos + ahead] : QChar();
    }
    static bool isWordChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }

    // A keyword in any case, not followed by a word character.
    bool takeKeyword(const char* word) {
        skipSpace();
        const auto length = static_cast<qsizetype>(std::strlen(word));
        if (m_pos + length > m_text.size() ||
            m_text.sliced(m_pos, length).compare(QLatin1String(word), Qt::CaseInsensitive) != 0 ||
            isWordChar(peek(length))) {
            return false;
        }
        m_pos += length;
        return true;
    }
    bool takeSymbol(const char* symbol) {
        skipSpace();
        const auto length = static_cast<qsizetype>(std::strlen(symbol));
        if (m_pos + length > m_text.size() || m_text.sliced(m_pos, length) != QLatin1String(symbol)) {
            return false;
        }
        m_pos += length;
        return true;
    }

    // `depth` counts NOT and parentheses, which the printed form uses at most twice per level of the predicate.
    static constexpr int kMaxTextDepth = 2 * Predicate::kMaxDepth + 2;

    std::optional<Predicate> readOr(int depth) { return readChain(depth, Predicate::Type::Or, "OR", "||"); }
    std::optional<Predicate> readAnd(int depth) { return readChain(depth, Predicate::Type::And, "AND", "&&"); }
    std::optional<Predicate> readChain(int depth, Predicate::Type type, const char* word, const char* symbol) {
        std::vector<Predicate> parts;
        do {
            std::optional<Predicate> part = type == Predicate::Type::Or ? readAnd(depth) : readUnary(depth);
            if (!part) {
                return std::nullopt;
            }
            parts.push_back(std::move(*part));
        } while (takeKeyword(word) || takeSymbol(symbol));
        if (parts.size() == 1) {
            return std::move(parts.front());
        }
        return Predicate::compound(type, std::move(parts));
    }
    std::optional<Predicate> readUnary(int depth) {
        if (depth > kMaxTextDepth) {
            return std::nullopt;
        }
        skipSpace();
        if (takeKeyword("NOT") || (peek() == QLatin1Char('!') && peek(1) != QLatin1Char('=') && takeSymbol("!"))) {
            std::optional<Predicate> inner = readUnary(depth + 1);
            if (!inner) {
                return std::nullopt;
            }
            return Predicate::compound(Predicate::Type::Not, {std::move(*inner)});
        }
        if (takeSymbol("(")) {
            std::optional<Predicate> inner = readOr(depth + 1);
            if (!inner || !takeSymbol(")")) {
                return std::nullopt;
            }
            return inner;
        }
        return readComparison();
    }

    std::optional<Predicate> readComparison() {
        skipSpace();
        const qsizetype start = m_pos;
        while (!atEnd() && (isWordChar(peek()) || peek() == QLatin1Char('.'))) {
            ++m_pos;
        }
        const std::optional<PredicateKey> key = Predicate::keyNamed(m_text.sliced(start, m_pos - start));
        if (!key) {
            return std::nullopt;
        }
        const std::optional<PredicateOperator> op = readOperator();
        if (!op) {
            return std::nullopt;
        }
        bool caseInsensitive = false;
        bool diacriticInsensitive = false;
        if (peek() == QLatin1Char('[')) {   // options follow the operator directly
            ++m_pos;
            int taken = 0;
            while (!atEnd() && peek() != QLatin1Char(']')) {
                const QChar c = peek().toLower();
                if (c == QLatin1Char('c') && !caseInsensitive) {
                    caseInsensitive = true;
                } else if (c == QLatin1Char('d') && !diacriticInsensitive) {
                    diacriticInsensitive = true;
                } else {
                    return std::nullopt;
                }
                ++taken;
                ++m_pos;
            }
            if (atEnd() || taken == 0) {
                return std::nullopt;
            }
            ++m_pos;
        }
        const std::optional<PredicateValue> value = readValue();
        if (!value || !admits(Predicate::keyInfo(*key).kind, *op, *value)) {
            return std::nullopt;
        }
        return Predicate::comparison(*key, *op, *value, caseInsensitive, diacriticInsensitive);
    }

    std::optional<PredicateOperator> readOperator() {
        using Op = PredicateOperator;
        struct Spelling {
            const char* text;
            Op op;
        };
        // Longer spellings first, so that "<=" is not read as "<".
        static constexpr Spelling kSymbols[] = {
            {"==", Op::Equal},       {"!=", Op::NotEqual},       {"<>", Op::NotEqual},       {"<=", Op::LessOrEqual},
            {"=<", Op::LessOrEqual}, {">=", Op::GreaterOrEqual}, {"=>", Op::GreaterOrEqual}, {"=", Op::Equal},
            {"<", Op::Less},         {">", Op::Greater},
        };
        for (const Spelling& s : kSymbols) {
            if (takeSymbol(s.text)) {
                return s.op;
            }
        }
        static constexpr Spelling kWords[] = {
            {"CONTAINS", Op::Contains},
            {"BEGINSWITH", Op::BeginsWith},
            {"ENDSWITH", Op::EndsWith},
            {"MATCHES", Op::Matches},
        };
        for (const Spelling& s : kWords) {
            skipSpace();
            const auto length = static_cast<qsizetype>(std::strlen(s.text));
            // A word operator may be followed directly by its options.
            if (m_pos + length <= m_text.size() &&
                m_text.sliced(m_pos, length).compare(QLatin1String(s.text), Qt::CaseInsensitive) == 0 &&
                !isWordChar(peek(length))) {
                m_pos += length;
                return s.op;
            }
        }
        return std::nullopt;
    }

    std::optional<double> readNumber() {
        skipSpace();
        const qsizetype start = m_pos;
        if (peek() == QLatin1Char('-')) {
            ++m_pos;
        }
        const auto digits = [this] {
            const qsizetype from = m_pos;
            while (!atEnd() && peek() >= QLatin1Char('0') && peek() <= QLatin1Char('9')) {
                ++m_pos;
            }
            return m_pos - from;
        };
        if (digits() == 0) {
            return std::nullopt;
        }
        if (peek() == QLatin1Char('.')) {
            ++m_pos;
            if (digits() == 0) {
                return std::nullopt;
            }
        }
        if (peek() == QLatin1Char('e') || peek() == QLatin1Char('E')) {
            ++m_pos;
            if (peek() == QLatin1Char('+') || peek() == QLatin1Char('-')) {
                ++m_pos;
            }
            if (digits() == 0) {
                return std::nullopt;
            }
        }
        if (isWordChar(peek())) {
            return std::nullopt;
        }
        bool ok = false;
        const double number = m_text.sliced(start, m_pos - start).toDouble(&ok);
        if (!ok || !std::isfinite(number)) {
            return std::nullopt;
        }
        return number;
    }

    std::optional<QString> readQuoted() {
        skipSpace();
        const QChar quote = peek();
        if (quote != QLatin1Char('"') && quote != QLatin1Char('\'')) {
            return std::nullopt;
        }
        ++m_pos;
        QString text;
        while (!atEnd()) {
            const QChar c = peek();
            ++m_pos;
            if (c == quote) {
                return text;
            }
            if (c != QLatin1Char('\\')) {
                text.append(c);
                continue;
            }
            if (atEnd()) {
                return std::nullopt;
            }
            const QChar escaped = peek();
            ++m_pos;
            switch (escaped.unicode()) {
            case '"':
            case '\'':
            case '\\':
                text.append(escaped);
                break;
            case 'n':
                text.append(QLatin1Char('\n'));
                break;
            case 't':
                text.append(QLatin1Char('\t'));
                break;
            case 'r':
                text.append(QLatin1Char('\r'));
                break;
            default:
                return std::nullopt;
            }
        }
        return std::nullopt;
    }

    std::optional<PredicateValue> readValue() {
        skipSpace();
        if (peek() == QLatin1Char('"') || peek() == QLatin1Char('\'')) {
            std::optional<QString> text = readQuoted();
            if (!text) {
                return std::nullopt;
            }
            if (text->size() > Predicate::kMaxTextValueLength) {
                return std::nullopt;   // longer than any value the editor lets one type
            }
            return PredicateValue::ofText(std::move(*text));
        }
        if (takeKeyword("nil") || takeKeyword("NULL")) {
            return PredicateValue::nil();
        }
        if (takeKeyword("CAST")) {
            if (!takeSymbol("(")) {
                return std::nullopt;
            }
            const std::optional<double> seconds = readNumber();
            if (!seconds || !takeSymbol(",")) {
                return std::nullopt;
            }
            const std::optional<QString> type = readQuoted();
            if (!type || *type != QLatin1String("NSDate") || !takeSymbol(")")) {
                return std::nullopt;
            }
            PredicateValue date;
            date.kind = PredicateValue::Kind::Date;
            date.number = *seconds;
            return date;
        }
        const std::optional<double> number = readNumber();
        if (!number) {
            return std::nullopt;
        }
        return PredicateValue::ofNumber(*number);
    }

    QStringView m_text;
    qsizetype m_pos = 0;
};

// Levels of compounds above the deepest comparison, and the number of parts.
void measure(const Predicate& p, int level, int& depth, int& parts) {
    depth = std::max(depth, level);
    ++parts;
    for (const Predicate& sub : p.subpredicates()) {
        measure(sub, level + 1, depth, parts);
    }
}

bool compareNumbers(PredicateOperator op, double a, double b) {
    switch (op) {
    case PredicateOperator::Less:
        return a < b;
    case PredicateOperator::LessOrEqual:
        return a <= b;
    case PredicateOperator::Greater:
        return a > b;
    case PredicateOperator::GreaterOrEqual:
        return a >= b;
    case PredicateOperator::Equal:
        return a == b;
    case PredicateOperator::NotEqual:
        return a != b;
    default:
        return false;
    }
}

bool compareTexts(PredicateOperator op, const QString& a, const QString& b, Qt::CaseSensitivity cs) {
    switch (op) {
    case PredicateOperator::Contains:
        return a.contains(b, cs);
    case PredicateOperator::BeginsWith:
        return a.startsWith(b, cs);
    case PredicateOperator::EndsWith:
        return a.endsWith(b, cs);
    default:
        return compareNumbers(op, QString::compare(a, b, cs), 0);
    }
}

// A text test of an ASCII text against a value folded to ASCII (lower case), without case: an ASCII letter folds to
// its lower case, so comparing the text's letters in lower case with the value's gives what the case-insensitive
// search gives, without its per-character folding. None for the other operators.
std::optional<bool> matchAsciiWithoutCase(PredicateOperator op, QStringView text, QStringView lowerValue) {
    const auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; };
    const auto matchesAt = [&](qsizetype at) {
        for (qsizetype i = 0; i < lowerValue.size(); ++i) {
            if (lower(text[at + i].unicode()) != lowerValue[i].unicode()) {
                return false;
            }
        }
        return true;
    };
    if (op != PredicateOperator::Contains && op != PredicateOperator::BeginsWith && op != PredicateOperator::EndsWith) {
        return std::nullopt;
    }
    if (lowerValue.size() > text.size()) {
        return false;
    }
    if (op == PredicateOperator::BeginsWith) {
        return matchesAt(0);
    }
    if (op == PredicateOperator::EndsWith) {
        return matchesAt(text.size() - lowerValue.size());
    }
    for (qsizetype at = 0; at + lowerValue.size() <= text.size(); ++at) {
        if (matchesAt(at)) {
            return true;
        }
    }
    return false;
}

std::optional<Predicate> predicateFromTree(const QVariant& tree, int depth) {
    if (depth > Predicate::kMaxDepth) {
        return std::nullopt;
    }
    if (tree.typeId() == QMetaType::QString) {
        std::optional<Predicate> comparison = Predicate::parse(tree.toString());
        if (!comparison || comparison->type() != Predicate::Type::Comparison) {
            return std::nullopt;
        }
        return comparison;
    }
    if (tree.typeId() != QMetaType::QVariantMap) {
        return std::nullopt;
    }
    const QVariantMap map = tree.toMap();
    const QVariant compound = map.value(QStringLiteral("compound"));
    const QVariant subpredicates = map.value(QStringLiteral("subpredicates"));
    if (map.size() != 2 || compound.typeId() != QMetaType::QString ||
        subpredicates.typeId() != QMetaType::QVariantList) {
        return std::nullopt;
    }
    const QString kind = compound.toString();
    Predicate::Type type = Predicate::Type::And;
    if (kind == QLatin1String("OR")) {
        type = Predicate::Type::Or;
    } else if (kind == QLatin1String("NOT")) {
        type = Predicate::Type::Not;
    } else if (kind != QLatin1String("AND")) {
        return std::nullopt;
    }
    const QVariantList list = subpredicates.toList();
    if (list.size() > Predicate::kMaxSubpredicates || (type == Predicate::Type::Not && list.size() != 1)) {
        return std::nullopt;
    }
    std::vector<Predicate> parts;
    for (const QVariant& element : list) {
        std::optional<Predicate> part = predicateFromTree(element, depth + 1);
        if (!part) {
            return std::nullopt;
        }
        parts.push_back(std::move(*part));
    }
    return Predicate::compound(type, std::move(parts));
}

}   // namespace

bool PredicateValue::operator==(const PredicateValue& other) const {
    return kind == other.kind && text == other.text && number == other.number;
}

const std::vector<PredicateKeyInfo>& Predicate::keys() { return keyTable(); }

bool Predicate::admits(PredicateKey key, PredicateOperator op, const PredicateValue& value) {
    return ::admits(keyInfo(key).kind, op, value);
}

const PredicateKeyInfo& Predicate::keyInfo(PredicateKey key) { return keyTable()[static_cast<size_t>(key)]; }

std::optional<PredicateKey> Predicate::keyNamed(QStringView name) {
    for (const PredicateKeyInfo& info : keyTable()) {
        if (name == QLatin1String(info.name)) {
            return info.key;
        }
    }
    return std::nullopt;
}

Predicate Predicate::comparison(PredicateKey key, PredicateOperator op, PredicateValue value, bool caseInsensitive,
                                bool diacriticInsensitive) {
    Predicate p;
    p.m_type = Type::Comparison;
    p.m_key = key;
    p.m_op = op;
    p.m_value = std::move(value);
    p.m_caseInsensitive = caseInsensitive;
    p.m_diacriticInsensitive = diacriticInsensitive;
    p.m_evaluable = keyInfo(key).evaluable;
    // The value is folded once here, not at every item it is compared with.
    if (p.m_value.kind == PredicateValue::Kind::Text && (caseInsensitive || diacriticInsensitive)) {
        p.m_foldedValue = foldedForComparison(p.m_value.text, caseInsensitive, diacriticInsensitive);
        p.m_foldedValueAscii = QtPrivate::isAscii(QStringView(p.m_foldedValue));
    }
    return p;
}

Predicate Predicate::compound(Type type, std::vector<Predicate> subpredicates) {
    Predicate p;
    p.m_type = type;
    p.m_subpredicates = std::move(subpredicates);
    return p;
}

Predicate Predicate::membership(std::shared_ptr<const PicSet> set) {
    Predicate p;
    p.m_type = Type::Membership;
    p.m_set = std::move(set);
    return p;
}

std::optional<Predicate> Predicate::parse(QStringView format) {
    if (format.size() > kMaxFormatLength) {
        return std::nullopt;
    }
    std::optional<Predicate> result = FormatReader(format).readAll();
    if (!result) {
        return std::nullopt;
    }
    // The predicate's own limits, so that what is read also prints to a text that is read back.
    int depth = 0;
    int parts = 0;
    measure(*result, 0, depth, parts);
    if (depth > kMaxDepth || parts > kMaxSubpredicates || result->format().size() > kMaxFormatLength) {
        return std::nullopt;
    }
    return result;
}

QString Predicate::format() const {
    switch (m_type) {
    case Type::Comparison: {
        QString options;
        if (m_caseInsensitive || m_diacriticInsensitive) {
            options = QStringLiteral("[%1%2]").arg(m_caseInsensitive ? QStringLiteral("c") : QString(),
                                                   m_diacriticInsensitive ? QStringLiteral("d") : QString());
        }
        return QStringLiteral("%1 %2%3 %4")
            .arg(QLatin1String(keyInfo(m_key).name), operatorText(m_op), options, valueText(m_value));
    }
    case Type::Membership:
        // Only built at run time; no reader takes this text back.
        return QStringLiteral("SELF IN {%1 items}").arg(m_set ? m_set->size() : 0);
    case Type::Not:
        return QStringLiteral("NOT (%1)").arg(m_subpredicates.empty() ? QString() : m_subpredicates.front().format());
    case Type::And:
    case Type::Or:
        break;
    }
    if (m_subpredicates.empty()) {
        return m_type == Type::And ? QStringLiteral("TRUEPREDICATE") : QStringLiteral("FALSEPREDICATE");
    }
    if (m_subpredicates.size() == 1) {
        return m_subpredicates.front().format();
    }
    QStringList parts;
    for (const Predicate& sub : m_subpredicates) {
        parts.append(QStringLiteral("(%1)").arg(sub.format()));
    }
    return parts.join(m_type == Type::And ? QStringLiteral(" AND ") : QStringLiteral(" OR "));
}

std::optional<Predicate> Predicate::fromTree(const QVariant& tree) { return predicateFromTree(tree, 0); }

QVariant Predicate::toTree() const {
    if (!isCompound()) {
        return format();
    }
    QVariantList parts;
    for (const Predicate& sub : m_subpredicates) {
        parts.append(sub.toTree());
    }
    const QString kind = m_type == Type::And  ? QStringLiteral("AND")
                         : m_type == Type::Or ? QStringLiteral("OR")
                                              : QStringLiteral("NOT");
    return QVariantMap{{QStringLiteral("compound"), kind}, {QStringLiteral("subpredicates"), parts}};
}

// The values of one item as one evaluation asks them: each key read once, each text folded once for each option set.
class Predicate::SubjectValues {
public:
    explicit SubjectValues(const PredicateSubject& subject) : m_subject(subject) {}

    [[nodiscard]] const PredicateSubject& subject() const { return m_subject; }

    // A value as a comparison with these options compares it: the text, and how its characters are matched.
    struct Compared {
        const PredicateValue& value;
        Qt::CaseSensitivity sensitivity;
    };

    // The value of the key as a comparison with these options sees it. An ASCII text has no diacritics and folds
    // to its lower case, so it is handed over as it is, to be matched without case against the folded value
    // (which matches as the folded text would, with no copy); any other text is folded once.
    Compared compared(PredicateKey key, bool caseInsensitive, bool diacriticInsensitive) {
        const int folding = (caseInsensitive ? 1 : 0) | (diacriticInsensitive ? 2 : 0);
        Entry& plain = entry(key);
        if (folding == 0 || plain.value.kind != PredicateValue::Kind::Text) {
            return {plain.value, Qt::CaseSensitive};
        }
        if (plain.ascii < 0) {
            plain.ascii = QtPrivate::isAscii(QStringView(plain.value.text)) ? 1 : 0;
        }
        if (plain.ascii == 1) {
            return {plain.value, caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive};
        }
        for (Entry& e : m_entries) {
            if (e.key == key && e.folding == folding) {
                return {e.value, Qt::CaseSensitive};
            }
        }
        PredicateValue folded = plain.value;
        folded.text = foldedForComparison(folded.text, caseInsensitive, diacriticInsensitive);
        m_entries.append({key, folding, std::move(folded), 0});
        return {m_entries.back().value, Qt::CaseSensitive};
    }

private:
    struct Entry {
        PredicateKey key;
        int folding;   // 0: as read, 1: case folded, 2: diacritics dropped, 3: both
        PredicateValue value;
        int ascii;   // of a text as read: 1 only ASCII characters, 0 others too, -1 not looked at yet
    };

    Entry& entry(PredicateKey key) {
        for (Entry& e : m_entries) {
            if (e.key == key && e.folding == 0) {
                return e;
            }
        }
        m_entries.append({key, 0, m_subject.value(key), -1});
        return m_entries.back();
    }

    const PredicateSubject& m_subject;
    QVarLengthArray<Entry, 8> m_entries;
};

bool Predicate::evaluate(const PredicateSubject& subject) const {
    SubjectValues values(subject);
    return evaluate(values);
}

bool Predicate::evaluate(SubjectValues& values) const {
    switch (m_type) {
    case Type::And:
        return std::all_of(m_subpredicates.begin(), m_subpredicates.end(),
                           [&values](const Predicate& p) { return p.evaluate(values); });
    case Type::Or:
        return std::any_of(m_subpredicates.begin(), m_subpredicates.end(),
                           [&values](const Predicate& p) { return p.evaluate(values); });
    case Type::Not:
        return m_subpredicates.size() == 1 && !m_subpredicates.front().evaluate(values);
    case Type::Membership:
        return m_set && values.subject().item() && m_set->contains(const_cast<MySinglePic*>(values.subject().item()));
    case Type::Comparison:
        break;
    }
    if (!m_evaluable) {
        return false;
    }
    using VK = PredicateValue::Kind;
    const bool folds = m_value.kind == VK::Text && (m_caseInsensitive || m_diacriticInsensitive);
    const SubjectValues::Compared compared =
        values.compared(m_key, folds && m_caseInsensitive, folds && m_diacriticInsensitive);
    const PredicateValue& actual = compared.value;
    if (m_value.kind == VK::Nil) {
        return m_op == PredicateOperator::Equal ? actual.kind == VK::Nil
                                                : m_op == PredicateOperator::NotEqual && actual.kind != VK::Nil;
    }
    if (actual.kind != m_value.kind) {
        return false;   // no value (nil), or a value of another kind: every test fails
    }
    if (actual.kind == VK::Text) {
        // A folded value is compared with the value folded the same way when the comparison was made; an ASCII
        // text matched without case against an ASCII value needs no folding at all.
        if (compared.sensitivity == Qt::CaseInsensitive && folds && m_foldedValueAscii) {
            if (const std::optional<bool> matched = matchAsciiWithoutCase(m_op, actual.text, m_foldedValue)) {
                return *matched;
            }
        }
        return compareTexts(m_op, actual.text, folds ? m_foldedValue : m_value.text, compared.sensitivity);
    }
    return compareNumbers(m_op, actual.number, m_value.number);
}

bool Predicate::operator==(const Predicate& other) const {
    if (m_type != other.m_type) {
        return false;
    }
    switch (m_type) {
    case Type::Comparison:
        return m_key == other.m_key && m_op == other.m_op && m_value == other.m_value &&
               m_caseInsensitive == other.m_caseInsensitive && m_diacriticInsensitive == other.m_diacriticInsensitive;
    case Type::Membership:
        return m_set == other.m_set;
    default:
        return m_subpredicates == other.m_subpredicates;
    }
}
