#include "shell/state/InterruptedRunRescue.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QLoggingCategory>

namespace {

Q_LOGGING_CATEGORY(lcRescue, "horavane.shell.rescue")

// The quit-time file names by version, newest first: folders, additional data, thumbnails.
struct StateFileNames {
    const char* folders;
    const char* additionalData;
    const char* thumbs;
};
constexpr StateFileNames kStateFileVersions[] = {
    {"savedFolders_v6", "savedAdditionalData_v6", "savedThumbs_v6"},
    {"savedFolders_v5", "savedAdditionalData_v5", "savedThumbs_v5"},
    {"savedFolders", "savedAdditionalData", "savedThumbs"},
};

bool removePath(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink()) {
        return true;
    }
    if (info.isDir() && !info.isSymLink()) {
        return QDir(path).removeRecursively();
    }
    return QFile::remove(path);
}

bool writeText(const QString& path, const QByteArray& text) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text) == text.size();
}

QString xmlEscaped(const QString& text) { return text.toHtmlEscaped(); }

}   // namespace

InterruptedRunRescue::Outcome InterruptedRunRescue::run(const QString& supportFolder, const QDateTime& now) {
    const QString tempFolder = QDir(supportFolder).filePath(kTempStateFolderName);
    if (supportFolder.isEmpty() || !QFileInfo(tempFolder).isDir()) {
        return {};
    }
    const QDir temp(tempFolder);
    const QString statesToVerify = QDir(supportFolder).filePath(kTrayRootName + QLatin1Char('/') + kStatesToVerifyName);
    const QString name = now.toString(QStringLiteral("yyyy-MM-dd HH-mm-ss"));
    const QString target = QDir(statesToVerify).filePath(name + QStringLiteral(".vaneing"));
    if (QFileInfo(temp.filePath(kDeletedPackageName)).isDir()) {
        Outcome outcome = rescueDeletedPackage(temp.filePath(kDeletedPackageName), statesToVerify, target, tempFolder);
        if (outcome.rescued) {
            finishPackage(statesToVerify, target, name);
        }
        return outcome;
    }
    for (const StateFileNames& names : kStateFileVersions) {
        const QString foldersFile = temp.filePath(QLatin1String(names.folders));
        if (QFileInfo::exists(foldersFile)) {
            Outcome outcome = rescueQuitFiles(tempFolder, foldersFile, statesToVerify, target);
            if (outcome.rescued) {
                finishPackage(statesToVerify, target, name);
            }
            return outcome;
        }
    }
    return {};
}

InterruptedRunRescue::Outcome InterruptedRunRescue::rescueDeletedPackage(const QString& package,
                                                                         const QString& statesToVerify,
                                                                         const QString& target,
                                                                         const QString& tempFolder) {
    Outcome outcome;
    if (QDir(package).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)) {
        // An empty package holds nothing to keep.
        if (!removePath(package)) {
            outcome.failedPaths << package;
        }
        return outcome;
    }
    const bool existed = QFileInfo(statesToVerify).isDir();
    if (!existed && !QDir().mkpath(statesToVerify)) {
        outcome.temporaryFolderLeft = !removePath(tempFolder);
        return outcome;
    }
    if (!QFileInfo::exists(target) && QDir().rename(package, target)) {
        outcome.rescued = true;
        outcome.packagePath = target;
        return outcome;
    }
    outcome.failedPaths << package;
    outcome.temporaryFolderLeft = !removePath(tempFolder);
    if (!existed) {
        removePath(statesToVerify);
    }
    return outcome;
}

InterruptedRunRescue::Outcome InterruptedRunRescue::rescueQuitFiles(const QString& tempFolder,
                                                                    const QString& foldersFile,
                                                                    const QString& statesToVerify,
                                                                    const QString& target) {
    Outcome outcome;
    if (QFileInfo::exists(target)) {
        outcome.temporaryFolderLeft = !removePath(tempFolder);
        return outcome;
    }
    const QDir temp(tempFolder);
    const QString folderName = QFileInfo(foldersFile).fileName();
    QString additionalData;
    QString thumbs;
    for (const StateFileNames& names : kStateFileVersions) {
        if (folderName == QLatin1String(names.folders)) {
            additionalData = temp.filePath(QLatin1String(names.additionalData));
            thumbs = temp.filePath(QLatin1String(names.thumbs));
        }
    }
    const auto writableOrAbsent = [](const QString& path) {
        const QFileInfo info(path);
        return !info.exists() || info.isWritable();
    };
    const bool existed = QFileInfo(statesToVerify).isDir();
    bool ok = QFileInfo(foldersFile).isWritable() && writableOrAbsent(additionalData) && writableOrAbsent(thumbs);
    if (ok) {
        if (!QDir().mkpath(target)) {
            outcome.temporaryFolderLeft = !removePath(tempFolder);
            return outcome;
        }
        ok = QFile::rename(foldersFile, QDir(target).filePath(QStringLiteral("savedFolders")));
    }
    if (!ok) {
        outcome.failedPaths << foldersFile << additionalData << thumbs;
    } else {
        for (const auto& [source, member] : {std::pair{additionalData, QStringLiteral("savedAdditionalData")},
                                             std::pair{thumbs, QStringLiteral("savedThumbs")}}) {
            if (!QFileInfo::exists(source) || QFile::rename(source, QDir(target).filePath(member))) {
                continue;
            }
            // What cannot be moved is not kept half: the source goes, and is listed only when it stays.
            if (!QFile::remove(source)) {
                outcome.failedPaths << source;
            }
        }
    }
    outcome.temporaryFolderLeft = !removePath(tempFolder);
    if (!ok) {
        if (!existed) {
            removePath(statesToVerify);
        }
        removePath(target);
        return outcome;
    }
    outcome.rescued = true;
    outcome.packagePath = target;
    return outcome;
}

void InterruptedRunRescue::finishPackage(const QString& statesToVerify, const QString& target, const QString& name) {
    // The file browser of the original platform shows the folder under a localized name; these files are kept
    // so that the tray can show the same name.
    const QString localized = QDir(statesToVerify).filePath(QStringLiteral(".localized"));
    if (!QFileInfo(localized).isDir() && QDir().mkpath(localized)) {
        writeText(QDir(localized).filePath(QStringLiteral("de.strings")),
                  QStringLiteral("\"statesToVerify\" = \" Bitte überprüfen!\";").toUtf8());
        writeText(QDir(localized).filePath(QStringLiteral("en.strings")),
                  QByteArrayLiteral("\"statesToVerify\" = \" Please verify!\";"));
    }
    const QString preview = QDir(target).filePath(QStringLiteral("savedTrayPreviewData"));
    if (!QFileInfo::exists(preview)) {
        const QString plist = QStringLiteral(
                                  "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                  "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                                  "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                                  "<plist version=\"1.0\">\n<dict>\n"
                                  "\t<key>activeFolderName</key>\n\t<string>%1</string>\n"
                                  "\t<key>isUndeletedState</key>\n\t<true/>\n"
                                  "</dict>\n</plist>\n")
                                  .arg(xmlEscaped(name));
        if (!writeText(preview, plist.toUtf8())) {
            qCWarning(lcRescue) << "could not write the preview data of" << target;
        }
    }
}
