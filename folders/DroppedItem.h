#pragma once

#include "folders/FolderReference.h"

#include <QtCore/QString>

#include <optional>

// One thing dropped or opened: a folder (with the reference that reaches it), a GPX track, a state package, or a
// plain file. The folder reference stands where a security-scoped bookmark stood.
struct DroppedItem {
    QString path;
    std::optional<FolderReference> bookmarkData;   // a folder
    std::optional<FolderReference> gpxBookmark;   // a GPX file
    bool isProject = false;   // a state package

    [[nodiscard]] bool isFolder() const { return bookmarkData.has_value(); }
    bool operator==(const DroppedItem&) const = default;
};
