#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariantMap>

#include <map>
#include <optional>
#include <utility>
#include <vector>

// The real exiftool program as an independent oracle for the readers' tests. Tests call
// GTEST_SKIP() when exiftoolAvailable() is false.
namespace testing_support {

bool exiftoolAvailable();

// One tag as `exiftool -v3` prints it: the directories it sits in (outermost first, e.g.
// {"IFD0", "ExifIFD"}), its name and printed value, its id ("0x9003" or "'mvhd'"), and the hex dump of
// its value: the address of the dump's first line (for most containers the absolute file offset; check
// per container) and the bytes shown (a long value may be cut by exiftool).
struct OracleTag {
    QStringList directories;
    QString name;
    QString printedValue;
    QString tagId;
    qint64 byteCount = -1;
    QString format;   // "string[20]", "rational64u[3]", ...
    std::optional<qint64> address;
    QByteArray dumped;
    // The embedded document the tag belongs to ("DOC1" for a RAW file's JpgFromRaw, whose addresses exiftool
    // gives relative to that document); empty for the file itself.
    QString document;
    [[nodiscard]] QString directory() const { return directories.isEmpty() ? QString() : directories.last(); }
};

// Every tag of `exiftool -v3 -a FILE`; none when exiftool cannot run.
std::optional<std::vector<OracleTag>> exiftoolVerboseTags(const QString& path);

// The text of `exiftool -v3 -a FILE` itself, for what the parsed tags do not keep (such as the dump address of
// a box that exiftool names only as "Name (SubDirectory) -->"); none when exiftool cannot run.
std::optional<QString> exiftoolVerboseText(const QString& path);

// `exiftool -j -a -G1 -n <extraArgs> FILE` as a map of "Group:Tag" to value; none when exiftool cannot run.
std::optional<QVariantMap> exiftoolJson(const QString& path, const QStringList& extraArgs = {});
// exiftool's reading of a file's location (Composite latitude and longitude, signed degrees); none when it finds none.
std::optional<std::pair<double, double>> exiftoolLocation(const QString& path);
// The same for many files in one exiftool run, by the path as given; none when exiftool cannot run.
std::optional<std::map<QString, QVariantMap>> exiftoolJsonForFiles(const QStringList& paths,
                                                                   const QStringList& extraArgs);

// Every tag of many files in one exiftool run, by the path as given (`exiftoolJsonForFiles` with `-G1:2:3:4`), keyed
// "Group1:Category:Document[:CopyN]:Tag" so that no tag hides another of the same name ("ExifIFD:Time:Main:CreateDate";
// the category is exiftool's family 2, "Time" for dates). QuickTime times are read as UTC (`-api QuickTimeUTC=1`) and
// printed with the offset of the local zone (TZ); none when exiftool cannot run.
std::optional<std::map<QString, QVariantMap>> exiftoolGroupedTagsForFiles(const QStringList& paths);

// Copies a file of the real fixtures (relative path, e.g. "jpeg/Canon.jpg") into `dir`, writable, and
// answers the copy's path; empty when the fixture is missing.
QString copyRealFixture(const QString& relativePath, const QString& dir);

// Relative paths ("jpeg/Canon.jpg") of the real fixtures in one folder, sorted.
QStringList realFixtureFiles(const QString& folder);

}   // namespace testing_support
