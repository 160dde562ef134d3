#include "platform/FileNames.h"

#include <cstdint>
#include <dirent.h>

namespace platform {

namespace {

constexpr char16_t kKeptByteBase = 0xDC00;   // a kept byte b (0x80 to 0xFF) is the code unit 0xDC00 + b
constexpr char16_t kReplacement = 0xFFFD;

bool isKeptByte(char16_t unit) { return unit >= kKeptByteBase + 0x80 && unit <= kKeptByteBase + 0xFF; }

// The length of the valid UTF-8 sequence at `at` (1 to 4) and its code point; 0 when the byte there begins none.
// Overlong forms, surrogates and code points above U+10FFFF are not valid.
int validSequence(const uint8_t* bytes, qsizetype size, qsizetype at, char32_t& codePoint) {
    const uint8_t lead = bytes[at];
    if (lead < 0x80) {
        codePoint = lead;
        return 1;
    }
    int length = 0;
    char32_t value = 0;
    char32_t minimum = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        value = lead & 0x1F;
        minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        value = lead & 0x0F;
        minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        value = lead & 0x07;
        minimum = 0x10000;
    } else {
        return 0;
    }
    if (at + length > size) {
        return 0;
    }
    for (int i = 1; i < length; ++i) {
        const uint8_t next = bytes[at + i];
        if ((next & 0xC0) != 0x80) {
            return 0;
        }
        value = (value << 6) | (next & 0x3F);
    }
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        return 0;
    }
    codePoint = value;
    return length;
}

void appendUtf8(QByteArray& out, char32_t c) {
    if (c < 0x80) {
        out.append(char(c));
    } else if (c < 0x800) {
        out.append(char(0xC0 | (c >> 6)));
        out.append(char(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.append(char(0xE0 | (c >> 12)));
        out.append(char(0x80 | ((c >> 6) & 0x3F)));
        out.append(char(0x80 | (c & 0x3F)));
    } else {
        out.append(char(0xF0 | (c >> 18)));
        out.append(char(0x80 | ((c >> 12) & 0x3F)));
        out.append(char(0x80 | ((c >> 6) & 0x3F)));
        out.append(char(0x80 | (c & 0x3F)));
    }
}

}   // namespace

QString decodeFileName(QByteArrayView bytes) {
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
    const qsizetype size = bytes.size();
    QString name;
    name.reserve(size);
    for (qsizetype at = 0; at < size;) {
        char32_t codePoint = 0;
        const int length = validSequence(data, size, at, codePoint);
        if (length == 0) {
            name.append(QChar(char16_t(kKeptByteBase + data[at])));
            ++at;
            continue;
        }
        if (codePoint >= 0x10000) {
            name.append(QChar(QChar::highSurrogate(codePoint)));
            name.append(QChar(QChar::lowSurrogate(codePoint)));
        } else {
            name.append(QChar(char16_t(codePoint)));
        }
        at += length;
    }
    return name;
}

QByteArray encodeFileName(const QString& path) {
    const qsizetype size = path.size();
    // Nearly every path is plain ASCII: its bytes are its code units, copied in one pass.
    QByteArray bytes(size, Qt::Uninitialized);
    const char16_t* units = reinterpret_cast<const char16_t*>(path.constData());
    char* to = bytes.data();
    qsizetype plain = 0;
    while (plain < size && units[plain] < 0x80) {
        to[plain] = static_cast<char>(units[plain]);
        ++plain;
    }
    if (plain == size) {
        return bytes;
    }
    bytes.truncate(plain);
    for (qsizetype i = plain; i < size; ++i) {
        const char16_t unit = path.at(i).unicode();
        if (unit < 0x80) {
            bytes.append(char(unit));
        } else if (isKeptByte(unit)) {
            bytes.append(char(unit - kKeptByteBase));
        } else if (QChar::isHighSurrogate(unit) && i + 1 < size && QChar::isLowSurrogate(path.at(i + 1).unicode())) {
            appendUtf8(bytes, QChar::surrogateToUcs4(unit, path.at(i + 1).unicode()));
            ++i;
        } else if (QChar::isSurrogate(unit)) {
            appendUtf8(bytes, kReplacement);   // no name decodes to it
        } else {
            appendUtf8(bytes, unit);
        }
    }
    return bytes;
}

namespace {

// The positions of kept bytes: lone code units of the kept range (a low surrogate after a high one is half of a pair).
template <typename Visit>
void forEachKeptByte(const QString& path, Visit&& visit) {
    const qsizetype size = path.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t unit = path.at(i).unicode();
        if (QChar::isHighSurrogate(unit) && i + 1 < size && QChar::isLowSurrogate(path.at(i + 1).unicode())) {
            ++i;
        } else if (isKeptByte(unit) && !visit(i)) {
            return;
        }
    }
}

}   // namespace

bool hasUndecodableBytes(const QString& path) {
    bool found = false;
    forEachKeptByte(path, [&found](qsizetype) {
        found = true;
        return false;
    });
    return found;
}

QString displayFileName(const QString& path) {
    QString shown = path;
    forEachKeptByte(path, [&shown](qsizetype at) {
        shown[at] = QChar(kReplacement);
        return true;
    });
    return shown;
}

std::optional<QStringList> folderEntryNames(const QString& folder) {
    DIR* dir = ::opendir(encodeFileName(folder).constData());
    if (!dir) {
        return std::nullopt;
    }
    QStringList names;
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArrayView name(entry->d_name);
        if (name != "." && name != "..") {
            names.append(decodeFileName(name));
        }
    }
    ::closedir(dir);
    return names;
}

}   // namespace platform
