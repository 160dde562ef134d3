// A large folder in the application's window: the application object starts as the program does (offscreen unless
// another platform is chosen), shows its window, opens FOLDER, confirms the import options sheet and reports, in
// seconds from the confirmation, when the import ended, when the thumbnails in view first all showed their pictures
// (the first screenful), and when every thumbnail was built; then the processor time, the peak resident memory and the
// resident memory once the application is idle. One run per process, so that the peak is this run's.
//
//   LargeFolderWindowBench FOLDER [--order visible|source] [--view strip|grid] [--size WxH]
//
// --order source runs the thumbnail service as if the view began at the first item: its runs take the items in the
// order of the list, not those in view first (the reference). bench/compare-large-folder.sh generates the folder and
// alternates both orders. Give the process a fresh settings and data folder (XDG_CONFIG_HOME, XDG_DATA_HOME).

#include "folders/MyDroppedFolders.h"
#include "folders/MySingleFolder.h"
#include "shell/grid/VQSView.h"
#include "media/item/ItemThumbs.h"
#include "media/item/MySinglePic.h"
#include "media/thumbs/MyThumbLayer.h"
#include "media/thumbs/MyThumbLayerCache.h"
#include "media/thumbs/ThumbsController.h"
#include "platform/HeapArenas.h"
#include "platform/MainThread.h"
#include "platform/TimeZone.h"
#include "platform/UserDefaults.h"
#include "shell/AppController.h"
#include "shell/sidebar/FolderImporter.h"
#include "shell/sheets/ImportOptionsSheet.h"
#include "shell/sheets/ShellImportUi.h"
#include "shell/window/navigation/MainNavigation.h"
#include "shell/window/navigation/MainNavigator.h"
#include "shell/window/MainWindow.h"
#include "shell/window/MainWindowController.h"
#include "shell/timeline/MyTimelineView.h"
#include "timeline/controller/MyTimeline.h"
#include "timeline/controller/MyTimelinesController.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QFileInfo>
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QPushButton>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include <sys/resource.h>

namespace {

// The resident memory now and at its peak, in MiB.
double statusMiB(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field, 0) == 0) {
            return std::strtod(line.c_str() + std::char_traits<char>::length(field), nullptr) / 1024.0;
        }
    }
    return 0.0;
}

double processorSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// The thumbnail service's host as the application installed it, except that every view reports its range as
// beginning at its first item: runs then take the items in list order.
class ListOrderHost final : public ThumbsHost {
public:
    explicit ListOrderHost(ThumbsHost& inner) : m_inner(inner) {}
    bool isAnyPrevOpening() const override { return m_inner.isAnyPrevOpening(); }
    bool isGridOpen() const override { return m_inner.isGridOpen(); }
    bool isFSPFront() const override { return m_inner.isFSPFront(); }
    bool isSelectionOrFullScreenGridVisible() const override { return m_inner.isSelectionOrFullScreenGridVisible(); }
    bool isFullScreenGridFront() const override { return m_inner.isFullScreenGridFront(); }
    bool isGridLiveScrolling() const override { return m_inner.isGridLiveScrolling(); }
    bool isTimelineLiveScrolling() const override { return m_inner.isTimelineLiveScrolling(); }
    bool isMapOpenOnMain() const override { return m_inner.isMapOpenOnMain(); }
    int64_t filteredImagesCount() const override { return m_inner.filteredImagesCount(); }
    bool isTrackParsing() const override { return m_inner.isTrackParsing(); }
    bool isImporting() const override { return m_inner.isImporting(); }
    bool isImportInProgress() const override { return m_inner.isImportInProgress(); }
    bool hasSilencedImportFolders() const override { return m_inner.hasSilencedImportFolders(); }
    bool isStandardBlocked() const override { return m_inner.isStandardBlocked(); }
    std::vector<ThumbRunSource> visibleRunSources() const override {
        std::vector<ThumbRunSource> sources = m_inner.visibleRunSources();
        for (ThumbRunSource& source : sources) {
            source.location = 0;
            source.length = static_cast<int64_t>(source.items.size());
            source.isAltScrollDir = false;
        }
        return sources;
    }
    std::vector<MySinglePic*> picsInPreview() const override { return m_inner.picsInPreview(); }
    std::vector<MySinglePic*> sourceFull() const override { return m_inner.sourceFull(); }
    std::vector<MySinglePic*> backgroundBuildingSources() const override { return m_inner.backgroundBuildingSources(); }
    bool isPicVisibleInPreviews(const MySinglePic& pic) const override { return m_inner.isPicVisibleInPreviews(pic); }
    void prepareThumbsCheck(QObject* view) override { m_inner.prepareThumbsCheck(view); }
    void setNeedsDisplayOnTimelines() override { m_inner.setNeedsDisplayOnTimelines(); }
    void setNeedsDisplayOnGrids() override { m_inner.setNeedsDisplayOnGrids(); }
    void removeAllThumbsLayers(bool inGrids) override { m_inner.removeAllThumbsLayers(inGrids); }
    void fullRefreshWithoutSelectionChange() override { m_inner.fullRefreshWithoutSelectionChange(); }
    void showThumbsStatus(const ThumbsStatus& status) override { m_inner.showThumbsStatus(status); }
    void resumeVerification() override { m_inner.resumeVerification(); }
    void loadMissingAllValuesOnDependentMovie(MySinglePic& pic) override {
        m_inner.loadMissingAllValuesOnDependentMovie(pic);
    }

private:
    ThumbsHost& m_inner;
};

// The item shows its own picture in the view's slot: built, rendered into its layer, no stand-in; or it has none to
// show (the build failed and the view draws its icon).
bool showsPicture(MySinglePic& pic, int64_t slot) {
    if (pic.thumbs().didBuildThumbFail()) {
        return true;
    }
    const auto& record = pic.thumbs().thumbLayerCache(static_cast<std::size_t>(slot));
    const auto& layer = record.cacheLayer();
    return !pic.thumbs().isThumbSuppressed() && layer && !layer->upcomingContents().isNull() &&
           !record.showsCachePrev();
}

struct Shown {
    const std::vector<MySinglePic*>* items = nullptr;
    int64_t location = 0;
    int64_t length = 0;
    int64_t slot = 0;
};

// What is in view now: the visible stretch of the main strip, or of the grid while it is in front.
std::optional<Shown> shownNow(AppController& controller, bool grid) {
    Shown shown;
    if (grid) {
        auto* view = controller.mainWindow()->findChild<VQSView*>(QStringLiteral("grid1"));
        if (!view || !view->isVisible()) {
            return std::nullopt;
        }
        const GridGeometry::Range range = view->visibleThumbsRange(true);
        shown = {&view->theTimelineView().source_filtered(), range.location, range.length, view->thumbCacheIndex()};
    } else {
        MyTimelineView* strip = controller.mainTimelineStrip();
        if (!strip || !strip->isVisible()) {
            return std::nullopt;
        }
        const StripGeometry::Range range = strip->visibleThumbsRange(0);
        shown = {&strip->timeline().source_filtered(), range.location, range.length,
                 strip->thumbLayers().thumbCacheIndex()};
    }
    if (shown.location < 0 || shown.length <= 0 ||
        shown.location + shown.length > static_cast<int64_t>(shown.items->size())) {
        return std::nullopt;
    }
    return shown;
}

bool screenfulShown(AppController& controller, bool grid) {
    const std::optional<Shown> shown = shownNow(controller, grid);
    if (!shown) {
        return false;
    }
    const auto begin = shown->items->begin() + shown->location;
    return std::all_of(begin, begin + shown->length, [&](MySinglePic* pic) { return showsPicture(*pic, shown->slot); });
}

int usage() {
    std::fprintf(stderr,
                 "usage: LargeFolderWindowBench FOLDER [--order visible|source] [--view strip|grid] [--size WxH]\n");
    return 2;
}

}   // namespace

int main(int argc, char** argv) {
    QString folder;
    bool listOrder = false;
    bool grid = false;
    QSize windowSize(1600, 1000);
    for (int i = 1; i < argc; ++i) {
        const QString argument = QString::fromLocal8Bit(argv[i]);
        const QString value = i + 1 < argc ? QString::fromLocal8Bit(argv[i + 1]) : QString();
        if (argument == QLatin1String("--order") &&
            (value == QLatin1String("visible") || value == QLatin1String("source"))) {
            listOrder = value == QLatin1String("source");
            ++i;
        } else if (argument == QLatin1String("--view") &&
                   (value == QLatin1String("strip") || value == QLatin1String("grid"))) {
            grid = value == QLatin1String("grid");
            ++i;
        } else if (argument == QLatin1String("--size") && value.contains(u'x')) {
            windowSize = QSize(value.section(u'x', 0, 0).toInt(), value.section(u'x', 1, 1).toInt());
            ++i;
        } else if (folder.isEmpty() && !argument.startsWith(QLatin1String("--"))) {
            folder = QFileInfo(argument).absoluteFilePath();
        } else {
            return usage();
        }
    }
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        return usage();
    }

    // As the application's main() sets up the process.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    platform::limitHeapArenas();
    platform::TimeZone::setProcessDefaultToGMT();
    QApplication::setApplicationName(QStringLiteral("horaVane"));
    QApplication::setOrganizationName(QStringLiteral("horaVane"));
    QApplication app(argc, argv);
    platform::markMainThread();

    AppController controller;
    controller.applicationDidFinishLaunching();
    controller.mainWindow()->resize(windowSize);
    if (grid) {
        controller.mainWindowController()->navigator().toggleMainNavi(MainNavigation::kGrid,
                                                                      MainNavigator::Source::Control);
    }
    ThumbsController& thumbs = controller.thumbsController();
    std::optional<ListOrderHost> listOrderHost;
    if (listOrder) {
        if (ThumbsHost* installed = thumbs.installedHost()) {
            listOrderHost.emplace(*installed);
            thumbs.setHost(&*listOrderHost);
        }
    }

    // The movies' options and the dates of files without one as the settings give them: no sheet asks about them
    // halfway through the import.
    controller.userDefaults().setValue(QStringLiteral("useMovieOptionsQTValuesWithoutShowingSheet"), "1");
    controller.userDefaults().setValue(QStringLiteral("skipEmptyTagImportOptions"), "1");
    controller.openFolders({folder});
    ImportOptionsSheet* sheet = controller.importUi() ? controller.importUi()->optionsSheet() : nullptr;
    auto* confirm = sheet ? sheet->findChild<QPushButton*>(QStringLiteral("confirmTempOptionsButton")) : nullptr;
    if (!confirm) {
        std::fprintf(stderr, "LargeFolderWindowBench: the import options sheet did not show\n");
        return 1;
    }
    QElapsedTimer clock;
    clock.start();
    confirm->click();

    std::optional<double> importEnded;
    std::optional<double> firstScreenful;
    std::optional<double> allBuilt;
    std::optional<double> idleSince;
    double idleResident = 0.0;
    double cpuAtAllBuilt = 0.0;
    // Idle: no thumbnail work for this long after the last was built.
    constexpr double kIdleSettleSeconds = 3.0;
    constexpr double kTimeoutSeconds = 1800.0;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        const double now = static_cast<double>(clock.nsecsElapsed()) / 1e9;
        if (!importEnded) {
            const bool ended = controller.folderImporter() && !controller.folderImporter()->isImporting() &&
                               controller.theDataSource().count() == 1 &&
                               controller.theDataSource().droppedFolders().front()->sfPics() > 0 &&
                               !controller.timelinesController().source_full().empty();
            if (ended) {
                importEnded = now;
            }
        }
        if (importEnded && !firstScreenful && screenfulShown(controller, grid)) {
            firstScreenful = now;
        }
        if (importEnded && !allBuilt && thumbs.imagesWithoutThumbCount() == 0 && thumbs.queuedOperationCount() == 0 &&
            !thumbs.isRunPending()) {
            allBuilt = now;
            cpuAtAllBuilt = processorSeconds();
        }
        if (allBuilt && firstScreenful && !idleSince && now - *allBuilt >= kIdleSettleSeconds) {
            idleSince = now;
            idleResident = statusMiB("VmRSS:");
            // exit(), not quit(): quit() closes the windows first, and the main window asks whether to save the
            // folder, a modal question nobody answers here.
            QCoreApplication::exit(0);
        }
        if (now > kTimeoutSeconds) {
            QCoreApplication::exit(1);
        }
    });
    poll.start();
    const int result = QApplication::exec();
    if (result != 0 || !importEnded || !firstScreenful || !allBuilt) {
        std::fprintf(stderr, "LargeFolderWindowBench: timed out before %s\n",
                     !importEnded      ? "the import ended"
                     : !firstScreenful ? "the first screenful showed"
                                       : "every thumbnail was built");
        return 1;
    }
    const std::optional<Shown> shown = shownNow(controller, grid);
    std::printf(
        "order=%s view=%s items=%zu in_view=%lld import_s=%.3f first_screenful_s=%.3f "
        "first_screenful_after_import_s=%.3f all_thumbs_s=%.3f cpu_s=%.1f peak_mb=%.0f idle_mb=%.0f\n",
        listOrder ? "source" : "visible", grid ? "grid" : "strip",
        controller.timelinesController().source_full().size(), static_cast<long long>(shown ? shown->length : 0),
        *importEnded, *firstScreenful, *firstScreenful - *importEnded, *allBuilt, cpuAtAllBuilt, statusMiB("VmHWM:"),
        idleResident);
    std::fflush(stdout);
    // The measurement is taken: the process ends without the application's quit (which would ask about the folder).
    std::_Exit(0);
}
