#pragma once

#include <QtCore/QString>

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

// A persistent reference to a folder: its path together with the device and inode of the directory
// found there when the reference was made (the Linux stand-in for a bookmark).
//
// The reference resolves while the same directory (same device and inode) is still at the path. A
// folder renamed or moved on disk cannot be followed by its path alone, so its reference then no longer
// resolves; nor does it once another directory has taken the old path.
class FolderReference {
public:
    // The reference of what is at the path now; none when nothing can be found there.
    [[nodiscard]] static std::optional<FolderReference> forPath(const QString& path);
    // A reference restored from its stored parts.
    FolderReference(QString path, uint64_t device, uint64_t inode)
        : m_path(std::move(path)), m_device(device), m_inode(inode) {}

    [[nodiscard]] const QString& path() const { return m_path; }
    [[nodiscard]] uint64_t device() const { return m_device; }
    [[nodiscard]] uint64_t inode() const { return m_inode; }

    // The path while the referenced directory is still there; else the empty string.
    [[nodiscard]] QString resolvedPath() const;

    // While one lives, resolvedPath() on its thread answers a reference as it resolved first in the scope: one look
    // at the folder instead of one per call, where the steps of one short task (taking in or saving one file) ask for
    // their folder again and again. Scopes nest; the innermost keeps the answers.
    class ResolutionScope {
    public:
        ResolutionScope();
        ~ResolutionScope();
        ResolutionScope(const ResolutionScope&) = delete;
        ResolutionScope& operator=(const ResolutionScope&) = delete;

    private:
        friend class FolderReference;
        ResolutionScope* m_previous = nullptr;
        std::vector<std::pair<FolderReference, QString>> m_answers;
    };

    // The numbers first: a scope's answers are searched by comparing references, and most differ there.
    bool operator==(const FolderReference& other) const {
        return m_inode == other.m_inode && m_device == other.m_device && m_path == other.m_path;
    }

private:
    QString m_path;
    uint64_t m_device = 0;
    uint64_t m_inode = 0;
};
