#include "codecs/PropertyList.h"

#include "platform/Date.h"

#include <QtCore/QDateTime>
#include <QtCore/QTimeZone>
#include <QtCore/QXmlStreamReader>
#include <QtCore/QXmlStreamWriter>

#include <cmath>
#include <optional>

namespace {

using platform::Bytes;
using platform::Date;

// --- Writing ------------------------------------------------------------------------------------------------------

QString dateText(Date date) {
    const auto seconds = static_cast<qint64>(std::floor(date.secondsSince1970()));
    return QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss'Z'"));
}

QString realText(double value) {
    if (std::isnan(value)) {
        return QStringLiteral("nan");
    }
    if (std::isinf(value)) {
        return value > 0 ? QStringLiteral("+infinity") : QStringLiteral("-infinity");
    }
    return QString::number(value, 'g', 17);
}

// Writes one value; the error names the path of the value that cannot be written.
std::optional<QString> writeValue(QXmlStreamWriter& out, const QVariant& value, const QString& where, int depth) {
    if (depth > PropertyList::kMaxDepth) {
        return QStringLiteral("%1: nested deeper than %2 levels").arg(where).arg(PropertyList::kMaxDepth);
    }
    const int type = value.typeId();
    if (type == qMetaTypeId<Date>()) {
        out.writeTextElement(QStringLiteral("date"), dateText(value.value<Date>()));
        return std::nullopt;
    }
    switch (type) {
    case QMetaType::QVariantMap: {
        out.writeStartElement(QStringLiteral("dict"));
        const QVariantMap map = value.toMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it) {
            out.writeTextElement(QStringLiteral("key"), it.key());
            if (auto error = writeValue(out, it.value(), where + QLatin1Char('/') + it.key(), depth + 1)) {
                return error;
            }
        }
        out.writeEndElement();
        return std::nullopt;
    }
    case QMetaType::QVariantList:
    case QMetaType::QStringList: {
        out.writeStartElement(QStringLiteral("array"));
        const QVariantList list = value.toList();
        for (qsizetype i = 0; i < list.size(); ++i) {
            if (auto error = writeValue(out, list[i], QStringLiteral("%1[%2]").arg(where).arg(i), depth + 1)) {
                return error;
            }
        }
        out.writeEndElement();
        return std::nullopt;
    }
    case QMetaType::QString:
        out.writeTextElement(QStringLiteral("string"), value.toString());
        return std::nullopt;
    case QMetaType::Bool:
        out.writeEmptyElement(value.toBool() ? QStringLiteral("true") : QStringLiteral("false"));
        return std::nullopt;
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::Char:
    case QMetaType::SChar:
        out.writeTextElement(QStringLiteral("integer"), QString::number(value.toLongLong()));
        return std::nullopt;
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::UShort:
    case QMetaType::UChar:
        out.writeTextElement(QStringLiteral("integer"), QString::number(value.toULongLong()));
        return std::nullopt;
    case QMetaType::Double:
    case QMetaType::Float:
        out.writeTextElement(QStringLiteral("real"), realText(value.toDouble()));
        return std::nullopt;
    case QMetaType::QByteArray:
        out.writeTextElement(QStringLiteral("data"), QString::fromLatin1(value.toByteArray().toBase64()));
        return std::nullopt;
    default:
        return QStringLiteral("%1: a value of type %2 has no place in a property list")
            .arg(where.isEmpty() ? QStringLiteral("/") : where,
                 QLatin1StringView(value.isValid() ? value.typeName() : "none"));
    }
}

// --- Reading ------------------------------------------------------------------------------------------------------

class Parser {
public:
    explicit Parser(const Bytes& data) : m_in(data) {}

    platform::Result<QVariant, QString> parse() {
        // Up to the root element: the declaration, comments and a document type without entities.
        if (!nextElement()) {
            return failure(QStringLiteral("no plist element"));
        }
        if (!m_in.entityDeclarations().isEmpty()) {
            return failure(QStringLiteral("the document type declares entities"));
        }
        if (m_in.name() != QLatin1StringView("plist")) {
            return failure(QStringLiteral("the root element is <%1>, not <plist>").arg(m_in.name()));
        }
        if (!nextElement()) {
            return failure(QStringLiteral("the plist holds no value"));
        }
        std::optional<QVariant> root = value(1);
        if (!root) {
            return failure(m_error);
        }
        // Only the end of <plist> may follow.
        while (!m_in.atEnd()) {
            const QXmlStreamReader::TokenType token = m_in.readNext();
            if (token == QXmlStreamReader::StartElement) {
                return failure(QStringLiteral("a second value after the root"));
            }
            if (token == QXmlStreamReader::Characters && !m_in.isWhitespace()) {
                return failure(QStringLiteral("text after the root value"));
            }
        }
        if (m_in.hasError()) {
            return failure(m_in.errorString());
        }
        return *root;
    }

private:
    platform::Result<QVariant, QString> failure(const QString& why) const {
        return QStringLiteral("line %1: %2").arg(m_in.lineNumber()).arg(why);
    }

    // Moves to the next start element; false at an end element, at the end of the input or on an error. Text
    // between elements must be white space.
    bool nextElement() {
        while (!m_in.atEnd()) {
            switch (m_in.readNext()) {
            case QXmlStreamReader::StartElement:
                return true;
            case QXmlStreamReader::EndElement:
                return false;
            case QXmlStreamReader::Characters:
                if (!m_in.isWhitespace()) {
                    m_error = QStringLiteral("text between elements");
                    m_failed = true;
                    return false;
                }
                break;
            case QXmlStreamReader::Invalid:
                m_failed = true;
                m_error = m_in.errorString();
                return false;
            default:
                break;
            }
        }
        return false;
    }

    std::optional<QVariant> fail(const QString& why) {
        if (!m_failed) {
            m_failed = true;
            m_error = why;
        }
        return std::nullopt;
    }

    // The text of a leaf element, which must hold no element.
    std::optional<QString> leafText() {
        const QString text = m_in.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
        if (m_in.hasError()) {
            fail(m_in.errorString());
            return std::nullopt;
        }
        return text;
    }

    // The value whose start element the reader is at; afterwards the reader is at its end element.
    std::optional<QVariant> value(int depth) {
        if (depth > PropertyList::kMaxDepth) {
            return fail(QStringLiteral("nested deeper than %1 levels").arg(PropertyList::kMaxDepth));
        }
        const QStringView name = m_in.name();
        if (name == QLatin1StringView("dict")) {
            QVariantMap map;
            while (nextElement()) {
                if (m_in.name() != QLatin1StringView("key")) {
                    return fail(QStringLiteral("<%1> where a <key> belongs").arg(m_in.name()));
                }
                const std::optional<QString> key = leafText();
                if (!key) {
                    return std::nullopt;
                }
                if (!nextElement()) {
                    return fail(QStringLiteral("the key \"%1\" has no value").arg(*key));
                }
                std::optional<QVariant> entry = value(depth + 1);
                if (!entry) {
                    return std::nullopt;
                }
                map.insert(*key, *entry);
            }
            return m_failed ? std::nullopt : std::optional<QVariant>(map);
        }
        if (name == QLatin1StringView("array")) {
            QVariantList list;
            while (nextElement()) {
                std::optional<QVariant> element = value(depth + 1);
                if (!element) {
                    return std::nullopt;
                }
                list.append(*element);
            }
            return m_failed ? std::nullopt : std::optional<QVariant>(list);
        }
        if (name == QLatin1StringView("true") || name == QLatin1StringView("false")) {
            const bool truth = name == QLatin1StringView("true");
            const std::optional<QString> text = leafText();
            if (!text) {
                return std::nullopt;
            }
            if (!text->trimmed().isEmpty()) {
                return fail(QStringLiteral("a Boolean with content"));
            }
            return QVariant(truth);
        }
        const QString element = name.toString();
        const std::optional<QString> text = leafText();
        if (!text) {
            return std::nullopt;
        }
        if (element == QLatin1StringView("string")) {
            return QVariant(*text);
        }
        if (element == QLatin1StringView("integer")) {
            bool ok = false;
            const qlonglong number = text->trimmed().toLongLong(&ok);
            if (ok) {
                return QVariant::fromValue<qint64>(number);
            }
            const qulonglong large = text->trimmed().toULongLong(&ok);
            return ok ? std::optional<QVariant>(QVariant::fromValue<quint64>(large))
                      : fail(QStringLiteral("\"%1\" is not an integer").arg(*text));
        }
        if (element == QLatin1StringView("real")) {
            const QString trimmed = text->trimmed().toLower();
            if (trimmed == QLatin1StringView("nan")) {
                return QVariant(std::nan(""));
            }
            if (trimmed == QLatin1StringView("+infinity") || trimmed == QLatin1StringView("infinity")) {
                return QVariant(HUGE_VAL);
            }
            if (trimmed == QLatin1StringView("-infinity")) {
                return QVariant(-HUGE_VAL);
            }
            bool ok = false;
            const double number = trimmed.toDouble(&ok);
            return ok ? std::optional<QVariant>(number) : fail(QStringLiteral("\"%1\" is not a real").arg(*text));
        }
        if (element == QLatin1StringView("date")) {
            QDateTime date = QDateTime::fromString(text->trimmed(), Qt::ISODate);
            if (!date.isValid()) {
                return fail(QStringLiteral("\"%1\" is not a date").arg(*text));
            }
            return QVariant::fromValue(Date::fromSecondsSince1970(double(date.toSecsSinceEpoch())));
        }
        if (element == QLatin1StringView("data")) {
            QByteArray compact = text->toLatin1();
            compact.removeIf([](char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; });
            const auto decoded = QByteArray::fromBase64Encoding(compact, QByteArray::AbortOnBase64DecodingErrors);
            if (!decoded) {
                return fail(QStringLiteral("data that is not Base64"));
            }
            return QVariant(*decoded);
        }
        return fail(QStringLiteral("unknown element <%1>").arg(element));
    }

    QXmlStreamReader m_in;
    bool m_failed = false;
    QString m_error;
};

}   // namespace

platform::Result<Bytes, QString> PropertyList::xmlData(const QVariant& root) {
    Bytes bytes;
    QXmlStreamWriter out(&bytes);
    out.setAutoFormatting(true);
    out.setAutoFormattingIndent(-1);   // one tab, as property lists are usually indented
    out.writeStartDocument();
    out.writeDTD(
        QStringLiteral("<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                       "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">"));
    out.writeStartElement(QStringLiteral("plist"));
    out.writeAttribute(QStringLiteral("version"), QStringLiteral("1.0"));
    if (std::optional<QString> error = writeValue(out, root, QString(), 1)) {
        return *error;
    }
    out.writeEndElement();
    out.writeEndDocument();
    return bytes;
}

platform::Result<QVariant, QString> PropertyList::fromXmlData(const Bytes& data) {
    if (data.size() > kMaxBytes) {
        return QStringLiteral("%1 bytes, more than a property list may hold (%2)").arg(data.size()).arg(kMaxBytes);
    }
    Parser parser(data);
    return parser.parse();
}
