#pragma once

#include "media/EditMode.h"

#include <QtGui/QColor>
#include <QtGui/QIcon>
#include <QtGui/QImage>

#include <vector>

namespace sidebar {

// What a folder's icon shows: its colour slot, its shape (edit mode, whole folder or chosen files) and whether it
// is disconnected.
struct FolderIconFacts {
    int colorIndex = 0;
    int colorCount = 8;   // the palette's size
    bool monoColors = false;
    EditMode editMode = EditMode::Folder;
    bool isAdvanced = false;   // only chosen files of the folder were imported
    bool isDisconnected = false;
};

// Icon kinds: for a light background (full colour), for a dark one (light colour), and the mono warning glyph.
enum class FolderIconType { Light = 1, Dark = 2, MonoAlert = 3 };

// 1 to 4: the edit mode, plus 2 for a folder of chosen files.
[[nodiscard]] int folderShapeMode(const FolderIconFacts& facts);
// "colour_shape_disconnected", the colour -1 in mono mode or beyond the palette.
[[nodiscard]] QString folderIconCacheString(const FolderIconFacts& facts);
// The cache key of an icon: "monoAlert" for the warning glyph, else "type_cacheString".
[[nodiscard]] QString folderIconCacheKey(const FolderIconFacts& facts, FolderIconType type);

// One bitmap of the 30 × 15 point icon at a scale: a ring with an inner square in the folder's colour, bars through
// it for a folder shifted as a whole, half of it and a dotted outline for a folder of chosen files, a warning
// glyph for a disconnected one. `dots` is the colour of the dotted outline.
[[nodiscard]] QImage folderIconImage(const FolderIconFacts& facts, const QColor& color, const QColor& dots,
                                     double scale, FolderIconType type, bool dark);
// The icon with one bitmap per scale (each scale once).
[[nodiscard]] QIcon folderIcon(const FolderIconFacts& facts, const QColor& color, const QColor& dots,
                               const std::vector<double>& scales, FolderIconType type, bool dark);

}   // namespace sidebar
