#pragma once

#include <QtCore/QString>

class MySinglePic;

// The texts by which the quick selections and their menus sort media into file types.
namespace quick_selection_texts {

// The upper-cased extension of the item's file name ("CR2").
[[nodiscard]] QString normalizedExtensionForPic(const MySinglePic& pic);
// The item's type text: "JPG", "HEIC", "RAW: CR2" ..., with its group partner named ("JPG, Live Photo Movie",
// "RAW: CR2, + JPG"); the normalized extension for a format without a text of its own.
[[nodiscard]] QString typeStringForPic(const MySinglePic& pic);
// "AAE" and "XMP" (any case) are the sidecars the quick selections count.
[[nodiscard]] bool isExtensionRealSidecar(const QString& extension);

}   // namespace quick_selection_texts
