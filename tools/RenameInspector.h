#pragma once

#include "saving/RenameTemplate.h"

#include <QtCore/QStringList>
#include <QtCore/QVariantMap>

#include <functional>
#include <vector>

class RunUi;

// Renames files as the application's rename run does, for maintainers and tests (horavane-inspect --rename): each
// file is taken into an item as the import takes it (folders/import/MediaFileImport.h), one folder record per folder, and
// the files of one base name are grouped as the import groups them (a camera RAW file with a JPEG or HEIF file of
// the same name, a photo with the movie of its Live Photo, and sidecars "xmp" and "aae" with the medium they belong
// to). The items are numbered in source order (new date, then name), and one rename phase runs over all folders with
// the given template and the application's registered settings, never the user's.
//
// The answer holds one report per path given, in order: {"path", "newPath", "errors": [action error ids of its
// item]}; {"path", "error"} for a file that is not taken in.
class RenameInspector {
public:
    // `ui` receives the run's progress (none: a silent one).
    [[nodiscard]] static std::vector<QVariantMap> rename(const RenameTemplate& renameTemplate, const QStringList& paths,
                                                         RunUi* ui = nullptr);
    // The file was not taken in or not renamed (a numbered name, a missing companion or a reported leading dot
    // still count as renamed).
    [[nodiscard]] static bool hasError(const QVariantMap& report);
};
