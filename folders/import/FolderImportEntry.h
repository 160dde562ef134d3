#pragma once

#include "folders/FolderReference.h"

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariantMap>

#include <cstdint>
#include <optional>

class MySingleFolder;

// One folder to create or to add files to, made of a drop by the import pipeline and turned into a queued folder
// record by the collection. The folders it names are open folders of the collection (main thread).
struct FolderImportEntry {
    QString path;
    // The file manager's name of the folder: the entries of one drop are sorted by it.
    QString displayName;
    QVariantMap keyStatesAtImport;
    // The whole folder is imported through this reference; none for named files.
    std::optional<FolderReference> bookmarkData;
    // Only these files of the folder are imported; none for the whole folder.
    std::optional<QStringList> images;
    // The open folder that receives the named files.
    MySingleFolder* oldFolder = nullptr;
    // The folder whose import found this one as a subfolder, and its level below the folder the user opened.
    MySingleFolder* parent = nullptr;
    std::optional<int64_t> depth;
    // A retry after the unreachable-files alert: failures are then dropped without another alert.
    bool isErrorDone = false;
};
