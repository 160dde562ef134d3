#pragma once

#include "saving/FileNameBuilder.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class MySinglePic;

// One file of an item's move: from where to where, and whether a number had to be added to the base name.
struct FileMove {
    QString oldPath;
    QString newPath;
    bool numbered = false;
    bool operator==(const FileMove&) const = default;
};
using FileMoveList = std::vector<FileMove>;

// Plans the moves of an item's files under a new base name: the item's own file first, then one move per companion
// extension (the group partner's file, the sidecars), all under one new base name, the first free one of "base",
// "base 2", "base 3" ... Used by the rename run and by the move to another folder.
class FileMovePlanner {
public:
    // Whether something holds a path (the file system, or a run's picture of the folder after its moves).
    using Exists = std::function<bool(const QString& path)>;

    // verifiedNamesForImage: the moves for the first free name derived from the new base path (its own extension
    // is dropped; the item's extensions are used, corrected in case with modifications). The attempts start at
    // `counter` (0: no number; then 2, 3 ...), which ends one above the number used. Empty for an empty, "." or ".."
    // name and when no free name was found. Callers pass names that passed FileNameRule, so the new paths lie in the
    // folder of the base path.
    [[nodiscard]] static FileMoveList verifiedNamesForImage(const MySinglePic& pic, const QString& newBasePath,
                                                            int64_t& counter, bool withModifications,
                                                            FileNameBuilder::SuffixCase suffixCase,
                                                            const Exists& exists);
    // One attempt: none when one of the new paths exists.
    [[nodiscard]] static std::optional<FileMoveList> verifiedNamesWithOldBase(
        const QString& oldBase, const QString& newBase, const QStringList& extensions, int64_t counter,
        bool withModifications, FileNameBuilder::SuffixCase suffixCase, const Exists& exists);
    // The item's own extension followed by its companion extensions.
    [[nodiscard]] static QStringList extensionsOf(const MySinglePic& pic);
};
