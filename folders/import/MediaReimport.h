#pragma once

#include "folders/MySingleFolder.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QVariantMap>

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

class MySinglePic;

// Forgetting media whose files are gone, and importing media anew whose files changed on disk, that come from a
// state of an older version, or that the last late-loading pass marked: the application controller's re-import and
// removal actions without the interface.
//
// A re-import keeps what the user did with a medium by writing it next to its file name into the target folder's
// import list (a re-import record; the folder load applies it, MySinglePic::processMoveOptions): rating, jump
// marker, rename target, movie positions and chapter position, shelf membership and, within the same folder, the
// new date, location and quick-selection membership. The old media leave the source folder for good; the target
// folder is then queued for the analysis thread.
//
// A set of media may come from several folders (a compound folder's, or a selection across folders): every action
// splits it by each medium's real folder, so that no medium is queued into, or removed from, another folder's lists.
// Main thread.
class MediaReimport {
public:
    // What the re-import needs of the rest of the application.
    class Hub {
    public:
        virtual ~Hub() = default;
        // The medium is on a shelf of the timelines.
        [[nodiscard]] virtual bool isOnShelf(const MySinglePic& pic) const = 0;
        // The compressed data of the medium's thumbnail cache entry, when it has one.
        [[nodiscard]] virtual std::optional<QByteArray> cachedThumbData(const MySinglePic& pic) const = 0;
        // A re-import cannot be aborted; isReImporting holds until the last folder in import progress is done (the
        // source folder emptied meanwhile keeps its dates and shift).
        virtual void disableImportAbortButton() = 0;
        virtual void setIsReImporting(bool reimporting) = 0;
        // The open-folders collection queues the folder for the analysis thread.
        virtual void reimportMovedFiles(MySingleFolder& folder) = 0;
        // Removal: the preview-origin timeline drops the media from its selections and its remembered ones; then the
        // views follow (the shown source rebuilt, an empty shelf cleaned up, the alerts validated later, folder
        // selection and changes display refreshed).
        virtual void removeFromSelections(const std::vector<MySinglePic*>& pics) = 0;
        // The second timeline is a shelf: shelf media and the others are re-imported as two batches.
        [[nodiscard]] virtual bool isSecondTimelineShelf() const = 0;
        virtual void deselectAllTimelines() = 0;
        virtual void refreshAfterRemoval() = 0;
    };

    // What a re-import reads anew: 0 files changed on disk, 1 media of an older state version, 2 the last
    // late-loading pass.
    enum class Type : int64_t { ChangedOnDisk = 0, OlderState = 1, LastLateLoad = 2 };

    explicit MediaReimport(Hub& hub) : m_hub(hub) {}

    [[nodiscard]] int64_t currentReimportId() const { return m_currentReimportId; }
    // A new re-import of the type starts: its number is the next one.
    void startReimport(Type type);
    [[nodiscard]] Type reimportType() const { return m_type; }
    void setLateLoadSessionId(int64_t session) { m_lateLoadSessionId = session; }

    // The media of the set, grouped by their real folder in the order the folders first appear.
    [[nodiscard]] static std::vector<std::pair<MySingleFolder*, std::vector<MySinglePic*>>> splitByRealFolder(
        const std::vector<MySinglePic*>& pics);
    // Whether the medium is one the current type reads anew (by its group's unchanged-file state).
    [[nodiscard]] bool matchesType(const MySinglePic& pic) const;

    // Forgets the media of the set whose files are missing (group state 1), folder by folder; true when any went.
    bool removeUnverified(const std::vector<MySinglePic*>& pics);
    // The removal actions (selected media, all media of the selected folder): removeUnverified, then the change
    // kind 53 is posted whether or not any medium went.
    bool removeData(const std::vector<MySinglePic*>& pics);
    // Re-imports, folder by folder, the media of the set that match the type, each into its own folder; posts the
    // change kind once when any was queued. True when any was.
    bool reimportUnverified(const std::vector<MySinglePic*>& pics);
    // Re-imports the media of the open, connected folders that the last late-loading pass marked (type 2): shelf
    // media first when the second timeline is a shelf. True when any was queued.
    bool reimportLastLateLoadSession(const std::vector<MySingleFolder*>& openFolders);
    // Builds the batch, queues it in the target without a filter, and takes the media out of the source.
    void reimportPics(const std::vector<MySinglePic*>& pics, MySingleFolder& from, MySingleFolder& to);

    // The batch of entries for the media: per medium its dependent's entry, its own, then one plain entry per real
    // sidecar (XMP or AAE, any case). An entry without values is the plain file name.
    [[nodiscard]] MySingleFolder::ImportBatch reimportBatch(const std::vector<MySinglePic*>& pics,
                                                            const MySingleFolder& from, const MySingleFolder& to) const;
    [[nodiscard]] QVariantMap masterRecord(const MySinglePic& pic, bool sameFolder, const MySingleFolder& from) const;
    [[nodiscard]] QVariantMap dependentRecord(const MySinglePic& dependent, const MySinglePic& master, bool sameFolder,
                                              const MySingleFolder& from) const;
    [[nodiscard]] static bool isRealSidecarExtension(const QString& extension);

private:
    Hub& m_hub;
    Type m_type = Type::ChangedOnDisk;
    int64_t m_currentReimportId = 0;
    int64_t m_lateLoadSessionId = 0;
};
