#pragma once

#include "folders/MySingleFolder.h"

#include "platform/Date.h"

#include <QtCore/QSet>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>
#include <vector>

class ImportHub;
class MySinglePic;

namespace platform {
class PositionedReader;
}

// One load of a folder (MySingleFolder::updatePicData): the state it keeps from the listing to the hand-over, and
// its steps. Per listed entry, in the file browser's order: classification by extension and content, the readers of
// the format, the choice of the date source (spType) and the item's date, the time-zone checks, and a completion
// operation for the slow work. After the last entry: the completions are waited for, pairs grouped, late QuickTime
// movies dated, sidecars attached, moved files' values restored, items linked to the folder's tracks, file dates
// fixed, and the result handed to the main thread.
//
// Progress: every listed entry counts two units (a full step) and the hand-over one more, so the bar's maximum is
// 2 n + 1. Skipped entries and unsupported items advance here, stills through their completion operation, movies
// half here and half through their operation, sidecars of the listing when attached or rejected. Sidecars found by
// the re-scan of a prepared list were never listed and advance nothing.
//
// The single-file form takes one file in the same way, on the caller's thread, with nothing asked of the user (empty
// date tags are dated by the file's creation date) and the completion done at once; it lists the item in the folder.
class FolderLoad {
public:
    FolderLoad(MySingleFolder& folder, ImportHub& imports);

    // The whole load (analysis thread).
    void run();
    // One file, for tools and re-reading; null for a file that is no medium or that the import would not date.
    MySinglePic* importSingleFile(const QString& name);
    // The still reader's result for a file (after the WebP chunk walk), with the XMP date records under
    // "xmpDateInfos" when it has neither an EXIF original nor a digitized date and the packet holds dates.
    [[nodiscard]] static QVariantMap datesDataAt(const platform::PositionedReader& file, const QString& path,
                                                 FileFormat format);

private:
    struct Entry {
        QString name;
        std::optional<QVariantMap> moveInfo;
    };
    // How media with empty date tags are dated: not decided yet, by the file's creation date, by a fixed date.
    enum class EmptyTagMode { Undecided = 0, CreationDate = 2, FixedDate = 3 };

    void handleEntry(const Entry& entry);
    // A file the import cannot read: reported as not imported (error 1, with what happened) when it is a medium or a
    // sidecar by its name.
    void notImported(const QString& path, FileFormat format, const QString& extension, const QString& why);
    void stillRoute(const Entry& entry, const QString& path, const QString& extension, FileFormat format);
    void movieRoute(const Entry& entry, const QString& path, FileFormat format);
    void unsupportedItem(const Entry& entry, const QString& path, FileFormat format, const QString& typeString);
    void afterLastEntry();
    void attachXmpSidecars();
    void attachAaeSidecars();
    // A sidecar path of the listing or the re-scan: its name, extension and origin; a listed sidecar advances its
    // step here. None for a name without extension.
    struct Sidecar {
        QString name;
        QString extension;
        bool rescanned = false;
    };
    std::optional<Sidecar> takeSidecar(const QString& path);
    void restoreReimportedValues();
    void linkToFolderTracks();
    void rescanSidecars();

    // The empty-tag option: asks the user once per folder unless decided; counts a fixed date.
    void decideEmptyTagMode();
    void readEmptyTagMode();
    // The fixed date of the sequence plus the running step (which then grows by one step).
    platform::Date nextFixedDate();
    void takeMoveOptions(MySinglePic& pic, const Entry& entry);
    void registerItem(std::shared_ptr<MySinglePic> pic, MySinglePic*& registered);
    void queueCompletion(MySinglePic& pic, int type);
    void advance(int64_t units);
    // Runs on the main thread and waits (at once on the main thread and for the single-file form).
    void onMain(const std::function<void()>& work);

    MySingleFolder& m_folder;
    ImportHub& m_imports;
    bool m_singleFile = false;
    QString m_path;
    bool m_ignoresMetadata = false;
    bool m_commandImport = false;
    bool m_isMoveImport = false;
    bool m_fromPreparedList = false;
    bool m_addToShelf = false;
    bool m_groupsFiles = true;
    bool m_importsSubfolders = false;
    int64_t m_linkedTrackCount = 0;
    EmptyTagMode m_emptyTagMode = EmptyTagMode::Undecided;
    // The first-date sheet was asked for in this load and closed unanswered (quitting): it is not asked again.
    bool m_emptyTagQuestionUnanswered = false;
    platform::Date m_fixedDate;
    double m_stepSeconds = 0.0;
    bool m_needsLatePass = false;
    QSet<QString> m_namesInThisLoad;
    QSet<QString> m_advancedNames;   // names the folder holds already (isAdvanced)
    QStringList m_xmpPaths;
    QSet<QString> m_xmpPathsSeen;
    QSet<QString> m_rescannedPaths;
    QStringList m_aaePaths;
    std::vector<MySinglePic*> m_finderDatePics;
    std::vector<DroppedItem> m_subfolders;
};
