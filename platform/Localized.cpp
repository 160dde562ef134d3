#include "platform/Localized.h"

#include <QtCore/QFile>
#include <QtCore/QHash>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>

#include <mutex>

namespace platform {
namespace {

struct Table {
    std::mutex mutex;
    QHash<QString, QString> texts;
    bool loaded = false;
};

Table& table() {
    static Table t;
    return t;
}

// A flat JSON object of texts, {"key": "text", ...}, read without building a document of it: the table is read
// at every start. Fills `texts` and answers true when the whole input is such an object; anything else (another
// kind of value, a malformed escape) answers false, and the general reader takes the input instead.
class FlatTextObject {
public:
    explicit FlatTextObject(QByteArrayView input) : m_at(input.data()), m_end(input.data() + input.size()) {}

    bool readInto(QHash<QString, QString>& texts) {
        if (!expect('{')) {
            return false;
        }
        skipSpace();
        if (m_at < m_end && *m_at == '}') {
            ++m_at;
            return atEnd();
        }
        for (;;) {
            QString key;
            QString text;
            if (!readString(key) || !expect(':') || !readString(text)) {
                return false;
            }
            texts.insert(key, text);   // a key given twice keeps its last text, as a document does
            skipSpace();
            if (m_at == m_end) {
                return false;
            }
            const char next = *m_at++;
            if (next == '}') {
                return atEnd();
            }
            if (next != ',') {
                return false;
            }
        }
    }

private:
    void skipSpace() {
        while (m_at < m_end && (*m_at == ' ' || *m_at == '\n' || *m_at == '\r' || *m_at == '\t')) {
            ++m_at;
        }
    }
    bool expect(char c) {
        skipSpace();
        if (m_at == m_end || *m_at != c) {
            return false;
        }
        ++m_at;
        return true;
    }
    bool atEnd() {
        skipSpace();
        return m_at == m_end;
    }
    bool hex4(char16_t& unit) {
        if (m_end - m_at < 4) {
            return false;
        }
        unit = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = *m_at++;
            const int digit = c >= '0' && c <= '9'   ? c - '0'
                              : c >= 'a' && c <= 'f' ? c - 'a' + 10
                              : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                     : -1;
            if (digit < 0) {
                return false;
            }
            unit = static_cast<char16_t>(unit * 16 + digit);
        }
        return true;
    }
    // A string: the bytes up to the closing quote are UTF-8; escapes are taken apart only where there are any.
    bool readString(QString& out) {
        if (!expect('"')) {
            return false;
        }
        const char* start = m_at;
        while (m_at < m_end && *m_at != '"' && *m_at != '\\' && static_cast<unsigned char>(*m_at) >= 0x20) {
            ++m_at;
        }
        if (m_at == m_end || static_cast<unsigned char>(*m_at) < 0x20) {
            return false;
        }
        out = QString::fromUtf8(start, m_at - start);
        while (*m_at == '\\') {
            ++m_at;
            if (m_at == m_end) {
                return false;
            }
            const char escaped = *m_at++;
            switch (escaped) {
            case '"':
            case '\\':
            case '/':
                out.append(QLatin1Char(escaped));
                break;
            case 'b':
                out.append(u'\b');
                break;
            case 'f':
                out.append(u'\f');
                break;
            case 'n':
                out.append(u'\n');
                break;
            case 'r':
                out.append(u'\r');
                break;
            case 't':
                out.append(u'\t');
                break;
            case 'u': {
                char16_t unit = 0;
                if (!hex4(unit)) {
                    return false;
                }
                out.append(QChar(unit));
                break;
            }
            default:
                return false;
            }
            start = m_at;
            while (m_at < m_end && *m_at != '"' && *m_at != '\\' && static_cast<unsigned char>(*m_at) >= 0x20) {
                ++m_at;
            }
            if (m_at == m_end || static_cast<unsigned char>(*m_at) < 0x20) {
                return false;
            }
            out.append(QString::fromUtf8(start, m_at - start));
        }
        ++m_at;   // the closing quote
        return true;
    }

    const char* m_at;
    const char* m_end;
};

bool loadInto(Table& t, const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return false;
    }
    const QByteArray bytes = file.readAll();
    QHash<QString, QString> texts;
    texts.reserve(2048);
    if (!FlatTextObject(bytes).readInto(texts)) {
        const QJsonDocument doc = QJsonDocument::fromJson(bytes);
        if (!doc.isObject()) {
            return false;
        }
        texts.clear();
        const QJsonObject object = doc.object();
        for (auto it = object.begin(); it != object.end(); ++it) {
            texts.insert(it.key(), it.value().toString());
        }
    }
    t.texts = std::move(texts);
    t.loaded = true;
    return true;
}

}   // namespace

QString localized(const QString& key) {
    Table& t = table();
    std::lock_guard lock(t.mutex);
    if (!t.loaded) {
        loadInto(t, QStringLiteral(":/strings/en.json"));
        t.loaded = true;
    }
    const auto it = t.texts.constFind(key);
    return it == t.texts.constEnd() ? key : *it;
}

bool loadStringTableForTesting(const QString& path) {
    Table& t = table();
    std::lock_guard lock(t.mutex);
    return loadInto(t, path);
}

}   // namespace platform
