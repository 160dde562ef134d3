#include "saving/TextModifications.h"

#include "platform/ArchivedPropertyTree.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "platform/NotificationNames.h"

#include <QtCore/QCollator>
#include <QtCore/QHash>
#include <QtCore/QTextBoundaryFinder>

#include <algorithm>
#include <vector>

namespace {

const QString kId = QStringLiteral("id");
const QString kDefaults = QStringLiteral("defaults");
const QString kIsEnabled = QStringLiteral("isEnabled");
const QString kType = QStringLiteral("type");
const QString kDirection = QStringLiteral("direction");
const QString kValue = QStringLiteral("value");
const QString kValue2 = QStringLiteral("value2");
const QString kValue3 = QStringLiteral("value3");
const QString kCharCount = QStringLiteral("CharCount");
const QString kUpToString = QStringLiteral("UpToString");
const QString kReplaceWith = QStringLiteral("ReplaceWith");
const QString kChangeCase = QStringLiteral("ChangeCase");
const QString kTemplatesKey = QStringLiteral("textModTemplates_7");
const QString kTemplateKey = QStringLiteral("key");
const QString kTemplateName = QStringLiteral("name");
const QString kTemplateRows = QStringLiteral("rows");
constexpr QLatin1StringView kSettingsChanged = notifications::kTextModSettingsChanged;
constexpr qint64 kNoTemplate = -1;

QVariantMap row(const QString& id, const QVariantMap& settings) { return {{kId, id}, {kDefaults, settings}}; }

std::optional<QVariant> decodedSetting(const platform::UserDefaults& defaults, const QString& key) {
    const QVariant stored = defaults.value(key);
    if (!stored.isValid()) {
        return std::nullopt;
    }
    return platform::ArchivedPropertyTree::valueFromArchive(stored.toByteArray());
}

void storeSetting(platform::UserDefaults& defaults, const QString& key, const QVariant& value) {
    if (const auto data = platform::ArchivedPropertyTree::archivedData(value)) {
        defaults.setValue(key, QVariant(*data));
    }
}

bool isNumber(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Double:
        return true;
    default:
        return false;
    }
}

// Positions of the literal matches of `needle`: from the start without overlap, or from the end, each search looking
// only before the start of the previous match. At most `wanted` are searched.
std::vector<qsizetype> literalMatches(const QString& text, const QString& needle, bool fromEnd, qint64 wanted,
                                      bool overlapping) {
    std::vector<qsizetype> found;
    if (!fromEnd) {
        qsizetype from = 0;
        while (static_cast<qint64>(found.size()) < wanted) {
            const qsizetype at = text.indexOf(needle, from, Qt::CaseSensitive);
            if (at < 0) {
                break;
            }
            found.push_back(at);
            from = overlapping ? at + 1 : at + needle.size();
        }
    } else {
        qsizetype before = text.size();   // matches must end at or before this
        while (static_cast<qint64>(found.size()) < wanted && before >= needle.size()) {
            const qsizetype at = text.lastIndexOf(needle, before - needle.size(), Qt::CaseSensitive);
            if (at < 0) {
                break;
            }
            found.push_back(at);
            before = at;
        }
    }
    return found;
}

// The first letter of every word upper case, the rest lower case; words are separated by white space only.
QString capitalized(const QString& text) {
    QString result;
    result.reserve(text.size());
    bool wordStart = true;
    for (const char32_t c : text.toUcs4()) {
        const QString character = QString::fromUcs4(&c, 1);
        if (QChar::isSpace(c)) {
            result += character;
            wordStart = true;
            continue;
        }
        result += wordStart ? character.toUpper() : character.toLower();
        wordStart = false;
    }
    return result;
}

QString charCount(const QString& s, const QVariantMap& d) {
    const qint64 value = d.value(kValue).toLongLong();
    const bool fromEnd = d.value(kDirection).toLongLong() == 1;
    const qint64 length = s.size();
    if (d.value(kType).toLongLong() == 0) {
        // Compared as unsigned numbers: a negative count stands for the whole text.
        const qint64 n = static_cast<quint64>(value) > static_cast<quint64>(length) ? length : value;
        if (n == 0) {
            return s;
        }
        if (!fromEnd) {
            const auto at = TextModifications::correctedIndexForStepsFromLeft(n, s);
            return at ? s.mid(*at) : QString();
        }
        const auto at = TextModifications::correctedIndexForStepsFromRight(n, s);
        return at ? s.left(*at) : QString();
    }
    if (value <= 0 || value >= length) {
        return s;
    }
    if (!fromEnd) {
        const auto at = TextModifications::correctedIndexForStepsFromLeft(value, s);
        return at ? s.left(*at) : s;
    }
    const auto at = TextModifications::correctedIndexForStepsFromRight(value, s);
    return at ? s.mid(*at) : s;
}

QString upToString(const QString& s, const QVariantMap& d) {
    const qint64 k = d.value(kValue).toLongLong();
    const QString needle = d.value(kValue2).toString();
    if (k <= 0 || needle.isEmpty()) {
        return s;
    }
    const bool fromEnd = d.value(kDirection).toLongLong() == 1;
    const std::vector<qsizetype> matches = literalMatches(s, needle, fromEnd, k, false);
    if (static_cast<qint64>(matches.size()) < k) {
        return s;
    }
    const qsizetype at = matches.back();
    const bool keepsOccurrence = d.value(kType).toLongLong() == 0;
    if (!fromEnd) {
        return keepsOccurrence ? s.mid(at) : s.left(at);
    }
    return keepsOccurrence ? s.left(at + needle.size()) : s.mid(at + needle.size());
}

QString replaceWith(const QString& s, const QVariantMap& d) {
    const QString needle = d.value(kValue).toString();
    const QString replacement = d.value(kValue2).toString();
    const qint64 k = d.value(kValue3).toLongLong();
    if (needle.isEmpty() || k < 0) {
        return s;
    }
    if (k == 0) {
        return QString(s).replace(needle, replacement);
    }
    const bool fromEnd = d.value(kDirection).toLongLong() == 1;
    const std::vector<qsizetype> matches = literalMatches(s, needle, fromEnd, k, true);
    if (static_cast<qint64>(matches.size()) < k) {
        return s;
    }
    return QString(s).replace(matches.back(), needle.size(), replacement);
}

QString changeCase(const QString& s, const QVariantMap& d) {
    switch (d.value(kValue).toLongLong()) {
    case 0:
        return capitalized(s);
    case 1:
        return s.toLower();
    case 2:
        return s.toUpper();
    default:
        return s;
    }
}

}   // namespace

TextModifications::TextModifications(platform::UserDefaults& defaults) : m_defaults(defaults) {}

QVariantList TextModifications::uiRows() {
    return {
        row(kCharCount, {{kIsEnabled, false}, {kType, 0}, {kDirection, 0}, {kValue, 1}}),
        row(kUpToString, {{kIsEnabled, false}, {kType, 0}, {kDirection, 0}, {kValue, 1}, {kValue2, QString()}}),
        row(kReplaceWith,
            {{kIsEnabled, false}, {kDirection, 0}, {kValue, QString()}, {kValue2, QString()}, {kValue3, 0}}),
        row(kChangeCase, {{kIsEnabled, false}, {kValue, 0}}),
    };
}

QVariantList TextModifications::defaultSource() { return uiRows(); }

QString TextModifications::keyForTag(int tag) { return QStringLiteral("modAtRenameSettings_%1_7").arg(tag); }

QVariantList TextModifications::settingsForTag(int tag) const {
    const std::optional<QVariant> stored = decodedSetting(m_defaults, keyForTag(tag));
    if (!stored) {
        return defaultSource();
    }
    if (isNumber(*stored)) {
        const QString key = QString::number(stored->toLongLong());
        std::lock_guard lock(m_mutex);
        for (const QVariant& entry : m_allSources) {
            const QVariantMap templ = entry.toMap();
            if (templ.value(kTemplateKey).toString() == key) {
                return templ.value(kTemplateRows).toList();
            }
        }
        return defaultSource();
    }
    return stored->typeId() == QMetaType::QVariantList ? stored->toList() : defaultSource();
}

QString TextModifications::modifiedStringFromString(const QString& text, int tag) const {
    if (text.isEmpty()) {
        return text;
    }
    QString result = text;
    for (const QVariant& entry : settingsForTag(tag)) {
        result = modifiedStringFromString(result, entry.toMap());
    }
    return result;
}

QString TextModifications::modifiedStringFromString(const QString& text, const QVariantMap& row) {
    const QVariantMap settings = row.value(kDefaults).toMap();
    if (!settings.value(kIsEnabled).toBool()) {
        return text;
    }
    const QString id = row.value(kId).toString();
    if (id == kCharCount) {
        return charCount(text, settings);
    }
    if (id == kUpToString) {
        return upToString(text, settings);
    }
    if (id == kReplaceWith) {
        return replaceWith(text, settings);
    }
    if (id == kChangeCase) {
        return changeCase(text, settings);
    }
    return text;
}

std::optional<qsizetype> TextModifications::correctedIndexForStepsFromLeft(qint64 steps, const QString& text) {
    if (steps == 0 || text.size() == 1) {
        return std::nullopt;
    }
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    qsizetype index = 0;
    for (;;) {
        graphemes.setPosition(index);
        const qsizetype next = graphemes.toNextBoundary();
        index = next < 0 ? text.size() : next;
        if (--steps == 0) {
            return index;
        }
        if (index >= text.size() - 1) {
            return std::nullopt;
        }
    }
}

std::optional<qsizetype> TextModifications::correctedIndexForStepsFromRight(qint64 steps, const QString& text) {
    if (steps == 0 || text.size() < 2) {
        return std::nullopt;
    }
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    qsizetype index = text.size();
    for (;;) {
        graphemes.setPosition(index);
        const qsizetype previous = graphemes.toPreviousBoundary();
        index = previous < 0 ? 0 : previous;
        if (--steps == 0) {
            return index;
        }
        if (index <= 1) {
            return std::nullopt;
        }
    }
}

void TextModifications::loadTemplates() {
    const std::optional<QVariant> stored = decodedSetting(m_defaults, kTemplatesKey);
    {
        std::lock_guard lock(m_mutex);
        m_allSources = stored && stored->typeId() == QMetaType::QVariantList ? stored->toList() : QVariantList();
    }
    updateTemplateIDIfNec();
}

QVariantList TextModifications::allSources() const {
    std::lock_guard lock(m_mutex);
    return m_allSources;
}

int64_t TextModifications::templateID() const {
    std::lock_guard lock(m_mutex);
    return m_templateID;
}

void TextModifications::updateTemplateIDIfNec() {
    QHash<QString, qint64> renumbered;
    {
        std::lock_guard lock(m_mutex);
        for (const QVariant& entry : m_allSources) {
            m_templateID = std::max<int64_t>(m_templateID, entry.toMap().value(kTemplateKey).toLongLong());
        }
        if (m_templateID == m_allSources.size()) {
            return;
        }
        std::stable_sort(m_allSources.begin(), m_allSources.end(), [](const QVariant& a, const QVariant& b) {
            return a.toMap().value(kTemplateKey).toString() < b.toMap().value(kTemplateKey).toString();
        });
        for (qsizetype i = 0; i < m_allSources.size(); ++i) {
            QVariantMap templ = m_allSources[i].toMap();
            renumbered.insert(templ.value(kTemplateKey).toString(), i + 1);
            templ.insert(kTemplateKey, QString::number(i + 1));
            m_allSources[i] = templ;
        }
        m_templateID = m_allSources.size();
        storeTemplatesLocked();
    }
    // The tags follow their templates to the new numbers; a reference to a template that is gone refers to none.
    for (const int tag : {kFolderTag, kFileTag}) {
        const std::optional<QVariant> stored = decodedSetting(m_defaults, keyForTag(tag));
        if (!stored || !isNumber(*stored) || stored->toLongLong() == kNoTemplate) {
            continue;
        }
        const QString oldKey = QString::number(stored->toLongLong());
        storeSetting(m_defaults, keyForTag(tag), renumbered.value(oldKey, kNoTemplate));
    }
}

QString TextModifications::addTemplate(const QString& name, const QVariantList& rows) {
    std::lock_guard lock(m_mutex);
    const QString key = QString::number(++m_templateID);
    m_allSources.append(QVariantMap{{kTemplateKey, key}, {kTemplateName, name}, {kTemplateRows, rows}});
    storeTemplatesLocked();
    return key;
}

void TextModifications::removeTemplate(const QString& key) {
    std::lock_guard lock(m_mutex);
    m_allSources.removeIf(
        [&key](const QVariant& entry) { return entry.toMap().value(kTemplateKey).toString() == key; });
    storeTemplatesLocked();
}

void TextModifications::replaceTemplate(const QString& key, const QString& name, const QVariantList& rows) {
    std::lock_guard lock(m_mutex);
    for (QVariant& entry : m_allSources) {
        if (entry.toMap().value(kTemplateKey).toString() == key) {
            entry = QVariantMap{{kTemplateKey, key}, {kTemplateName, name}, {kTemplateRows, rows}};
        }
    }
    storeTemplatesLocked();
}

QString TextModifications::templateName(const QString& key) const {
    std::lock_guard lock(m_mutex);
    for (const QVariant& entry : m_allSources) {
        if (entry.toMap().value(kTemplateKey).toString() == key) {
            return entry.toMap().value(kTemplateName).toString();
        }
    }
    return {};
}

void TextModifications::storeSettingsForTag(int tag, const QVariant& keyOrList) {
    storeSetting(m_defaults, keyForTag(tag), keyOrList);
}

std::optional<QString> TextModifications::saveSettings(const QVariantList& currentSource, int tag) {
    std::optional<QString> matched;
    {
        std::lock_guard lock(m_mutex);
        for (const QVariant& entry : m_allSources) {
            const QVariantMap templ = entry.toMap();
            if (templ.value(kTemplateRows).toList() == currentSource) {
                matched = templ.value(kTemplateKey).toString();
                break;
            }
        }
    }
    storeSettingsForTag(tag, matched ? QVariant(matched->toLongLong()) : QVariant(currentSource));
    platform::NotificationCenter::main().post(kSettingsChanged);
    return matched;
}

void TextModifications::storeTemplatesLocked() { storeSetting(m_defaults, kTemplatesKey, m_allSources); }
