#pragma once

#include "platform/LifetimeGuard.h"
#include "saving/RunPhaseContext.h"
#include "saving/stills/MovieStillExportRun.h"
#include "saving/stills/MovieStillReport.h"

#include <QtCore/QString>

#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

class MySinglePic;
class RunUi;

namespace platform {
class UserDefaults;
}

// The still export: from the movies the user chose to the report. It asks the settings sheet, fixes the target,
// groups the movies by their real folder and runs one MovieStillExportRun per group on a thread of its own behind the
// progress panel, whose abort button ends the export after the current position. When the panel has ended, the
// failures are reported in one text. Main thread, except for the runs.
class MovieStillExportController {
public:
    // What the export needs of the screen besides the progress panel.
    class Host {
    public:
        virtual ~Host() = default;
        // The settings sheet, modal, with its two titles; true when the user chose Export.
        virtual bool runSettingsSheet(const QString& title, const QString& folderHeader) = 0;
        // The folder for the stills when they do not go next to their movies; empty when the user cancelled.
        virtual QString chooseTargetFolder() = 0;
        virtual void showReport(const QString& text) = 0;
        // The open folder at a path (writes into it are announced); none when it is not open.
        [[nodiscard]] virtual const MediaFolder* openFolderAt(const QString& path) const = 0;
        // The date text of the report.
        [[nodiscard]] virtual QString reportDateText() const = 0;
    };
    // Writes a pair's movie (the Live Photo writer), or none when pairs cannot be written.
    using PairWriter = std::function<MovieStillExportRun::PairOutcome(const MovieStillExportRun::PairRequest&)>;

    MovieStillExportController(RunUi& ui, Host& host, platform::UserDefaults& defaults,
                               RunThreading threading = RunThreading::Detached);
    ~MovieStillExportController();
    MovieStillExportController(const MovieStillExportController&) = delete;
    MovieStillExportController& operator=(const MovieStillExportController&) = delete;

    void setPairWriter(PairWriter writer) { m_pairWriter = std::move(writer); }
    // Frames for tests; by default the items' own.
    void setFrameSource(std::function<QImage(MySinglePic&, platform::MediaTime, bool)> frame) {
        m_frame = std::move(frame);
    }

    // One movie (none: nothing happens).
    void exportChapterCovers(MySinglePic* movie);
    // The selected items in source order; those without positions are left out.
    void exportChapterCoversForSelection(const std::vector<MySinglePic*>& selection);
    // The common start: nothing happens when the movies hold no positions at all.
    void exportChapterCoversFor(const std::vector<MySinglePic*>& movies, const QString& title, const QString& header);

    // The progress panel's abort button.
    void abortExportChapterCovers();
    [[nodiscard]] bool isChapterExportAborted() const;
    [[nodiscard]] bool isRunning() const { return m_running; }
    [[nodiscard]] int64_t currentPic() const { return m_currentPic; }
    [[nodiscard]] const std::vector<MovieStillRunRecord>& lastResults() const { return m_lastResults; }
    // Whether the sheet's settings export pairs (JPEG with the Live Photo checkbox on).
    [[nodiscard]] bool exportsLivePhotos() const;
    // The report of the export that ended last; none when there was nothing to report.
    [[nodiscard]] std::optional<QString> errorString() const;

    // The Live Photo writer with the user's settings of the moment: the pair's movie dated from the still's capture
    // date minus the still's time in the clip, in the movie's zone.
    [[nodiscard]] static PairWriter livePhotoPairWriter(const platform::UserDefaults& defaults);

    // The defaults, as start-up registers them, normalised once: a stored format other than 0 and 1.
    static void normalizeStoredFormat(platform::UserDefaults& defaults);

private:
    void startNextGroup();
    void endCoverExportOnMainThread(std::optional<MovieStillRunRecord> record);
    void cleanupMess();
    [[nodiscard]] MovieStillExportRun::Settings runSettings() const;

    RunUi& m_ui;
    Host& m_host;
    platform::UserDefaults& m_defaults;
    RunThreading m_threading;
    PairWriter m_pairWriter;
    std::function<QImage(MySinglePic&, platform::MediaTime, bool)> m_frame;

    mutable std::mutex m_lock;
    bool m_isChapterExportAborted = false;   // under m_lock
    std::atomic<int64_t> m_currentPic{0};
    bool m_running = false;
    std::vector<MySinglePic*> m_affectedMovies;
    std::vector<std::vector<MySinglePic*>> m_affectedMoviesQueueByRealFolder;
    std::vector<MovieStillRunRecord> m_lastResults;
    QString m_customTargetPath;
    std::shared_ptr<QSet<QString>> m_usedStillsFolders;
    std::thread m_thread;
    platform::LifetimeGuard m_guard;
};
