#pragma once

#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <QtCore/QVariantMap>

#include <optional>

// The plain steps of storing a state into the tray: where a new package goes and what of an older version's
// summary a new version keeps.
class StateTrayStore {
public:
    // The path of a new package in the folder, named after the moment of storing ("yyyy-MM-dd HH-mm-ss"). Two
    // stores in the same second would share the name; the second gets " 2" (then " 3", ...) so that it never
    // writes into or replaces an existing package.
    [[nodiscard]] static QString newPackagePath(const QString& folder, const QDateTime& localTime);

    // The user's name and note carried into a new version: each taken from the old version when set there, else
    // from the working state's own; a name equal to the default title is not kept. None when nothing is kept.
    [[nodiscard]] static std::optional<QVariantMap> carriedUserData(const QVariantMap& oldData,
                                                                    const QVariantMap& currentData,
                                                                    const QString& defaultTitle);

    // A package path relative to the tray root ("sub/name.vaneing"); a path outside the root, or too short to
    // be inside it, comes back unchanged.
    [[nodiscard]] static QString trayPath(const QString& fullPath, const QString& trayRoot);
};
