#include "tracks/LOTController.h"
#include "platform/ExpertChange.h"

#include "folders/MySingleFolder.h"
#include "media/MediaFolder.h"
#include "media/item/MySinglePic.h"
#include "media/item/ItemDates.h"
#include "platform/Localized.h"
#include "platform/MainThread.h"
#include "platform/NotificationCenter.h"
#include "platform/UndoManager.h"
#include "platform/NotificationNames.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>

#include <algorithm>
#include <cmath>
#include <limits>
#include <mutex>
#include <utility>

using platform::Date;
using platform::OptionalDate;

namespace {

// Seconds from 1970-01-01 to 2001-01-01, UTC.
constexpr double kReferenceDateOffset = 978307200.0;

bool isUndoing(const platform::UndoManager* undo) { return undo && undo->isUndoing(); }

MySingleFolder* singleFolderOf(const MySinglePic& pic) { return singleFolderOf(pic.spSingleRealFolder()); }

std::vector<MySingleFolder*> membersOf(MediaFolder& folder) {
    std::vector<MySingleFolder*> members;
    for (MediaFolder* member : folder.folders()) {
        if (auto* single = singleFolderOf(member)) {
            members.push_back(single);
        }
    }
    return members;
}

// A folder's first linked track: its items without a location of their own that may take one follow its tracks.
void markMediaForFirstLink(MySingleFolder& folder) {
    for (MySinglePic* pic : folder.sortedSfPicDetails_Full()) {
        const MySinglePic* dependent = pic->bundleDependentImage();
        if (!pic->location().gpsLat() && !(dependent && dependent->location().gpsLat()) &&
            pic->location().isBundleLocationAddable() && !pic->isTrackLinkingPrevented()) {
            pic->setLinkedToFolderTracksType(TrackLink::Linked);
        }
    }
}

bool isValidPosition(const GPXPointInfos& infos) { return GeoCoordinate{infos.latitude, infos.longitude}.isValid(); }

QString actionNameFor(const char* single, const char* multiple, qsizetype count) {
    return count == 1 ? platform::localized(QLatin1StringView(single))
                      : platform::localized(QLatin1StringView(multiple)).arg(count);
}

}   // namespace

// A folder's linked tracks in start order, with the running maximum of their ends: the first valid track that covers
// a time is found by a binary search instead of a walk through every linked track (a file of thousands of tracks
// made placing a folder cost its items times its tracks). Tracks added later are put in order on their own and
// merged with those there: an import adds its tracks batch by batch without sorting them all again.
class LOTController::LinkedTracksCover {
public:
    // byStart: in the order of linkedTracksByStart().
    explicit LinkedTracksCover(std::vector<std::shared_ptr<MyGpxTrack>> byStart) {
        m_entries.reserve(byStart.size());
        for (std::shared_ptr<MyGpxTrack>& track : byStart) {
            m_entries.push_back(entryOf(std::move(track)));
        }
        index();
    }

    // Tracks not in the cover yet, in any order; returns the times they span (none: they cover no time).
    std::optional<std::pair<double, double>> add(std::vector<std::shared_ptr<MyGpxTrack>> tracks) {
        std::vector<Entry> added;
        added.reserve(tracks.size());
        std::optional<std::pair<double, double>> span;
        for (std::shared_ptr<MyGpxTrack>& track : tracks) {
            added.push_back(entryOf(std::move(track)));
            const Entry& entry = added.back();
            if (entry.first <= entry.last) {
                span = span ? std::pair{std::min(span->first, entry.first), std::max(span->second, entry.last)}
                            : std::pair{entry.first, entry.last};
            }
        }
        std::sort(added.begin(), added.end(), before);
        std::vector<Entry> merged;
        merged.reserve(m_entries.size() + added.size());
        std::merge(std::make_move_iterator(m_entries.begin()), std::make_move_iterator(m_entries.end()),
                   std::make_move_iterator(added.begin()), std::make_move_iterator(added.end()),
                   std::back_inserter(merged), before);
        m_entries = std::move(merged);
        index();
        return span;
    }

    // The first track in start order that is valid and covers t; null when none.
    [[nodiscard]] std::shared_ptr<MyGpxTrack> firstCovering(Date t) const {
        const double seconds = t.secondsSince1970();
        // Before the first index whose running end reaches t no track ends at or after t; from an index on whose
        // tracks all begin after t none covers it.
        auto at = std::size_t(std::lower_bound(m_reach.cbegin(), m_reach.cend(), seconds) - m_reach.cbegin());
        for (; at < m_entries.size() && m_laterStart[at] <= seconds; ++at) {
            const auto& track = m_entries[at].track;
            if (track->isValid() && track->includesTime(t)) {
                return track;
            }
        }
        return nullptr;
    }

private:
    struct Entry {
        OptionalDate start;   // the order: by start, then by key; tracks without a start last
        QString key;
        double first = 0.0;   // the times its valid time segments span; none: first > last
        double last = 0.0;
        std::shared_ptr<MyGpxTrack> track;
    };

    static Entry entryOf(std::shared_ptr<MyGpxTrack> track) {
        constexpr double kNever = std::numeric_limits<double>::infinity();
        Entry entry{track->startTime(), track->key(), kNever, -kNever, nullptr};
        // A track's times: from the earliest first point of its time segments to the latest last point.
        if (track->isValid()) {
            for (const auto& segment : track->timeSegments()) {
                const auto& points = segment->trackPoints();
                const OptionalDate first = points.empty() ? std::nullopt : points.front()->time();
                const OptionalDate last = points.empty() ? std::nullopt : points.back()->time();
                if (first && last) {
                    entry.first = std::min(entry.first, first->secondsSince1970());
                    entry.last = std::max(entry.last, last->secondsSince1970());
                }
            }
        }
        entry.track = std::move(track);
        return entry;
    }

    static bool before(const Entry& a, const Entry& b) {
        if (a.start && b.start) {
            return *a.start < *b.start || (*a.start == *b.start && a.key < b.key);
        }
        return a.start.has_value() && !b.start.has_value();
    }

    void index() {
        constexpr double kNever = std::numeric_limits<double>::infinity();
        const std::size_t count = m_entries.size();
        m_reach.resize(count);
        m_laterStart.resize(count + 1);
        double reach = -kNever;
        for (std::size_t i = 0; i < count; ++i) {
            reach = std::max(reach, m_entries[i].last);
            m_reach[i] = reach;
        }
        m_laterStart[count] = kNever;
        for (std::size_t i = count; i-- > 0;) {
            m_laterStart[i] = std::min(m_laterStart[i + 1], m_entries[i].first);
        }
    }

    std::vector<Entry> m_entries;
    std::vector<double> m_reach;   // the latest end of the tracks up to each index
    std::vector<double> m_laterStart;   // the earliest start of the tracks from each index on
};

LOTController::LOTController(platform::UndoManager* undo, Peers peers) : m_undo(undo), m_peers(std::move(peers)) {}

LOTController::~LOTController() {
    *m_alive = false;
    if (platform::UndoManager* undo = m_undo) {
        undo->removeAllActions(this);
    }
}

// --- Track store ------------------------------------------------------------------------------------------------

std::map<QString, std::shared_ptr<MyGpxTrack>> LOTController::allTracks() const {
    std::shared_lock lock(m_storeMutex);
    return m_importedGpxTracks;
}

std::shared_ptr<MyGpxTrack> LOTController::trackForKey(const QString& key) const {
    std::shared_lock lock(m_storeMutex);
    const auto found = m_importedGpxTracks.find(key);
    return found == m_importedGpxTracks.end() ? nullptr : found->second;
}

void LOTController::replaceTracks(std::map<QString, std::shared_ptr<MyGpxTrack>> tracks) {
    ++m_linkGeneration;   // a cover kept by an import no longer holds
    {
        std::unique_lock lock(m_storeMutex);
        m_importedGpxTracks = std::move(tracks);
        m_tracksByHash.clear();
        m_tracksByHashBuilt = false;
        for (const auto& [key, track] : m_importedGpxTracks) {
            m_issuedKeys.insert(key);
        }
    }
    m_tempOverrideTrack.reset();
    m_tracksKeysUsage.clear();
    if (m_peers.refreshUI) {
        m_peers.refreshUI();
    }
}

void LOTController::clearTracks() {
    replaceTracks({});
    ++m_sessionId;
    // The steps of the session that ended would bring its tracks back into the new one, or edit tracks that are gone.
    if (m_undo) {
        m_undo->removeAllActions(this);
    }
}

QString LOTController::simpleTimeKey() {
    // Never below the last key issued: thousands of tracks stored within a few microseconds would otherwise walk
    // up through every key issued before.
    double seconds = std::max(Date::now().secondsSince1970() - kReferenceDateOffset, m_lastKeySeconds + 1e-6);
    QString key = QString::asprintf("%f", seconds);
    std::shared_lock lock(m_storeMutex);
    // A clock set back, or two keys within one microsecond, would repeat a key and replace a track.
    while (m_issuedKeys.contains(key) || m_importedGpxTracks.count(key) != 0) {
        seconds += 1e-6;
        key = QString::asprintf("%f", seconds);
    }
    m_issuedKeys.insert(key);
    m_lastKeySeconds = seconds;
    return key;
}

void LOTController::setTrack(const std::shared_ptr<MyGpxTrack>& track, const QString& key) {
    {
        std::unique_lock lock(m_storeMutex);
        std::shared_ptr<MyGpxTrack>& stored = m_importedGpxTracks[key];
        if (stored) {
            ++m_linkGeneration;   // another track under a linked key
        }
        stored = track;
        m_issuedKeys.insert(key);
    }
    if (m_tracksByHashBuilt) {
        m_tracksByHash.emplace(track->hash(), key);
    }
    m_didAddTrack = true;
    if (!m_didAddTrackQueued) {
        m_didAddTrackQueued = true;
        platform::runOnMainThreadLater([this, alive = std::weak_ptr<bool>(m_alive)] {
            if (const auto on = alive.lock(); on && *on) {
                didAddTrackMain();
            }
        });
    }
}

void LOTController::didAddTrackMain() {
    m_didAddTrackQueued = false;
    if (m_peers.refreshUI) {
        m_peers.refreshUI();
    }
    if (m_didAddTrack && !(m_peers.isImporting && m_peers.isImporting())) {
        m_didAddTrack = false;
        if (m_peers.openMap) {
            m_peers.openMap();
        }
    }
}

bool LOTController::takeDidAddTrack() {
    const bool did = m_didAddTrack;
    m_didAddTrack = false;
    return did;
}

QVariantList LOTController::archivedTracks() const {
    QVariantList archives;
    std::shared_lock lock(m_storeMutex);
    for (const auto& [key, track] : m_importedGpxTracks) {
        const platform::Bytes data = MyGpxTrack::archivedData(*track);
        if (!data.isEmpty()) {
            archives.append(data);
        }
    }
    return archives;
}

void LOTController::restoreArchivedTracks(const QVariantList& archives) {
    std::map<QString, std::shared_ptr<MyGpxTrack>> tracks;
    for (const QVariant& archive : archives) {
        if (archive.typeId() != QMetaType::QByteArray) {
            continue;
        }
        std::shared_ptr<MyGpxTrack> track = MyGpxTrack::fromArchivedData(archive.toByteArray());
        if (track && !track->key().isEmpty()) {
            tracks.emplace(track->key(), std::move(track));
        }
    }
    replaceTracks(std::move(tracks));
    ++m_sessionId;
    // The restored items name the tracks that placed them.
    for (MySingleFolder* folder : openFolders()) {
        for (MySinglePic* pic : folder->sfPicDetails_fullArray()) {
            if (const QString key = pic->locAddedByTrackKey(); !key.isNull() && trackForKey(key)) {
                addKeyUsage(key);
            }
        }
    }
}

std::vector<MySingleFolder*> LOTController::openFolders() const {
    return m_peers.openFolders ? m_peers.openFolders() : std::vector<MySingleFolder*>();
}

bool LOTController::isOpen(const MySingleFolder* folder) const {
    if (!folder) {
        return false;
    }
    const std::vector<MySingleFolder*> open = openFolders();
    return std::find(open.cbegin(), open.cend(), folder) != open.cend();
}

void LOTController::addedNewLocations() {
    if (m_peers.addedNewLocations) {
        m_peers.addedNewLocations();
    }
}

// --- Import -----------------------------------------------------------------------------------------------------

void LOTController::processSingleImportedGpxs(const QStringList& paths) {
    QMap<QString, QStringList> byDirectory;
    for (const QString& path : paths) {
        byDirectory[QFileInfo(path).absolutePath()].append(path);
    }
    const std::vector<MySingleFolder*> open = openFolders();
    for (auto it = byDirectory.cbegin(); it != byDirectory.cend(); ++it) {
        MySingleFolder* folder = nullptr;
        for (MySingleFolder* candidate : open) {
            if (QDir::cleanPath(candidate->sfFolderPath()) == QDir::cleanPath(it.key())) {
                folder = candidate;
                break;
            }
        }
        m_trackParsingQueue.push_back({it.value(), folder});
    }
    startNextImport();
}

void LOTController::processImportedGpxs(MySingleFolder* folder) {
    if (folder) {
        const QSet<QString> found = folder->gpxAddedPaths();
        if (!found.isEmpty()) {
            QStringList paths(found.cbegin(), found.cend());
            paths.sort();
            m_trackParsingQueue.push_back({paths, folder});
            folder->setGpxAddedPaths({});
        }
    }
    startNextImport();
}

void LOTController::startNextImport() {
    if (m_isTrackParsing || m_trackParsingQueue.empty()) {
        return;
    }
    m_isTrackParsing = true;
    if (m_peers.startSpinner) {
        m_peers.startSpinner();
    }
    ImportEntry entry = std::move(m_trackParsingQueue.back());   // the newest first
    m_trackParsingQueue.pop_back();
    if (entry.folder && !isOpen(entry.folder)) {
        trackParsingEnded();   // its folder was closed before its turn
        return;
    }
    m_running = std::move(entry);
    m_runFileIndex = 0;
    m_runFileCount = int(m_running->paths.size());
    m_runTrackCount = 0;
    m_runDroppedPoints = 0;
    m_runDroppedByFile.clear();
    processGpxPaths();
}

void LOTController::processGpxPaths() {
    if (!m_running || m_running->paths.isEmpty()) {
        continueProcessGpxPaths();
        return;
    }
    m_parser = std::make_unique<MyGpxTrackParser>();
    m_parser->setSessionId(m_sessionId);
    m_runBytesRead = 0;
    m_runFileSize = 0;
    ++m_runFileIndex;
    reportProgress();
    const uint64_t parse = ++m_parseCount;
    m_parser->parse(
        m_running->paths.front(),
        [this, alive = std::weak_ptr<bool>(m_alive), parse](bool success, int64_t session,
                                                            std::optional<MyGpxTrackParser::Tracks> tracks) {
            if (const auto on = alive.lock(); on && *on && parse == m_parseCount) {
                handleParseResult(success, session, std::move(tracks));
            }
        },
        [this, alive = std::weak_ptr<bool>(m_alive), session = m_sessionId](int64_t bytesRead, int64_t fileSize) {
            if (const auto on = alive.lock(); on && *on && session == m_sessionId) {
                reportProgress(bytesRead, fileSize);
            }
        });
}

std::shared_ptr<MyGpxTrack> LOTController::knownTrackEqualTo(const MyGpxTrack& track, std::size_t hash) {
    if (!m_tracksByHashBuilt) {
        m_tracksByHash.clear();
        for (const auto& [key, stored] : allTracks()) {
            m_tracksByHash.emplace(stored->hash(), key);
        }
        m_tracksByHashBuilt = true;
    }
    const auto [first, last] = m_tracksByHash.equal_range(hash);
    for (auto it = first; it != last; ++it) {
        // A removed track leaves its entry behind: its key finds nothing.
        if (const std::shared_ptr<MyGpxTrack> stored = trackForKey(it->second); stored && stored->isEqual(track)) {
            return stored;
        }
    }
    return nullptr;
}

void LOTController::handleParseResult(bool success, int64_t session, std::optional<MyGpxTrackParser::Tracks> tracks) {
    if (!m_running) {
        return;
    }
    if (session != m_sessionId) {
        m_running->paths.clear();   // the tracks were cleared meanwhile: the run ends without them
        continueProcessGpxPaths();
        return;
    }
    if (success && tracks) {
        // The parser hands the tracks over validated, in batches: the batch is stored, linked and placed as one.
        const QString path = m_running->paths.front();
        MySingleFolder* folder = isOpen(m_running->folder) ? m_running->folder : nullptr;
        std::vector<std::pair<std::shared_ptr<MyGpxTrack>, QString>> added;
        for (const std::shared_ptr<MyGpxTrack>& track : *tracks) {
            m_runDroppedPoints += track->droppedPointCount();
            if (knownTrackEqualTo(*track, track->hash())) {
                continue;
            }
            track->setFilePath(path);
            const QString key = simpleTimeKey();
            track->setKey(key);
            setTrack(track, key);
            added.emplace_back(track, key);
        }
        m_runTrackCount += int64_t(tracks->size());
        if (folder && !added.empty()) {
            addImportedLocations(added, *folder);
        }
        expertChange::post(ExpertChange::TracksImported);
        reportProgress();
        return;
    }
    // The end of the file, or a failure after the tracks before it. Batches placed only the items within their
    // times: the items the folder took in meanwhile, or changed, are placed now, by the cover the run kept.
    if (std::exchange(m_importCoverPartly, false) && m_importCover && m_importCoverGeneration == m_linkGeneration &&
        isOpen(m_running->folder) && m_importCoverFolder == m_running->folder) {
        placeFolderMedia(*m_running->folder, *m_importCover, nullptr);
    }
    if (m_runDroppedPoints > 0 && !m_running->paths.isEmpty()) {
        m_runDroppedByFile.emplace_back(m_running->paths.front(), m_runDroppedPoints);
    }
    m_runDroppedPoints = 0;
    if (success) {
        expertChange::post(ExpertChange::TracksImported);
    }
    continueProcessGpxPaths();
}

void LOTController::reportProgress(int64_t bytesRead, int64_t fileSize) {
    if (bytesRead >= 0) {
        m_runBytesRead = bytesRead;
        m_runFileSize = fileSize;
    }
    if (m_peers.showImportProgress && m_running) {
        ImportProgress progress;
        progress.fileIndex = m_runFileIndex;
        progress.fileCount = m_runFileCount;
        progress.bytesRead = m_runBytesRead;
        progress.fileSize = m_runFileSize;
        progress.trackCount = m_runTrackCount;
        m_peers.showImportProgress(progress);
    }
}

void LOTController::continueProcessGpxPaths() {
    if (m_running && !m_running->paths.isEmpty()) {
        m_running->paths.removeFirst();
    }
    if (m_running && !m_running->paths.isEmpty()) {
        processGpxPaths();
        return;
    }
    m_running.reset();
    m_importCover.reset();
    m_importCoverPartly = false;
    m_importKeys[0].reset();
    m_importKeys[1].reset();
    m_importKeysBehind.clear();
    addedNewLocations();
    if (m_peers.showImportProgress) {
        m_peers.showImportProgress(std::nullopt);
    }
    if (!m_runDroppedByFile.empty() && m_peers.reportDroppedPoints) {
        m_peers.reportDroppedPoints(std::exchange(m_runDroppedByFile, {}));
    }
    trackParsingEnded();
}

void LOTController::trackParsingEnded() {
    m_isTrackParsing = false;
    if (m_peers.endSpinner) {
        m_peers.endSpinner();
    }
    // A parser whose last result was handed over may go once the main thread gets back to it.
    platform::runOnMainThreadLater([parser = std::shared_ptr<MyGpxTrackParser>(std::move(m_parser))] {});
    startNextImport();
}

// --- Placing media ----------------------------------------------------------------------------------------------

void LOTController::addLocations(const std::shared_ptr<MyGpxTrack>& track, MySingleFolder& folder, const QString& key) {
    addLocations({{track, key}}, folder);
}

void LOTController::addLocations(const std::vector<std::pair<std::shared_ptr<MyGpxTrack>, QString>>& tracks,
                                 MySingleFolder& folder) {
    ++m_linkGeneration;
    std::optional<QSet<QString>> keys = folder.linkedTracksKeys();
    if (!keys) {
        keys = QSet<QString>();
    }
    bool anyValid = false;
    for (const auto& [track, key] : tracks) {
        keys->insert(key);
        anyValid = anyValid || track->isValid();
    }
    folder.setLinkedTracksKeys(keys);
    if (!anyValid) {
        return;   // linked, but they place nothing
    }
    placeFolderMedia(folder, LinkedTracksCover(linkedTracksByStart(&folder)), nullptr);
}

void LOTController::addImportedLocations(const std::vector<std::pair<std::shared_ptr<MyGpxTrack>, QString>>& tracks,
                                         MySingleFolder& folder) {
    std::vector<std::shared_ptr<MyGpxTrack>> added;
    std::vector<QString> keys;
    bool anyValid = false;
    for (const auto& [track, key] : tracks) {
        keys.push_back(key);
        added.push_back(track);
        anyValid = anyValid || track->isValid();
    }
    // The cover of the run's last batch holds while the folder and its links are what that batch left and no
    // link or time changed meanwhile: the new tracks are merged into it, and only the items within their times
    // can take another track. Else it is made again from every linked track and every item is placed.
    const qsizetype before = [&folder] {
        const std::optional<QSet<QString>> linked = folder.linkedTracksKeys();
        return linked ? linked->size() : 0;
    }();
    const bool kept = m_importCover && m_importCoverFolder == &folder && m_importCoverGeneration == m_linkGeneration &&
                      m_importCoverKeys == before;
    // The folder's keys: a set the folder shares is copied when a key goes in, as large as it is. Two sets take
    // turns instead: the one the folder does not hold takes the keys of the last batch and of this one in place,
    // and the folder takes it, letting go of the other.
    if (!kept) {
        m_importKeys[0] = folder.linkedTracksKeys().value_or(QSet<QString>());
        m_importKeys[1].reset();
        m_importKeysHeld = 0;
        m_importKeysBehind.clear();
    }
    const int free = 1 - m_importKeysHeld;
    if (!m_importKeys[free]) {
        m_importKeys[free] = m_importKeys[m_importKeysHeld];   // copied once, at the first key that goes in
    }
    for (const QString& key : m_importKeysBehind) {
        m_importKeys[free]->insert(key);
    }
    for (const QString& key : keys) {
        m_importKeys[free]->insert(key);
    }
    folder.setLinkedTracksKeys(m_importKeys[free]);
    m_importKeysHeld = free;
    m_importKeysBehind = std::move(keys);
    const qsizetype linked = m_importKeys[free]->size();

    std::optional<std::pair<double, double>> window;
    if (kept) {
        window = m_importCover->add(std::move(added));
    } else {
        m_importCover = std::make_unique<LinkedTracksCover>(linkedTracksByStart(&folder));
    }
    m_importCoverFolder = &folder;
    m_importCoverKeys = linked;
    m_importCoverGeneration = m_linkGeneration;
    m_importCoverPartly = m_importCoverPartly || kept;
    if (anyValid) {
        placeFolderMedia(folder, *m_importCover, kept ? &window : nullptr);
    }
}

void LOTController::placeFolderMedia(MySingleFolder& folder, const LinkedTracksCover& cover,
                                     const std::optional<std::pair<double, double>>* window) {
    // One pass for all the tracks: an item takes the first linked track that covers it, whichever came last.
    for (MySinglePic* pic : folder.sortedSfPicDetails_Full()) {
        if (window) {
            const OptionalDate time = pic->dates().spDateTimeModified_sort();
            if (!*window || !time || time->secondsSince1970() < (*window)->first ||
                time->secondsSince1970() > (*window)->second) {
                continue;   // no new track reaches it: it keeps what it has
            }
        }
        if (!pic->locAddedByTrackKey().isNull()) {
            refreshPositionForPic(*pic, false, &cover);
            continue;
        }
        const MySinglePic* partner = pic->bundleDependentImage();
        const bool hasOwnLocation =
            pic->location().gpsLat().has_value() || (partner && partner->location().gpsLat().has_value());
        if (hasOwnLocation && !pic->isLinkedToFolderTracks()) {
            pic->setIsTrackLinkingPrevented(true);
            continue;
        }
        if (!pic->location().isBundleLocationAddable() || pic->isTrackLinkingPrevented()) {
            continue;
        }
        if (pic->isLinkedToFolderTracks()) {
            pic->location().clearTypeIconCaches();
        }
        pic->setLinkedToFolderTracksType(TrackLink::Linked);
        // An item outside the track stays linked without a position, ready for a correction.
        refreshPositionForPic(*pic, false, &cover);
    }
    addedNewLocations();
}

std::vector<std::shared_ptr<MyGpxTrack>> LOTController::gpxTracksForPic(const MySinglePic& pic) const {
    return linkedTracksByStart(singleFolderOf(pic));
}

std::vector<std::shared_ptr<MyGpxTrack>> LOTController::linkedTracksByStart(const MySingleFolder* folder) const {
    std::vector<std::shared_ptr<MyGpxTrack>> tracks;
    const std::optional<QSet<QString>> keys = folder ? folder->linkedTracksKeys() : std::nullopt;
    if (!keys) {
        return tracks;
    }
    {
        std::shared_lock lock(m_storeMutex);
        for (const QString& key : *keys) {
            if (const auto found = m_importedGpxTracks.find(key); found != m_importedGpxTracks.end()) {
                tracks.push_back(found->second);
            }
        }
    }
    // Each start is asked once, not at every comparison of a sort through thousands of tracks.
    std::vector<std::pair<OptionalDate, std::shared_ptr<MyGpxTrack>>> byStart;
    byStart.reserve(tracks.size());
    for (std::shared_ptr<MyGpxTrack>& track : tracks) {
        byStart.emplace_back(track->startTime(), std::move(track));
    }
    std::sort(byStart.begin(), byStart.end(), [](const auto& a, const auto& b) {
        if (a.first && b.first) {
            return *a.first < *b.first || (*a.first == *b.first && a.second->key() < b.second->key());
        }
        return a.first.has_value() && !b.first.has_value();   // tracks without a start go last
    });
    for (std::size_t i = 0; i < byStart.size(); ++i) {
        tracks[i] = std::move(byStart[i].second);
    }
    return tracks;
}

std::shared_ptr<MyGpxTrack> LOTController::gpxTrackForPic(const MySinglePic& pic, bool ignoringOverride) {
    return gpxTrackForPic(
        pic, ignoringOverride, LinkedTracksCover(gpxTracksForPic(pic)),
        m_usesLiveTimes ? pic.dates().tempTimeDuringLiveModCompleted() : pic.dates().spDateTimeModified_sort());
}

std::shared_ptr<MyGpxTrack> LOTController::gpxTrackForPic(const MySinglePic& pic, bool ignoringOverride,
                                                          const LinkedTracksCover& linked, const OptionalDate& time) {
    if (!ignoringOverride && m_tempOverrideTrack) {
        if (pic.sessionUniqueId() == m_tempOverriddenPicId) {
            return m_tempOverrideTrack;
        }
        clearTempOverrideTrack();
    }
    return time ? linked.firstCovering(*time) : nullptr;
}

void LOTController::setTempOverrideTrack(const std::shared_ptr<MyGpxTrack>& track, uint32_t picId) {
    m_tempOverrideTrack = track;
    m_tempOverriddenPicId = picId;
}

void LOTController::clearTempOverrideTrack() {
    m_tempOverrideTrack.reset();
    m_tempOverriddenPicId = 0;
}

void LOTController::addKeyUsage(const QString& key) { ++m_tracksKeysUsage[key]; }

void LOTController::refreshPositionForPic(MySinglePic& pic, bool useTemp) {
    refreshPositionForPic(pic, useTemp, nullptr);
}

void LOTController::refreshPositionForPic(MySinglePic& pic, bool useTemp, const LinkedTracksCover* linked) {
    const OptionalDate time =
        useTemp ? pic.dates().tempTimeDuringLiveModCompleted() : pic.dates().spDateTimeModified_sort();
    std::optional<GPXPointInfos> position;
    QString newKey;
    if (!m_removeFromTrackMode && time) {
        // The track is the one that covers the time the item is placed at, its live one during a drag.
        const std::shared_ptr<MyGpxTrack> track =
            linked ? gpxTrackForPic(pic, false, *linked, time)
                   : gpxTrackForPic(pic, false, LinkedTracksCover(gpxTracksForPic(pic)), time);
        if (track && !pic.isTrackLinkingPrevented()) {
            const GPXPointInfos infos = track->infosAtTime(*time);
            if (isValidPosition(infos)) {
                position = infos;
                newKey = track->key();
            }
        }
    }
    MySinglePic* partner = pic.bundleGroupedImage();
    const QString oldKey = pic.locAddedByTrackKey();
    if (position) {
        pic.location().backupLocationBeforeTrackLinking();
        // The point's accuracy comes with its position; a point without one leaves the item's.
        pic.location().setPosition(
            MySinglePic::Coordinate{position->latitude, position->longitude},
            position->hAcc != GPXPointInfos::kUnknown ? std::optional(position->hAcc) : std::nullopt);
        pic.location().setLocationBeforeChange({kPlacedOld, kPlacedOld});
        pic.location().setHasAddedLocation(AddedLocation::ByTrack);
        if (partner) {
            partner->location().setHasAddedLocation(AddedLocation::ByTrack);
        }
    } else {
        if (!oldKey.isNull()) {
            pic.location().setPosition(std::nullopt);
            pic.location().setLocationBeforeChange({});
            pic.location().setHasAddedLocation(AddedLocation::Own);
            if (partner) {
                partner->location().setHasAddedLocation(AddedLocation::Own);
            }
            pic.location().restoreLocationAfterTrackLinking();
        }
        if (trackLink::isHeld(pic.linkedToFolderTracksType())) {
            pic.location().clearTypeIconCaches();
        }
    }
    if (oldKey != newKey) {
        if (!oldKey.isNull()) {
            removedTrackFromUsageSilent(oldKey);
        } else if (pic.isLinkedToFolderTracks()) {
            pic.location().clearTypeIconCaches();
        }
        if (!newKey.isNull()) {
            addKeyUsage(newKey);
        }
        pic.setLocAddedByTrackKey(newKey);
    }
}

void LOTController::removeTrackLocationsFromPics(const std::vector<MySinglePic*>& pics) {
    m_removeFromTrackMode = true;
    bool any = false;
    for (MySinglePic* pic : pics) {
        if (pic->isLinkedToFolderTracks()) {
            refreshPositionForPic(*pic);
            any = true;
        }
    }
    m_removeFromTrackMode = false;
    if (any) {
        addedNewLocations();   // the pins of the items leave their track positions
    }
}

void LOTController::refreshTrackLocationsForFolder(MediaFolder& folder) {
    for (MySingleFolder* member : membersOf(folder)) {
        // The folder's linked tracks by start once for all its items: a live correction places them all again.
        const LinkedTracksCover linked(linkedTracksByStart(member));
        for (MySinglePic* pic : member->sfPicDetails_fullArray()) {
            if (pic->isLinkedToFolderTracks()) {
                refreshPositionForPic(*pic, false, &linked);
            }
        }
    }
}

void LOTController::refreshTrackLocationsForFolders(const QSet<MySingleFolder*>& folders) {
    for (MySingleFolder* folder : folders) {
        if (isOpen(folder)) {
            refreshTrackLocationsForFolder(*folder);
        }
    }
}

void LOTController::refreshSelectionTrackLocations(const std::vector<MySinglePic*>& pics, bool useTemp) {
    for (MySinglePic* pic : pics) {
        if (pic->isLinkedToFolderTracks()) {
            refreshPositionForPic(*pic, useTemp);
        }
    }
    addedNewLocations();
}

double LOTController::timeCorrectionForTrackKey(const QString& key) const {
    const std::shared_ptr<MyGpxTrack> track = trackForKey(key);
    return track ? track->timeCorrection() + track->tempCorrection() : 0.0;
}

std::optional<GPXPointInfos> LOTController::infosForPic(const MySinglePic& pic) const {
    const MySinglePic* master = pic.bundleMasterImage() ? pic.bundleMasterImage() : &pic;
    const std::shared_ptr<MyGpxTrack> track = trackForKey(master->locAddedByTrackKey());
    if (!track) {
        return std::nullopt;
    }
    // The time the item was placed by, so that elevation and accuracy belong to the position written.
    const OptionalDate time = master->dates().spDateTimeModified_sort();
    if (!time) {
        GPXPointInfos unknown;
        unknown.latitude = GeoCoordinate::invalid().latitude;
        unknown.longitude = GeoCoordinate::invalid().longitude;
        return unknown;
    }
    return track->infosAtTime(*time);   // elevation and accuracy unknown where the track gives none
}

void LOTController::removedTrackFromUsage(const QString& key) {
    removedTrackFromUsageSilent(key);
    if (m_peers.refreshUI) {
        m_peers.refreshUI();
    }
}

void LOTController::removedTrackFromUsageSilent(const QString& key) {
    const auto found = m_tracksKeysUsage.find(key);
    if (found == m_tracksKeysUsage.end()) {
        return;
    }
    if (--found.value() <= 0) {
        m_tracksKeysUsage.erase(found);
    }
}

std::vector<std::shared_ptr<MyGpxTrack>> LOTController::tracksOverlapping(const MyGpxTrack& track) const {
    std::vector<std::shared_ptr<MyGpxTrack>> overlapping;
    const OptionalDate start = track.startTime();
    if (!track.isValid() || !start) {
        return overlapping;
    }
    for (const auto& [key, other] : allTracks()) {
        const OptionalDate otherStart = other->startTime();
        const OptionalDate otherEnd = other->endTime();
        // Above it in the table: an earlier start, or the same start and a smaller key (the order of placing).
        const bool above =
            otherStart && (*otherStart < *start || (*otherStart == *start && other->key() < track.key()));
        if (other.get() != &track && other->isValid() && above && otherEnd && *otherEnd > *start) {
            overlapping.push_back(other);
        }
    }
    return overlapping;
}

// --- Links and removal ------------------------------------------------------------------------------------------

QSet<MySingleFolder*> LOTController::foldersAffectedByTracksKeys(const QSet<QString>& keys) const {
    QSet<MySingleFolder*> folders;
    for (MySingleFolder* folder : openFolders()) {
        const std::optional<QSet<QString>> linked = folder->linkedTracksKeys();
        if (linked && linked->intersects(keys)) {
            folders.insert(folder);
        }
    }
    return folders;
}

void LOTController::changeTrackLinksType(int type, const QSet<QString>& keys, MediaFolder& folder,
                                         const QString& actionName) {
    ++m_linkGeneration;   // a cover kept by an import no longer holds
    platform::UndoManager* undo = m_undo;
    if (undo) {
        undo->beginUndoGrouping();
    }
    for (MySingleFolder* member : membersOf(folder)) {
        std::optional<QSet<QString>> linked = member->linkedTracksKeys();
        QSet<QString> changed;
        if (type == 1) {
            changed = linked ? QSet<QString>(*linked).intersect(keys) : QSet<QString>();
            if (linked) {
                linked->subtract(keys);
                if (linked->isEmpty()) {
                    linked.reset();
                }
            }
        } else {
            changed = linked ? QSet<QString>(keys).subtract(*linked) : keys;
            if (!linked) {
                linked = QSet<QString>();
                markMediaForFirstLink(*member);
            }
            linked->unite(keys);
        }
        member->setLinkedTracksKeys(linked);
        if (undo) {
            registerGuardedUndo(*undo, member,
                                [this, type, changed, member] { undoChangeTrackLinksType(type, changed, member); });
        }
    }
    if (undo) {
        undo->setActionName(actionName);
        undo->endUndoGrouping();
    }
    refreshTrackLocationsForFolder(folder);
    if (m_peers.refreshUI) {
        m_peers.refreshUI();
    }
    addedNewLocations();
    expertChange::post(ExpertChange::TrackLinks);
}

void LOTController::registerGuardedUndo(platform::UndoManager& undo, const void* target, std::function<void()> step) {
    undo.registerUndo(target, [alive = std::weak_ptr<bool>(m_alive), step = std::move(step)] {
        if (const auto on = alive.lock(); on && *on) {
            step();
        }
    });
}

void LOTController::undoChangeTrackLinksType(int type, const QSet<QString>& keys, MySingleFolder* folder) {
    ++m_linkGeneration;   // a cover kept by an import no longer holds
    if (!isOpen(folder)) {
        return;
    }
    m_isInUndoRedo = true;
    m_undoRedoRelevantTrackKeys.unite(keys);
    platform::UndoManager* undo = m_undo;
    const bool undoing = undo && undo->isUndoing();
    const bool redoing = undo && undo->isRedoing();
    std::optional<QSet<QString>> linked = folder->linkedTracksKeys();
    if ((type == 0 && undoing) || (type == 1 && redoing)) {
        if (linked) {
            linked->subtract(keys);
            if (linked->isEmpty()) {
                linked.reset();
            }
        }
    } else {
        if (!linked) {
            linked = QSet<QString>();
            markMediaForFirstLink(*folder);
        }
        linked->unite(keys);
    }
    folder->setLinkedTracksKeys(linked);
    refreshTrackLocationsForFolder(*folder);
    if (undo) {
        registerGuardedUndo(*undo, folder,
                            [this, type, keys, folder] { undoChangeTrackLinksType(type, keys, folder); });
    }
    if (m_peers.refreshUI) {
        m_peers.refreshUI();
    }
    addedNewLocations();
}

void LOTController::removeTracks(const QSet<QString>& keys) {
    std::vector<std::shared_ptr<MyGpxTrack>> tracks;
    for (const QString& key : keys) {
        if (std::shared_ptr<MyGpxTrack> track = trackForKey(key)) {
            tracks.push_back(std::move(track));
        }
    }
    if (tracks.empty()) {
        return;
    }
    platform::UndoManager* undo = m_undo;
    if (undo) {
        undo->beginUndoGrouping();
    }
    QSet<MySingleFolder*> relevantFolders;
    for (const std::shared_ptr<MyGpxTrack>& track : tracks) {
        std::vector<MySingleFolder*> folders;
        removeTrack(track, folders);
        relevantFolders.unite(QSet<MySingleFolder*>(folders.cbegin(), folders.cend()));
    }
    if (undo) {
        undo->setActionName(actionNameFor("trackDelete_s", "trackDelete_m", qsizetype(tracks.size())));
        undo->endUndoGrouping();
    }
    refreshTrackLocationsForFolders(relevantFolders);
    if (m_peers.refreshUI) {
        m_peers.refreshUI();
    }
    addedNewLocations();
    expertChange::post(ExpertChange::TracksRemoved);
}

void LOTController::removeTrack(const std::shared_ptr<MyGpxTrack>& track, std::vector<MySingleFolder*>& relevant) {
    ++m_linkGeneration;   // a cover kept by an import no longer holds
    const QString key = track->key();
    for (MySingleFolder* folder : openFolders()) {
        std::optional<QSet<QString>> linked = folder->linkedTracksKeys();
        if (linked && linked->contains(key)) {
            linked->remove(key);
            folder->setLinkedTracksKeys(linked);
            relevant.push_back(folder);
        }
    }
    if (m_tempOverrideTrack == track) {
        clearTempOverrideTrack();
    }
    {
        std::unique_lock lock(m_storeMutex);
        m_importedGpxTracks.erase(key);
    }
    if (m_peers.removedTrack) {
        m_peers.removedTrack(key);
    }
    if (platform::UndoManager* undo = m_undo) {
        registerGuardedUndo(*undo, this, [this, track, folders = relevant] { undoRemoveTrack(track, folders); });
    }
}

void LOTController::undoRemoveTrack(const std::shared_ptr<MyGpxTrack>& track,
                                    const std::vector<MySingleFolder*>& folders) {
    ++m_linkGeneration;   // a cover kept by an import no longer holds
    m_isInUndoRedo = true;
    const QString key = track->key();
    const bool undoing = isUndoing(m_undo);
    {
        std::unique_lock lock(m_storeMutex);
        if (undoing) {
            m_importedGpxTracks[key] = track;
            if (m_tracksByHashBuilt) {
                m_tracksByHash.emplace(track->hash(), key);
            }
        } else {
            m_importedGpxTracks.erase(key);
        }
    }
    if (undoing) {
        m_undoRedoRelevantTrackKeys.insert(key);
    }
    QSet<MySingleFolder*> touched;
    for (MySingleFolder* folder : folders) {
        if (!isOpen(folder)) {
            continue;   // closed since the removal
        }
        std::optional<QSet<QString>> linked = folder->linkedTracksKeys();
        if (undoing) {
            linked = linked.value_or(QSet<QString>());
            linked->insert(key);
        } else if (linked) {
            linked->remove(key);
        }
        folder->setLinkedTracksKeys(linked);
        touched.insert(folder);
    }
    if (!undoing && m_peers.removedTrack) {
        m_peers.removedTrack(key);
    }
    refreshTrackLocationsForFolders(touched);
    if (platform::UndoManager* undo = m_undo) {
        registerGuardedUndo(*undo, this, [this, track, folders] { undoRemoveTrack(track, folders); });
    }
    if (m_peers.refreshUI) {
        m_peers.refreshUI();
    }
    addedNewLocations();
}

void LOTController::updateStateLink(int kind, const std::vector<MySinglePic*>& pics, MySinglePic* mainPic) {
    platform::UndoManager* undo = m_undo;
    if (undo) {
        undo->beginUndoGrouping();
    }
    std::optional<QSet<MySinglePic*>> multi;
    if (pics.size() >= 2) {
        multi = QSet<MySinglePic*>(pics.cbegin(), pics.cend());
    }
    for (MySinglePic* pic : pics) {
        const bool alreadyLinked =
            !pic->isTrackLinkingPrevented() && trackLink::isHeld(pic->linkedToFolderTracksType());
        switch (kind) {
        case 0:
            if (pic->isTrackLinkingPrevented()) {
                pic->dates().changeTrackStateLinkIsSelection(pic == mainPic, multi);
            }
            break;
        case 1:
            if (!pic->location().hasBundleLocation() && !alreadyLinked) {
                pic->dates().changeTrackStateLinkIsSelection(pic == mainPic, multi);
            }
            break;
        case 2:
            if (!alreadyLinked) {
                pic->dates().changeTrackStateLinkIsSelection(pic == mainPic, multi);
            }
            break;
        default:
            if (trackLink::isHeld(pic->linkedToFolderTracksType())) {
                pic->dates().changeTrackStateUnlinkIsSelection(pic == mainPic, multi);
            }
            break;
        }
    }
    if (undo) {
        undo->setActionName(platform::localized(QStringLiteral("thumbCM_setTrackLinkState_single")));
        undo->endUndoGrouping();
    }
    m_isInUndoRedo = false;
    if (m_peers.refreshUI) {
        m_peers.refreshUI();
    }
    addedNewLocations();
    expertChange::post(ExpertChange::TrackLinks);
}

// --- Time corrections -------------------------------------------------------------------------------------------

void LOTController::replaceMediaOfTracks(const QSet<QString>& keys) {
    refreshTrackLocationsForFolders(foldersAffectedByTracksKeys(keys));
}

void LOTController::beginEditTrackTime(const QString& editedKey, const QSet<QString>& keys) {
    const std::shared_ptr<MyGpxTrack> edited = trackForKey(editedKey);
    if (!edited || !edited->isValid()) {
        return;
    }
    m_timeChangeRelevantKeys.clear();
    for (const QString& key : keys) {
        if (const std::shared_ptr<MyGpxTrack> track = trackForKey(key); track && track->isValid()) {
            m_timeChangeRelevantKeys.insert(key);
        }
    }
    m_timeChangeRelevantKeys.insert(editedKey);
    m_editedKey = editedKey;
    m_isPickerSet = true;
    if (m_peers.trackTimeEditChanged) {
        m_peers.trackTimeEditChanged();
    }
}

void LOTController::changedTime(Date date) {
    ++m_linkGeneration;   // a cover kept by an import no longer holds
    const std::shared_ptr<MyGpxTrack> edited = trackForKey(m_editedKey);
    const OptionalDate originalStart = edited ? edited->originalStartTime() : std::nullopt;
    if (!m_isPickerSet || !originalStart) {
        return;
    }
    const double delta = date.timeIntervalSince(*originalStart) - edited->timeCorrection();
    for (const QString& key : m_timeChangeRelevantKeys) {
        if (const std::shared_ptr<MyGpxTrack> track = trackForKey(key)) {
            track->setTempCorrection(delta);
        }
    }
    replaceMediaOfTracks(m_timeChangeRelevantKeys);
    addedNewLocations();
    if (m_peers.trackTimeEditChanged) {
        m_peers.trackTimeEditChanged();
    }
}

void LOTController::endEditTrackTime(bool accept, const QString& actionName) {
    ++m_linkGeneration;   // a cover kept by an import no longer holds
    if (!m_isPickerSet) {
        return;
    }
    m_isPickerSet = false;
    const std::shared_ptr<MyGpxTrack> edited = trackForKey(m_editedKey);
    const QSet<QString> keys = m_timeChangeRelevantKeys;
    m_timeChangeRelevantKeys.clear();
    m_editedKey.clear();
    if (accept && edited && edited->tempCorrection() != 0.0) {
        std::vector<TimeEditEntry> entries;
        for (const QString& key : keys) {
            const std::shared_ptr<MyGpxTrack> track = trackForKey(key);
            if (!track) {
                continue;
            }
            entries.push_back({key, track->tempCorrection(), track->tempHasChangedDirection()});
            track->setTimeCorrection(track->timeCorrection() + track->tempCorrection());
            if (track->timeCorrection() == 0.0) {
                track->setTempHasChangedDirection(false);
            }
            track->setTempCorrection(0.0);
        }
        if (platform::UndoManager* undo = m_undo) {
            registerGuardedUndo(*undo, this, [this, entries] { undoEditTrackTimes(entries); });
            undo->setActionName(actionName);
        }
        // The positions stay: the point times are what they were during the edit.
        if (m_peers.refreshUI) {
            m_peers.refreshUI();
        }
        expertChange::post(ExpertChange::TrackTimes);
    } else if (!accept) {
        for (const QString& key : keys) {
            if (const std::shared_ptr<MyGpxTrack> track = trackForKey(key)) {
                track->setTempCorrection(0.0);
            }
        }
        replaceMediaOfTracks(keys);
    } else {
        for (const QString& key : keys) {
            if (const std::shared_ptr<MyGpxTrack> track = trackForKey(key)) {
                track->setTempCorrection(0.0);
            }
        }
    }
    addedNewLocations();
    if (m_peers.trackTimeEditChanged) {
        m_peers.trackTimeEditChanged();
    }
}

void LOTController::undoEditTrackTimes(const std::vector<TimeEditEntry>& entries) {
    ++m_linkGeneration;   // a cover kept by an import no longer holds
    m_isInUndoRedo = true;
    const bool undoing = isUndoing(m_undo);
    std::vector<TimeEditEntry> redo;
    QSet<QString> keys;
    for (const TimeEditEntry& entry : entries) {
        const std::shared_ptr<MyGpxTrack> track = trackForKey(entry.key);
        if (!track) {
            continue;
        }
        redo.push_back({entry.key, entry.delta, track->tempHasChangedDirection()});
        track->setTimeCorrection(track->timeCorrection() + (undoing ? -entry.delta : entry.delta));
        track->setTempHasChangedDirection(entry.tempHasChangedDirection);
        keys.insert(entry.key);
        m_undoRedoRelevantTrackKeys.insert(entry.key);
    }
    replaceMediaOfTracks(keys);
    if (platform::UndoManager* undo = m_undo) {
        registerGuardedUndo(*undo, this, [this, redo] { undoEditTrackTimes(redo); });
        undo->setActionName(actionNameFor("trackTimeEdit_s", "trackTimeEdit_m", qsizetype(redo.size())));
    }
    if (m_peers.refreshUI) {
        m_peers.refreshUI();
    }
    addedNewLocations();
}

void LOTController::restoreTrackTime(const QSet<QString>& keys, const QString& actionName) {
    ++m_linkGeneration;   // a cover kept by an import no longer holds
    std::vector<std::pair<QString, double>> record;
    for (const QString& key : keys) {
        const std::shared_ptr<MyGpxTrack> track = trackForKey(key);
        if (track && track->timeCorrection() != 0.0) {
            record.emplace_back(key, track->timeCorrection());
            track->setTimeCorrection(0.0);   // the sign flag keeps its value
        }
    }
    replaceMediaOfTracks(keys);
    if (platform::UndoManager* undo = m_undo) {
        registerGuardedUndo(*undo, this, [this, record] { undoRestoreTrackTime(record); });
        undo->setActionName(actionName);
    }
    if (m_peers.refreshUI) {
        m_peers.refreshUI();
    }
    addedNewLocations();
    expertChange::post(ExpertChange::TrackTimes);
}

void LOTController::undoRestoreTrackTime(const std::vector<std::pair<QString, double>>& record) {
    ++m_linkGeneration;   // a cover kept by an import no longer holds
    m_isInUndoRedo = true;
    const bool undoing = isUndoing(m_undo);
    QSet<QString> keys;
    for (const auto& [key, correction] : record) {
        if (const std::shared_ptr<MyGpxTrack> track = trackForKey(key)) {
            track->setTimeCorrection(undoing ? correction : 0.0);
            keys.insert(key);
        }
    }
    replaceMediaOfTracks(keys);
    if (platform::UndoManager* undo = m_undo) {
        registerGuardedUndo(*undo, this, [this, record] { undoRestoreTrackTime(record); });
    }
    if (m_peers.refreshUI) {
        m_peers.refreshUI();
    }
    addedNewLocations();
}

void LOTController::modifiedTrackDateValues(const std::vector<TimeEditEntry>& entries) {
    ++m_linkGeneration;   // a cover kept by an import no longer holds
    QSet<QString> keys;
    for (const TimeEditEntry& entry : entries) {
        keys.insert(entry.key);
    }
    if (platform::UndoManager* undo = m_undo) {
        registerGuardedUndo(*undo, this, [this, entries] { undoEditTrackTimes(entries); });
        undo->setActionName(actionNameFor("trackTimeEdit_s", "trackTimeEdit_m", qsizetype(entries.size())));
    }
    replaceMediaOfTracks(keys);
    if (m_peers.refreshUI) {
        m_peers.refreshUI();
    }
    addedNewLocations();
    expertChange::post(ExpertChange::TrackTimes);
}

// --- The tracks status bar's values -----------------------------------------------------------------------------

LOTController::DateModifications LOTController::dateModificationsFromTrack(const MyGpxTrack& track) {
    const double c = std::abs(track.timeCorrection());
    const auto days = int64_t(std::trunc(c / 86400.0));
    double rest = c - double(days) * 86400.0;
    const auto hours = int(std::trunc(rest / 3600.0));
    rest -= hours * 3600.0;
    const auto minutes = int(std::trunc(rest / 60.0));
    rest -= minutes * 60.0;
    const auto seconds = int(std::trunc(rest));
    return {track.hasChangedDirection() ? QStringLiteral("-") : QStringLiteral("+"),
            QString::asprintf("%ld", long(days)), QString::asprintf("%i", hours), QString::asprintf("%i", minutes),
            QString::asprintf("%i", seconds)};
}

void LOTController::compareDateMods(DateModifications& accumulated, const DateModifications& other) {
    const QString differ = QStringLiteral("|");
    for (auto [mine, theirs] :
         {std::pair{&accumulated.direction, &other.direction}, std::pair{&accumulated.days, &other.days},
          std::pair{&accumulated.hours, &other.hours}, std::pair{&accumulated.minutes, &other.minutes},
          std::pair{&accumulated.seconds, &other.seconds}}) {
        if (*mine != differ && *mine != *theirs) {
            *mine = differ;
        }
    }
}

std::optional<LOTController::DateModifications> LOTController::currentDateModifications(
    const std::vector<std::shared_ptr<MyGpxTrack>>& tracks) {
    std::optional<DateModifications> combined;
    for (const std::shared_ptr<MyGpxTrack>& track : tracks) {
        const DateModifications own = dateModificationsFromTrack(*track);
        if (!combined) {
            combined = own;
        } else {
            compareDateMods(*combined, own);
        }
    }
    return combined;
}

void LOTController::trackDateValuesModify(const std::vector<std::shared_ptr<MyGpxTrack>>& tracks,
                                          const DateControls& controls) {
    ++m_linkGeneration;   // a cover kept by an import no longer holds
    std::vector<TimeEditEntry> entries;
    for (const std::shared_ptr<MyGpxTrack>& track : tracks) {
        if (!track->isValid()) {
            continue;   // invalid tracks get no correction
        }
        const DateModifications own = dateModificationsFromTrack(*track);
        const auto pick = [](int64_t control, const QString& fallback) {
            return control >= 0 ? control : fallback.toLongLong();
        };
        double total = double(pick(controls.days, own.days)) * 86400.0 +
                       double(pick(controls.hours, own.hours)) * 3600.0 +
                       double(pick(controls.minutes, own.minutes)) * 60.0 + double(pick(controls.seconds, own.seconds));
        const bool flagBefore = track->tempHasChangedDirection();
        const bool minus = controls.direction < 0 || (controls.direction == 0 && own.direction == QStringLiteral("-"));
        if (minus) {
            total = -total;
            track->setTempHasChangedDirection(true);
        } else if (controls.direction > 0) {
            track->setTempHasChangedDirection(false);
        }
        entries.push_back({track->key(), total - track->timeCorrection(), flagBefore});
        track->setTimeCorrection(total);
    }
    modifiedTrackDateValues(entries);
}
