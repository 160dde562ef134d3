#include "tests/support/ExifToolOracle.h"

#include "tests/support/TestSupport.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>

namespace testing_support {
namespace {

std::optional<QByteArray> runExiftool(const QStringList& args) {
    const QString program = requiredProgram(QStringLiteral("exiftool"));
    if (program.isEmpty()) {
        return std::nullopt;
    }
    QProcess process;
    process.start(program, args);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit) {
        return std::nullopt;
    }
    return process.readAllStandardOutput();
}

// "  | | " → 2: the nesting depth of a -v3 line.
int depthOf(const QString& line, int* textStart) {
    int depth = 0;
    int i = 0;
    while (i < line.size()) {
        if (line[i] == u' ') {
            ++i;
        } else if (line[i] == u'|' && i + 1 < line.size() && line[i + 1] == u' ') {
            ++depth;
            i += 2;
        } else {
            break;
        }
    }
    *textStart = i;
    return depth;
}

}   // namespace

bool exiftoolAvailable() { return !requiredProgram(QStringLiteral("exiftool")).isEmpty(); }

std::optional<std::vector<OracleTag>> exiftoolVerboseTags(const QString& path) {
    const auto output = runExiftool({QStringLiteral("-v3"), QStringLiteral("-a"), path});
    if (!output) {
        return std::nullopt;
    }
    static const QRegularExpression directoryLine(QStringLiteral(R"(^\+ \[(\S+) directory)"));
    static const QRegularExpression tagHeader(QStringLiteral(R"(^- Tag (\S+) \((\d+) bytes(?:, ([^)]*))?\):)"));
    // QuickTime ItemList and Keys values: "- Tag '1.5', Type='data', Flags=0x1 (UTF-8), Lang=0x0000 (24 bytes):".
    static const QRegularExpression itemTagHeader(
        QStringLiteral(R"(^- Tag ('[^']*'), Type='[^']*', Flags=\S+ \(([^)]*)\).* \((\d+) bytes(?:, [^)]*)?\):)"));
    static const QRegularExpression hexLine(QStringLiteral(R"(^\s*([0-9a-f]+): ((?:[0-9a-f]{2} ?)+))"));
    static const QRegularExpression nameLine(QStringLiteral(R"(^(?:\d+\)\s+)?([A-Za-z0-9_-]+) = ?(.*)$)"));
    static const QRegularExpression documentStart(QStringLiteral(R"(^--- (DOC[0-9-]+):)"));
    static const QRegularExpression documentEnd(QStringLiteral(R"(^-{20,}$)"));

    std::vector<OracleTag> tags;
    QStringList directories;   // by depth
    // Embedded documents interrupt the walk of their parent, which resumes after the document's end line.
    std::vector<std::pair<QString, QStringList>> documents;
    std::optional<OracleTag> pending;
    bool inDump = false;
    auto finish = [&] {
        if (pending) {
            tags.push_back(*pending);
            pending.reset();
        }
        inDump = false;
    };
    for (const QString& rawLine : QString::fromUtf8(*output).split(u'\n')) {
        int start = 0;
        const int depth = depthOf(rawLine, &start);
        const QString text = rawLine.mid(start);
        if (auto m = documentStart.match(rawLine); m.hasMatch()) {
            finish();
            documents.emplace_back(m.captured(1), directories);
            directories.clear();
            continue;
        }
        if (!documents.empty() && documentEnd.match(rawLine).hasMatch()) {
            finish();
            directories = documents.back().second;
            documents.pop_back();
            continue;
        }
        if (auto m = directoryLine.match(text); m.hasMatch()) {
            finish();
            directories = directories.mid(0, depth);
            directories.append(m.captured(1));
            continue;
        }
        if (pending && !pending->tagId.isEmpty()) {
            if (auto m = hexLine.match(text); m.hasMatch()) {
                if (!inDump) {
                    pending->address = m.captured(1).toLongLong(nullptr, 16);
                    inDump = true;
                }
                pending->dumped += QByteArray::fromHex(m.captured(2).remove(u' ').toLatin1());
                continue;
            }
            if (inDump && text.startsWith(QLatin1String("[snip"))) {
                continue;
            }
        }
        if (pending && pending->tagId.isEmpty()) {
            if (auto m = tagHeader.match(text); m.hasMatch()) {
                pending->tagId = m.captured(1);
                pending->byteCount = m.captured(2).toLongLong();
                pending->format = m.captured(3);
                continue;
            }
            if (auto m = itemTagHeader.match(text); m.hasMatch()) {
                pending->tagId = m.captured(1);
                pending->byteCount = m.captured(3).toLongLong();
                pending->format = m.captured(2);
                continue;
            }
        }
        if (auto m = nameLine.match(text); m.hasMatch() && depth >= 1) {
            finish();
            OracleTag tag;
            tag.directories = directories.mid(0, depth);
            tag.name = m.captured(1);
            tag.printedValue = m.captured(2);
            tag.document = documents.empty() ? QString() : documents.back().first;
            pending = tag;
            continue;
        }
        if (inDump) {
            finish();
        }
    }
    finish();
    return tags;
}

std::optional<QString> exiftoolVerboseText(const QString& path) {
    const auto output = runExiftool({QStringLiteral("-v3"), QStringLiteral("-a"), path});
    if (!output) {
        return std::nullopt;
    }
    return QString::fromUtf8(*output);
}

std::optional<std::pair<double, double>> exiftoolLocation(const QString& path) {
    const std::optional<QVariantMap> tags = exiftoolJson(path);
    if (!tags) {
        return std::nullopt;
    }
    const QVariant lat = tags->value(QStringLiteral("Composite:GPSLatitude"));
    const QVariant lon = tags->value(QStringLiteral("Composite:GPSLongitude"));
    if (!lat.isValid() || !lon.isValid()) {
        return std::nullopt;
    }
    return std::pair<double, double>{lat.toDouble(), lon.toDouble()};
}

std::optional<QVariantMap> exiftoolJson(const QString& path, const QStringList& extraArgs) {
    QStringList args{QStringLiteral("-j"), QStringLiteral("-a"), QStringLiteral("-G1"), QStringLiteral("-n")};
    args += extraArgs;
    args += path;
    const auto output = runExiftool(args);
    if (!output) {
        return std::nullopt;
    }
    const QJsonArray array = QJsonDocument::fromJson(*output).array();
    if (array.isEmpty()) {
        return QVariantMap();
    }
    return array.first().toObject().toVariantMap();
}

std::optional<std::map<QString, QVariantMap>> exiftoolJsonForFiles(const QStringList& paths,
                                                                   const QStringList& extraArgs) {
    QStringList args{QStringLiteral("-j"), QStringLiteral("-a"), QStringLiteral("-G1"), QStringLiteral("-n")};
    args += extraArgs;
    args += paths;
    const auto output = runExiftool(args);
    if (!output) {
        return std::nullopt;
    }
    std::map<QString, QVariantMap> byPath;
    for (const QJsonValue& file : QJsonDocument::fromJson(*output).array()) {
        const QVariantMap tags = file.toObject().toVariantMap();
        byPath[tags.value(QStringLiteral("SourceFile")).toString()] = tags;
    }
    return byPath;
}

std::optional<std::map<QString, QVariantMap>> exiftoolGroupedTagsForFiles(const QStringList& paths) {
    // The later -G replaces the -G1 of exiftoolJsonForFiles.
    const QStringList args{QStringLiteral("-G1:2:3:4"), QStringLiteral("-api"), QStringLiteral("QuickTimeUTC=1")};
    return exiftoolJsonForFiles(paths, args);
}

QString copyRealFixture(const QString& relativePath, const QString& dir) {
    const auto root = realFixturesDir();
    if (!root) {
        return {};
    }
    const QString source = QDir(*root).filePath(relativePath);
    const QString target = QDir(dir).filePath(QFileInfo(relativePath).fileName());
    QFile::remove(target);
    if (!QFile::copy(source, target)) {
        return {};
    }
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    return target;
}

QStringList realFixtureFiles(const QString& folder) {
    const auto root = realFixturesDir();
    if (!root) {
        return {};
    }
    QStringList out;
    const QDir dir(QDir(*root).filePath(folder));
    for (const QString& name : dir.entryList(QDir::Files, QDir::Name)) {
        out.append(folder + u'/' + name);
    }
    return out;
}

}   // namespace testing_support
