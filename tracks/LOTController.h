#pragma once

#include "media/AppHub.h"
#include "platform/Date.h"
#include "tracks/MyGpxTrack.h"
#include "tracks/MyGpxTrackParser.h"

#include <QtCore/QHash>
#include <QtCore/QSet>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <shared_mutex>
#include <unordered_map>
#include <utility>
#include <vector>

class MediaFolder;
class MySingleFolder;
class MySinglePic;

// The tracks list's model: the imported tracks by key, the import of GPX files (one run at a time, the files of a
// run one after another), the placing of media by the tracks linked to their folders, the links, the removal of
// tracks, and the time corrections, each change with its undo step on the application's undo manager (given at
// construction). Headless: the views and the application reach the screen through the Peers.
//
// Main thread, except infosForPic() and timeCorrectionForTrackKey(), which a save asks from its own thread.
class LOTController {
public:
    // A folder made to carry GPX files whose directory is no open folder.
    static constexpr int32_t kGpxOnlyEditMode = 10;
    // gpsLatOld and gpsLongOld of an item a track placed.
    static constexpr double kPlacedOld = 9223372036854775807.0;

    // How far an import of GPX files got: the file being read (1-based) of the run's files, its bytes read, and the
    // tracks handed over so far in the run.
    struct ImportProgress {
        int fileIndex = 0;
        int fileCount = 0;
        int64_t bytesRead = 0;
        int64_t fileSize = 0;
        int64_t trackCount = 0;
    };

    struct Peers {
        // The open folders (the collection's droppedFolders), and the one with this path.
        std::function<std::vector<MySingleFolder*>()> openFolders;
        // The background spinner while an import runs.
        std::function<void()> startSpinner;
        std::function<void()> endSpinner;
        // Folders are being imported: a stored track leaves opening the map to the end of that import.
        std::function<bool()> isImporting;
        // The map is to open after tracks were added (unless it is visible).
        std::function<void()> openMap;
        // Views that show locations redraw (new, moved or removed track positions).
        std::function<void()> addedNewLocations;
        // The tracks list's rows changed.
        std::function<void()> refreshUI;
        // A track was removed (or removed again by a redo): the map stops drawing it and the tracks list stops
        // naming it as the visible track.
        std::function<void(const QString& key)> removedTrack;
        // A track time edit began, proposed a time or ended: the tracks it previews changed.
        std::function<void()> trackTimeEditChanged;
        // An import's progress while it runs; none when it ends.
        std::function<void(const std::optional<ImportProgress>&)> showImportProgress;
        // At the end of an import: the files with points that were dropped for want of a valid position, with
        // their counts.
        std::function<void(const std::vector<std::pair<QString, int64_t>>&)> reportDroppedPoints;
    };

    // A run of the import: the files of one directory and the open folder they belong to (none: GPX-only).
    struct ImportEntry {
        QStringList paths;
        MySingleFolder* folder = nullptr;
    };

    // One entry of a time-edit undo record: the track, the seconds the step added, its sign flag before.
    struct TimeEditEntry {
        QString key;
        double delta = 0.0;
        bool tempHasChangedDirection = false;
    };

    // The direction and amounts of the tracks status bar; "|" where the selected tracks differ.
    struct DateModifications {
        QString direction;   // "+" or "-"
        QString days;
        QString hours;
        QString minutes;
        QString seconds;
        bool operator==(const DateModifications&) const = default;
    };
    // What the bar's controls show: -1 for a placeholder (the tracks differ and the user did not set it); direction
    // 0 none, 1 plus, -1 minus.
    struct DateControls {
        int direction = 0;
        int64_t days = -1;
        int64_t hours = -1;
        int64_t minutes = -1;
        int64_t seconds = -1;
    };

    // The application's undo manager; none where nothing is undone (the command-line tools).
    explicit LOTController(platform::UndoManager* undo, Peers peers = {});
    ~LOTController();
    LOTController(const LOTController&) = delete;
    LOTController& operator=(const LOTController&) = delete;

    // --- Track store
    [[nodiscard]] std::map<QString, std::shared_ptr<MyGpxTrack>> allTracks() const;
    [[nodiscard]] std::shared_ptr<MyGpxTrack> trackForKey(const QString& key) const;
    // A restored state's tracks; none clears them.
    void replaceTracks(std::map<QString, std::shared_ptr<MyGpxTrack>> tracks);
    // Forgets every track; results still in flight are dropped.
    void clearTracks();
    [[nodiscard]] int64_t sessionId() const { return m_sessionId; }
    // A new track key: now as seconds since 2001-01-01 UTC with six decimals, raised by a microsecond until no
    // track has it.
    [[nodiscard]] QString simpleTimeKey();
    void setTrack(const std::shared_ptr<MyGpxTrack>& track, const QString& key);
    // Whether a track was stored since the last call (the import opens the map at its end).
    bool takeDidAddTrack();
    [[nodiscard]] int64_t usageCount(const QString& key) const { return m_tracksKeysUsage.value(key); }
    // The state's "importedTracks": each track's own archive, in key order; and back.
    [[nodiscard]] QVariantList archivedTracks() const;
    void restoreArchivedTracks(const QVariantList& archives);
    // The track the map and the list show as the visible one (the state's "visibleTrackKey"); empty for none.
    [[nodiscard]] QString visibleTrackKey() const { return m_visibleTrackKey; }
    void setVisibleTrackKey(const QString& key) { m_visibleTrackKey = key; }

    // --- Import
    // Dropped or opened GPX files, grouped by directory: an open folder's files link to it, others are stored
    // only.
    void processSingleImportedGpxs(const QStringList& paths);
    // The folder's GPX files found by its import (its gpxAddedPaths), queued; with none, the next queued run
    // starts when none runs.
    void processImportedGpxs(MySingleFolder* folder);
    [[nodiscard]] bool isTrackParsing() const { return m_isTrackParsing; }
    [[nodiscard]] const std::vector<ImportEntry>& trackParsingQueue() const { return m_trackParsingQueue; }

    // --- Placing media
    // Links the track to the folder and places the folder's media by it.
    void addLocations(const std::shared_ptr<MyGpxTrack>& track, MySingleFolder& folder, const QString& key);
    // Links the tracks (with their keys) to the folder and places the folder's media by them in one pass.
    void addLocations(const std::vector<std::pair<std::shared_ptr<MyGpxTrack>, QString>>& tracks,
                      MySingleFolder& folder);
    // The tracks linked to the item's folder, by start time.
    [[nodiscard]] std::vector<std::shared_ptr<MyGpxTrack>> gpxTracksForPic(const MySinglePic& pic) const;
    // The first valid linked track that covers the item's time (the override track for its item): its live time
    // while thumbnails are dragged.
    [[nodiscard]] std::shared_ptr<MyGpxTrack> gpxTrackForPic(const MySinglePic& pic, bool ignoringOverride = false);
    // A drag of thumbnails runs: the tracks answer for the items' live times.
    void setUsesLiveTimes(bool on) { m_usesLiveTimes = on; }
    [[nodiscard]] bool usesLiveTimes() const { return m_usesLiveTimes; }
    void setTempOverrideTrack(const std::shared_ptr<MyGpxTrack>& track, uint32_t picId);
    void clearTempOverrideTrack();
    // Sets or clears the item's track position; useTemp: at its live date.
    void refreshPositionForPic(MySinglePic& pic, bool useTemp = false);
    void removeTrackLocationsFromPics(const std::vector<MySinglePic*>& pics);
    void refreshTrackLocationsForFolder(MediaFolder& folder);
    void refreshTrackLocationsForFolders(const QSet<MySingleFolder*>& folders);
    // The items' positions at their live dates (a drag of thumbnails).
    void refreshSelectionTrackLocations(const std::vector<MySinglePic*>& pics, bool useTemp);
    [[nodiscard]] double timeCorrectionForTrackKey(const QString& key) const;
    // The item's track position for the save, at the time it was placed by: none without its track; elevation
    // and accuracy unknown where the track gives none.
    [[nodiscard]] std::optional<GPXPointInfos> infosForPic(const MySinglePic& pic) const;
    void removedTrackFromUsage(const QString& key);
    void removedTrackFromUsageSilent(const QString& key);
    // The valid tracks before it in start order that it overlaps.
    [[nodiscard]] std::vector<std::shared_ptr<MyGpxTrack>> tracksOverlapping(const MyGpxTrack& track) const;

    // --- Links and removal
    // Links (type 0) or unlinks (type 1) the tracks with the keys to each member of the folder, one undo step.
    void changeTrackLinksType(int type, const QSet<QString>& keys, MediaFolder& folder, const QString& actionName);
    // Removes the tracks, one undo step.
    void removeTracks(const QSet<QString>& keys);
    // The items' own link state: 0 link, 1 link ignoring items with their own location, 2 link replacing it,
    // 3 unlink; one undo step.
    void updateStateLink(int kind, const std::vector<MySinglePic*>& pics, MySinglePic* mainPic);
    // The open folders that link one of the tracks.
    [[nodiscard]] QSet<MySingleFolder*> foldersAffectedByTracksKeys(const QSet<QString>& keys) const;
    // A track-state undo or redo step ran (the items' own link steps report it through the hub).
    [[nodiscard]] bool isInUndoRedo() const { return m_isInUndoRedo; }
    void setIsInUndoRedo(bool on) { m_isInUndoRedo = on; }
    [[nodiscard]] QSet<QString> undoRedoRelevantTrackKeys() const { return m_undoRedoRelevantTrackKeys; }
    void clearUndoRedoRelevantTrackKeys() { m_undoRedoRelevantTrackKeys.clear(); }

    // --- Time corrections
    // Opens a live edit of the tracks' times; the edited track starts at the date the edit sets.
    void beginEditTrackTime(const QString& editedKey, const QSet<QString>& keys);
    [[nodiscard]] bool isPickerSet() const { return m_isPickerSet; }
    // The tracks a running time edit previews (the edited one and those moved with it); none outside an edit.
    [[nodiscard]] const QSet<QString>& timeChangeRelevantKeys() const { return m_timeChangeRelevantKeys; }
    // The live amount: the edited track starts at `date`, every other edited track moves as far.
    void changedTime(platform::Date date);
    // Accepting folds the live amount into the corrections as one undo step; aborting drops it.
    void endEditTrackTime(bool accept, const QString& actionName);
    // Resets the corrections of the tracks to zero, one undo step.
    void restoreTrackTime(const QSet<QString>& keys, const QString& actionName);
    // The tracks status bar changed corrections already: registers the step and places the media again.
    void modifiedTrackDateValues(const std::vector<TimeEditEntry>& entries);

    // --- The tracks status bar's values
    [[nodiscard]] static DateModifications dateModificationsFromTrack(const MyGpxTrack& track);
    static void compareDateMods(DateModifications& accumulated, const DateModifications& other);
    [[nodiscard]] static std::optional<DateModifications> currentDateModifications(
        const std::vector<std::shared_ptr<MyGpxTrack>>& tracks);
    // Sets the corrections of the valid tracks from the controls (a placeholder keeps each track's own value) and
    // registers the step.
    void trackDateValuesModify(const std::vector<std::shared_ptr<MyGpxTrack>>& tracks, const DateControls& controls);

private:
    class LinkedTracksCover;
    // Registers an undo step for `target` that does nothing once this controller is gone.
    void registerGuardedUndo(platform::UndoManager& undo, const void* target, std::function<void()> step);
    // The tracks linked to the folder, by start time.
    [[nodiscard]] std::vector<std::shared_ptr<MyGpxTrack>> linkedTracksByStart(const MySingleFolder* folder) const;
    // The track that answers for the item at `time`.
    [[nodiscard]] std::shared_ptr<MyGpxTrack> gpxTrackForPic(const MySinglePic& pic, bool ignoringOverride,
                                                             const LinkedTracksCover& linked,
                                                             const platform::OptionalDate& time);
    // A batch of an import's new tracks linked to the folder, merged into the cover the run keeps.
    void addImportedLocations(const std::vector<std::pair<std::shared_ptr<MyGpxTrack>, QString>>& tracks,
                              MySingleFolder& folder);
    // The folder's media placed by its linked tracks (one pass for all: an item takes the first that covers it);
    // window: only the items whose time lies in it (none: no item), for tracks added to a kept cover.
    void placeFolderMedia(MySingleFolder& folder, const LinkedTracksCover& cover,
                          const std::optional<std::pair<double, double>>* window);
    // linked: the item's folder's linked tracks, when the caller has them.
    void refreshPositionForPic(MySinglePic& pic, bool useTemp, const LinkedTracksCover* linked);
    // A stored track equal to this one (the hash is the track's); null when none.
    [[nodiscard]] std::shared_ptr<MyGpxTrack> knownTrackEqualTo(const MyGpxTrack& track, std::size_t hash);
    // bytesRead < 0: the last figures again.
    void reportProgress(int64_t bytesRead = -1, int64_t fileSize = 0);
    void startNextImport();
    void processGpxPaths();
    void continueProcessGpxPaths();
    void trackParsingEnded();
    void handleParseResult(bool success, int64_t session, std::optional<MyGpxTrackParser::Tracks> tracks);
    void didAddTrackMain();
    [[nodiscard]] bool isOpen(const MySingleFolder* folder) const;
    [[nodiscard]] std::vector<MySingleFolder*> openFolders() const;
    void undoChangeTrackLinksType(int type, const QSet<QString>& keys, MySingleFolder* folder);
    void removeTrack(const std::shared_ptr<MyGpxTrack>& track, std::vector<MySingleFolder*>& relevant);
    void undoRemoveTrack(const std::shared_ptr<MyGpxTrack>& track, const std::vector<MySingleFolder*>& folders);
    void undoEditTrackTimes(const std::vector<TimeEditEntry>& entries);
    void undoRestoreTrackTime(const std::vector<std::pair<QString, double>>& record);
    void replaceMediaOfTracks(const QSet<QString>& keys);
    void addKeyUsage(const QString& key);
    void addedNewLocations();

    platform::UndoManager* m_undo;
    Peers m_peers;
    mutable std::shared_mutex m_storeMutex;   // guards the store against the save's reads
    std::map<QString, std::shared_ptr<MyGpxTrack>> m_importedGpxTracks;
    QSet<QString> m_issuedKeys;
    double m_lastKeySeconds = 0.0;
    // The stored tracks' keys by their hash, built on the first import after the store was replaced.
    std::unordered_multimap<std::size_t, QString> m_tracksByHash;
    bool m_tracksByHashBuilt = false;
    QString m_visibleTrackKey;
    QHash<QString, int64_t> m_tracksKeysUsage;
    int64_t m_sessionId = 0;
    bool m_didAddTrack = false;
    bool m_didAddTrackQueued = false;
    std::shared_ptr<MyGpxTrack> m_tempOverrideTrack;
    uint32_t m_tempOverriddenPicId = 0;
    bool m_removeFromTrackMode = false;
    bool m_usesLiveTimes = false;
    // Import
    std::vector<ImportEntry> m_trackParsingQueue;
    bool m_isTrackParsing = false;
    std::optional<ImportEntry> m_running;
    std::unique_ptr<MyGpxTrackParser> m_parser;
    // Counts the files handed to a parser: a result of an earlier one (a run that was cleared ends at its first
    // result, while the parser may still hand over the rest) never reaches the run that follows.
    uint64_t m_parseCount = 0;
    int m_runFileIndex = 0;
    int m_runFileCount = 0;
    int64_t m_runBytesRead = 0;
    int64_t m_runFileSize = 0;
    int64_t m_runTrackCount = 0;
    int64_t m_runDroppedPoints = 0;
    // The cover of the folder the running import links to, kept from batch to batch; m_linkGeneration counts the
    // changes of links, tracks and times that make a kept cover stale.
    std::unique_ptr<LinkedTracksCover> m_importCover;
    const MySingleFolder* m_importCoverFolder = nullptr;
    qsizetype m_importCoverKeys = 0;
    uint64_t m_importCoverGeneration = 0;
    uint64_t m_linkGeneration = 0;
    bool m_importCoverPartly = false;   // batches placed only the items within their times
    // The folder's linked keys as two sets that take turns: m_importKeysHeld is the one the folder holds, and
    // m_importKeysBehind the keys the other lacks.
    std::optional<QSet<QString>> m_importKeys[2];
    int m_importKeysHeld = 0;
    std::vector<QString> m_importKeysBehind;
    std::vector<std::pair<QString, int64_t>> m_runDroppedByFile;
    // Undo
    bool m_isInUndoRedo = false;
    QSet<QString> m_undoRedoRelevantTrackKeys;
    // Time edit
    bool m_isPickerSet = false;
    QString m_editedKey;
    QSet<QString> m_timeChangeRelevantKeys;
    // The controller's callbacks run only while it lives.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
