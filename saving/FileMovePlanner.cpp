#include "saving/FileMovePlanner.h"

#include "media/item/ItemKeys.h"
#include "media/item/ItemParts.h"
#include "media/item/ItemQueries.h"

namespace {

// Numbers tried before a name counts as not to be found; no folder holds this many files of one name.
constexpr int64_t kMaxNumber = 1000000;

}   // namespace

QStringList FileMovePlanner::extensionsOf(const MySinglePic& pic) {
    QStringList extensions{FileNameBuilder::pathExtension(mediaItem::spName(pic))};
    for (const QString& extension : mediaItem::spSidecarExtensions(pic)) {
        if (extension != mediaItem::kXmpMasterMarker) {
            extensions.append(extension);
        }
    }
    return extensions;
}

FileMoveList FileMovePlanner::verifiedNamesForImage(const MySinglePic& pic, const QString& newBasePath,
                                                    int64_t& counter, bool withModifications,
                                                    FileNameBuilder::SuffixCase suffixCase, const Exists& exists) {
    const QString oldPath = mediaItem::spPath(pic);
    const QString oldBase = FileNameBuilder::deletingPathExtension(oldPath);
    const QString newBase = FileNameBuilder::deletingPathExtension(newBasePath);
    const qsizetype slash = newBasePath.lastIndexOf(u'/');
    const QString newName = newBase.mid(slash + 1);
    if (slash < 0 || newName.isEmpty() || newName == QStringLiteral(".") || newName == QStringLiteral("..")) {
        return {};
    }
    const QStringList extensions = extensionsOf(pic);
    int64_t attempt = counter;
    std::optional<FileMoveList> moves;
    while (!moves && attempt <= kMaxNumber) {
        moves = verifiedNamesWithOldBase(oldBase, newBase, extensions, attempt, withModifications, suffixCase, exists);
        attempt = attempt == 0 ? 2 : attempt + 1;
    }
    counter = attempt;
    return moves.value_or(FileMoveList{});
}

std::optional<FileMoveList> FileMovePlanner::verifiedNamesWithOldBase(const QString& oldBase, const QString& newBase,
                                                                      const QStringList& extensions, int64_t counter,
                                                                      bool withModifications,
                                                                      FileNameBuilder::SuffixCase suffixCase,
                                                                      const Exists& exists) {
    const bool numbered = counter >= 2;
    const QString targetBase = numbered ? QStringLiteral("%1 %2").arg(newBase).arg(counter) : newBase;
    FileMoveList moves;
    moves.reserve(extensions.size());
    for (const QString& extension : extensions) {
        FileMove move;
        move.numbered = numbered;
        if (extension.isEmpty()) {
            move.oldPath = oldBase;
            move.newPath = targetBase;
        } else {
            const QString corrected =
                withModifications ? FileNameBuilder::correctedExtension(extension, suffixCase) : extension;
            move.oldPath = oldBase + u'.' + extension;
            move.newPath = targetBase + u'.' + corrected;
        }
        if (exists(move.newPath)) {
            return std::nullopt;
        }
        moves.push_back(std::move(move));
    }
    return moves;
}
