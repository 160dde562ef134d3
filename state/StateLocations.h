#pragma once

#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>

// Where saved working states live, and the names of their members. The support folder is the XDG data folder's
// "horaVane" (platform::supportFolderPath(), never a shared temporary folder); the quit-time state is loose files
// in it, state packages are folders named "*.vaneing" in the tray root below it.
class StateLocations {
public:
    // Members: inside a package under these names, as quit-time files with kQuitTimeSuffix.
    static inline const QString kSavedFolders = QStringLiteral("savedFolders");
    static inline const QString kSavedAdditionalData = QStringLiteral("savedAdditionalData");
    static inline const QString kSavedThumbs = QStringLiteral("savedThumbs");
    static inline const QString kSavedThumbsLocations = QStringLiteral("savedThumbsLocations");
    static inline const QString kSavedWindowsData = QStringLiteral("savedWindowsData");
    static inline const QString kSavedTrayPreviewData = QStringLiteral("savedTrayPreviewData");
    static inline const QString kSavedPreviewImage = QStringLiteral("savedPreviewImage");
    static inline const QString kQuitTimeSuffix = QStringLiteral("_v6");
    static inline const QString kPackageExtension = QStringLiteral("vaneing");

    static inline const QString kTrayRootName = QStringLiteral("projectsTray");
    static inline const QString kTempStateFolderName = QStringLiteral("_tempState_willBeDeleted!");
    static inline const QString kStatesToVerifyName = QStringLiteral("statesToVerify.localized");

    // Where a state's members are: the quit-time files of a support folder, or a package's members.
    struct Members {
        QString folders;
        QString additionalData;
        QString thumbs;
        QString thumbsLocations;   // packages only
        QString windowsData;   // packages only
        QString trayPreviewData;   // packages only
        QString previewImage;   // packages only
    };
    [[nodiscard]] static Members quitTimeMembers(const QString& supportFolder);
    [[nodiscard]] static Members packageMembers(const QString& packagePath);

    // The tray root in the support folder, made (mode 0700) when missing; empty when it cannot be made.
    [[nodiscard]] static QString trayRoot(const QString& supportFolder);
    [[nodiscard]] static QString tempStateFolder(const QString& supportFolder);

    // The package's name for a moment of storing: "yyyy-MM-dd HH-mm-ss.vaneing" in local time.
    [[nodiscard]] static QString packageName(const QDateTime& localTime);

    // Whether `path` lies inside the tray root. Both are made canonical first (symbolic links and ".." resolved),
    // and then compared by whole path components: a root "/a/projectsTray" does not hold
    // "/a/projectsTray-old/x.vaneing". None when the path is not inside; else the path inside the root
    // ("sub/name.vaneing").
    [[nodiscard]] static std::optional<QString> pathInsideTrayRoot(const QString& path, const QString& trayRoot);
    // The first of the paths that lies in the tray root, as pathInsideTrayRoot decides; none when none does.
    [[nodiscard]] static std::optional<QString> firstPackageInTray(const QStringList& paths, const QString& trayRoot);
};
