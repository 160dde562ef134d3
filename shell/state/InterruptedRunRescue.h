#pragma once

#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <QtCore/QStringList>

// A working state that a run parked in the temporary state folder to delete it, but did not get to delete,
// is turned into a state package in the tray's folder of states to verify at the next launch, so that nothing
// is lost. Paths: the temporary state folder and the tray root lie in the support folder.
class InterruptedRunRescue {
public:
    static inline const QString kTempStateFolderName = QStringLiteral("_tempState_willBeDeleted!");
    static inline const QString kTrayRootName = QStringLiteral("projectsTray");
    static inline const QString kStatesToVerifyName = QStringLiteral("statesToVerify.localized");
    static inline const QString kDeletedPackageName = QStringLiteral("_tempDeletedState.vaneing");

    struct Outcome {
        bool rescued = false;   // a package now waits in the folder of states to verify
        QString packagePath;
        // Paths that could neither be moved nor removed; shown to the user when the temporary folder cannot be
        // deleted either.
        QStringList failedPaths;
        bool temporaryFolderLeft = false;   // the temporary state folder could not be deleted
    };

    // Runs the rescue in the support folder; `now` names the package ("yyyy-MM-dd HH-mm-ss", local time).
    static Outcome run(const QString& supportFolder, const QDateTime& now);

private:
    static Outcome rescueDeletedPackage(const QString& package, const QString& statesToVerify, const QString& target,
                                        const QString& tempFolder);
    static Outcome rescueQuitFiles(const QString& tempFolder, const QString& foldersFile, const QString& statesToVerify,
                                   const QString& target);
    static void finishPackage(const QString& statesToVerify, const QString& target, const QString& name);
};
