#include "saving/stills/MovieStillExportController.h"

#include "media/MediaFolder.h"
#include "media/images/CachedThumbSize.h"
#include "media/item/MySinglePic.h"
#include "media/readers/TimestampCodecs.h"
#include "media/stills/LivePhotoMovieWriter.h"
#include "platform/Localized.h"
#include "platform/MainThread.h"
#include "platform/UserDefaults.h"
#include "saving/RunUi.h"

MovieStillExportController::MovieStillExportController(RunUi& ui, Host& host, platform::UserDefaults& defaults,
                                                       RunThreading threading)
    : m_ui(ui), m_host(host), m_defaults(defaults), m_threading(threading) {
    normalizeStoredFormat(m_defaults);
}

MovieStillExportController::~MovieStillExportController() {
    m_guard.end();   // the worker's progress and end, still queued on the main thread, no longer reach the controller
    {
        const std::lock_guard lock(m_lock);
        m_isChapterExportAborted = true;
    }
    if (m_thread.joinable()) {
        m_thread.join();
    }
}

void MovieStillExportController::normalizeStoredFormat(platform::UserDefaults& defaults) {
    const int64_t stored = defaults.integerForKey(MovieStillRules::kFormat);
    if (stored != 0 && stored != 1) {
        defaults.setValue(MovieStillRules::kFormat, QString::number(MovieStillRules::normalizedFormat(stored)));
    }
}

bool MovieStillExportController::exportsLivePhotos() const {
    return MovieStillRules::normalizedFormat(m_defaults.integerForKey(MovieStillRules::kFormat)) == 1 &&
           m_defaults.boolForKey(MovieStillRules::kExportAsLivePhotos);
}

void MovieStillExportController::exportChapterCovers(MySinglePic* movie) {
    if (!movie) {
        return;
    }
    exportChapterCoversFor({movie}, platform::localized(QStringLiteral("movie_stills")),
                           platform::localized(QStringLiteral("movie_stills_folderHeader")));
}

void MovieStillExportController::exportChapterCoversForSelection(const std::vector<MySinglePic*>& selection) {
    std::vector<MySinglePic*> movies;
    for (MySinglePic* pic : selection) {
        if (pic && !pic->movPositions().isEmpty()) {
            movies.push_back(pic);
        }
    }
    exportChapterCoversFor(movies, platform::localized(QStringLiteral("movie_stills_selection")),
                           platform::localized(QStringLiteral("movie_stills_folderHeader_selection")));
}

void MovieStillExportController::exportChapterCoversFor(const std::vector<MySinglePic*>& movies, const QString& title,
                                                        const QString& header) {
    if (m_running) {
        return;
    }
    m_lastResults.clear();
    m_customTargetPath.clear();
    {
        const std::lock_guard lock(m_lock);
        m_isChapterExportAborted = false;
    }
    const int64_t count = MovieStillExportRun::positionCount(movies);
    if (count == 0) {
        return;
    }
    m_affectedMovies = movies;
    if (!m_host.runSettingsSheet(title, header)) {
        cleanupMess();
        return;
    }
    if (!m_defaults.boolForKey(MovieStillRules::kUsesDefaultLocation)) {
        m_customTargetPath = m_host.chooseTargetFolder();
        if (m_customTargetPath.isEmpty()) {
            cleanupMess();
            return;
        }
    }
    // One group per real folder, in the order the movies came.
    m_affectedMoviesQueueByRealFolder.clear();
    for (MySinglePic* movie : m_affectedMovies) {
        const MediaFolder* folder = movie->spSingleRealFolder();
        auto group = std::find_if(m_affectedMoviesQueueByRealFolder.begin(), m_affectedMoviesQueueByRealFolder.end(),
                                  [folder](const auto& g) { return g.front()->spSingleRealFolder() == folder; });
        if (group == m_affectedMoviesQueueByRealFolder.end()) {
            m_affectedMoviesQueueByRealFolder.push_back({movie});
        } else {
            group->push_back(movie);
        }
    }
    m_currentPic = 0;
    m_usedStillsFolders = std::make_shared<QSet<QString>>();
    m_running = true;
    m_ui.setUpFileOperationPanel(
        [this] { abortExportChapterCovers(); },
        platform::localized(count == 1 ? QStringLiteral("movie_stills_single") : QStringLiteral("movie_stills_multi")),
        count);
    m_ui.runProgressSheet([this] { startNextGroup(); });
    if (m_thread.joinable()) {
        m_thread.join();
    }
    m_running = false;
    if (const auto report = errorString()) {
        m_host.showReport(*report);
    }
    cleanupMess();
}

MovieStillExportRun::Settings MovieStillExportController::runSettings() const {
    MovieStillExportRun::Settings s;
    s.format = MovieStillRules::runFormat(m_defaults);
    s.livePhotos = exportsLivePhotos();
    s.customTargetPath = m_customTargetPath;
    s.usesDefaultLocation = m_defaults.boolForKey(MovieStillRules::kUsesDefaultLocation);
    s.saveOptions = SaveOptions::cachedSaveOptions(m_defaults, SaveOptions::nowDateWithoutSubSeconds(), false);
    s.thumbLimit = CachedThumbSize::side();
    s.usedStillsFolders = m_usedStillsFolders;
    return s;
}

void MovieStillExportController::startNextGroup() {
    if (m_affectedMoviesQueueByRealFolder.empty()) {
        m_ui.endProgressSheet();
        return;
    }
    const std::vector<MySinglePic*> group = m_affectedMoviesQueueByRealFolder.front();
    const MediaFolder* folder = group.front()->spSingleRealFolder();
    if (!folder || !folder->unlockedSecUrl()) {
        endCoverExportOnMainThread(std::nullopt);
        return;
    }
    MovieStillExportRun::Hooks hooks;
    hooks.frame = m_frame;
    hooks.progress = [this](int64_t n) {
        m_currentPic = n;
        platform::runOnMainThread(
            [this, alive = m_guard.watcher(), n] {
                alive.runIfAlive([this, n] { m_ui.setProgressValue(static_cast<double>(n)); });
            },
            false);
    };
    hooks.aborted = [this] { return isChapterExportAborted(); };
    if (m_pairWriter) {
        hooks.writePair = m_pairWriter;
    }
    // The thumbnails are stored by the main thread, which reads and writes them meanwhile.
    hooks.positionThumb = [](MySinglePic* movie, const QString& key, const QByteArray& data) {
        platform::runOnMainThread(
            [movie, key, data] {
                MySinglePic::MovPositionThumbs thumbs = movie->movPositionThumbs();
                if (!thumbs.contains(key)) {
                    thumbs.insert(key, data);
                    movie->setMovPositionThumbs(thumbs);
                }
            },
            false);
    };
    hooks.openFolderAt = [this](const QString& path) { return m_host.openFolderAt(path); };
    auto work = [this, group, hooks, settings = runSettings(), start = m_currentPic.load()] {
        MovieStillExportRun run(settings, hooks);
        MovieStillRunRecord record = run.run(group, start);
        platform::runOnMainThread(
            [this, alive = m_guard.watcher(), record = std::move(record)]() mutable {
                alive.runIfAlive([this, &record] { endCoverExportOnMainThread(std::move(record)); });
            },
            false);
    };
    if (m_thread.joinable()) {
        m_thread.join();
    }
    if (m_threading == RunThreading::OnCaller) {
        work();
    } else {
        m_thread = std::thread(std::move(work));
    }
}

void MovieStillExportController::endCoverExportOnMainThread(std::optional<MovieStillRunRecord> record) {
    if (record) {
        m_lastResults.push_back(std::move(*record));
    } else {
        MovieStillRunRecord gone;
        const MediaFolder* folder = m_affectedMoviesQueueByRealFolder.empty()
                                        ? nullptr
                                        : m_affectedMoviesQueueByRealFolder.front().front()->spSingleRealFolder();
        gone.folderGonePath = folder ? folder->sfFolderPath() : QString();
        m_lastResults.push_back(std::move(gone));
    }
    if (!m_affectedMoviesQueueByRealFolder.empty()) {
        m_affectedMoviesQueueByRealFolder.erase(m_affectedMoviesQueueByRealFolder.begin());
    }
    if (isChapterExportAborted()) {
        m_affectedMoviesQueueByRealFolder.clear();
    }
    if (m_affectedMoviesQueueByRealFolder.empty()) {
        m_ui.endProgressSheet();
        return;
    }
    startNextGroup();
}

void MovieStillExportController::abortExportChapterCovers() {
    const std::lock_guard lock(m_lock);
    m_isChapterExportAborted = true;
}

bool MovieStillExportController::isChapterExportAborted() const {
    const std::lock_guard lock(m_lock);
    return m_isChapterExportAborted;
}

std::optional<QString> MovieStillExportController::errorString() const {
    return MovieStillReport::errorString(m_lastResults, m_host.reportDateText(), exportsLivePhotos());
}

void MovieStillExportController::cleanupMess() {
    m_affectedMovies.clear();
    m_affectedMoviesQueueByRealFolder.clear();
    m_customTargetPath.clear();
    m_usedStillsFolders.reset();
}

MovieStillExportController::PairWriter MovieStillExportController::livePhotoPairWriter(
    const platform::UserDefaults& defaults) {
    return [&defaults](const MovieStillExportRun::PairRequest& pair) {
        LivePhotoMovieWriter::Request request;
        request.sourcePath = pair.movie->spPath();
        request.outputPath = pair.moviePath;
        request.contentIdentifier = pair.contentIdentifier;
        request.stillSeconds = pair.time.isValid() ? pair.time.seconds() : 0.0;
        if (pair.record) {
            request.make = pair.record->make;
            request.model = pair.record->model;
            request.location = pair.record->location;
        }
        const platform::TimeZone zone =
            pair.record && pair.record->targetZone ? *pair.record->targetZone : platform::TimeZone::system();
        // A date as the movie header holds it (whole seconds since 1904); 0 when it cannot be written there.
        const auto mvhdSeconds = [zone](platform::Date date) {
            uint32_t mvhd = 0;
            if (const auto bytes = TimestampCodecs::mvhdDataFromDate(date, false, zone); bytes && bytes->size() == 4) {
                for (const char b : *bytes) {
                    mvhd = (mvhd << 8) | static_cast<uint8_t>(b);
                }
            }
            return mvhd;
        };
        const platform::OptionalDate capture = pair.creationDate;
        request.movieDates = [capture, zone, mvhdSeconds](double stillTimeInClip) -> std::pair<uint32_t, QString> {
            if (!capture) {
                return {0, QString()};
            }
            const platform::Date start = capture->addingTimeInterval(-stillTimeInClip);
            const auto text = TimestampCodecs::mdtaDateStringFromDate(start, zone);
            return {mvhdSeconds(start), text ? *text : QString()};
        };
        if (pair.modificationDate) {
            request.modificationTime = mvhdSeconds(*pair.modificationDate);
        }
        request.options.duration = defaults.integerForKey(MovieStillRules::kLivePhotoDuration);
        request.options.quality = defaults.integerForKey(MovieStillRules::kLivePhotoQuality);
        request.options.size = defaults.integerForKey(MovieStillRules::kLivePhotoSize);
        request.options.audio = defaults.integerForKey(MovieStillRules::kLivePhotoAudio);
        request.options.rate = defaults.integerForKey(MovieStillRules::kLivePhotoRate);
        const LivePhotoMovieWriter::Outcome outcome = LivePhotoMovieWriter::write(request);
        return MovieStillExportRun::PairOutcome{outcome.written, outcome.message};
    };
}
