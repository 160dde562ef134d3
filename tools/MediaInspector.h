#pragma once

#include "folders/FolderReference.h"
#include "tools/ReaderInspector.h"
#include "tools/RegisteredSettingsHub.h"

#include <QtCore/QString>
#include <QtCore/QVariantMap>

#include <cstdint>
#include <map>
#include <memory>

class MySingleFolder;
class MySinglePic;
class SingleItemSaveRun;

// The readers' report of a file (ReaderInspector::inspect) with the media item the import makes of it.
//
// An inspector object takes each file into a media item as the import does (folders/import/MediaFileImport.h),
// in one folder record per folder (single-item edit mode, the system time zone as source and target zone),
// and adds "item" (itemReport, as its JSON text: an InspectJson::Written of itemJson) and "unchanged" (the fileUnchangedState of a verification right after the
// intake); both are absent for a file the import would not take. It can also save such an item in place after
// giving it an own shift, through the application's own save (folders/SingleItemSaveRun.h). While it lives it is the
// application hub with the registered settings (RegisteredSettingsHub): the import and the save read every option as
// the application registers it.
class MediaInspector : public ReaderInspector {
public:
    // With its own hub of the registered settings, or with the hub given (which outlives it).
    MediaInspector();
    explicit MediaInspector(AppHub& hub);
    ~MediaInspector();
    MediaInspector(const MediaInspector&) = delete;
    MediaInspector& operator=(const MediaInspector&) = delete;

    // The registered settings the items are taken in and saved with.
    [[nodiscard]] platform::UserDefaults& userDefaults() const { return m_hub.userDefaults(); }
    // The hub the inspector's folders are made for.
    [[nodiscard]] AppHub& appHub() const { return m_hub; }

    QVariantMap inspectWithItem(const QString& path);
    // The item the import makes of the file, in its folder's record (kept while the inspector lives); none for a file
    // the import would not take.
    MySinglePic* takeIn(const QString& path);
    // Each file taken into an item as inspectWithItem() takes it, given an own shift of `seconds` and saved in place by
    // the run (the items of all the files are told to the run's undo journal first): per file, in order,
    // {"path", "item" (itemReport after the save, as its JSON text), "saveErrors" (the error ids reported for the
    // item)};
    // {"path", "error"} for a file that cannot be read or that the import would not take.
    std::vector<QVariantMap> saveWithShift(const QStringList& paths, double seconds, SingleItemSaveRun& run);
    // The item after the intake: "spType", "fileFormatType", "tiffHeaderStartOffset", "pivMakeModel", every
    // date the intake sets (spDateTimeOriginal, the OLD dates, spGpsUTCDate; absent when unset), "gpsLat",
    // "gpsLong" and "locationHAccuracy" (the file's; 0 for none), the XMP flags, the state bit sets under their
    // names, and "singlePicAttributes" as recorded.
    static QVariantMap itemReport(const MySinglePic& pic);
    // The item report written as JSON without building the map: the text InspectJson writes for itemReport().
    static QByteArray itemJson(const MySinglePic& pic);

private:
    // The folder record of the folder of the file at the absolute path, made on first use.
    MySingleFolder& folderFor(const QString& absoluteFilePath);
    // The path made absolute as QFileInfo makes it, against the current folder asked once (the tool never changes it).
    QString absolutePathOf(const QString& path);

    mutable RegisteredSettingsHub m_settings;
    AppHub& m_hub;
    std::map<QString, std::unique_ptr<MySingleFolder>> m_folders;
    QString m_currentFolder;
    // A folder is looked for once a run: every file of it after the first finds it answered.
    FolderReference::ResolutionScope m_folderLook;
};
