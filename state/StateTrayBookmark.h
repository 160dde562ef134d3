#pragma once

#include <QtCore/QString>
#include <QtCore/QVariant>

#include <cstdint>
#include <optional>

// The loaded state's package, followed when it is moved or renamed inside the tray: its path with the device and
// inode of its folder. Resolving answers the path while it still names the same folder, else the folder with that
// device and inode found inside the tray root (real folders only, links never followed, a bounded depth); a
// package outside the root, or gone, resolves to nothing.
class StateTrayBookmark {
public:
    static std::optional<StateTrayBookmark> make(const QString& path);

    [[nodiscard]] std::optional<QString> resolve(const QString& trayRoot);
    [[nodiscard]] const QString& path() const { return m_path; }

    // As kept with the working state: [path, device, inode].
    [[nodiscard]] QVariant toData() const;
    static std::optional<StateTrayBookmark> fromData(const QVariant& data);

    // Whether the path lies inside the root, compared by whole components ("/a/rootX" is not inside "/a/root").
    [[nodiscard]] static bool isInside(const QString& path, const QString& root);

private:
    QString m_path;
    uint64_t m_device = 0;
    uint64_t m_inode = 0;
};
