#include "shell/datetime/UserDateFormatter.h"
#include "shell/info/MediaInfoContent.h"
#include "shell/info/MediaInfoPopover.h"
#include "shell/info/MediaInfoView.h"

#include "media/item/ItemDisplayStrings.h"
#include "media/item/MySinglePic.h"
#include "media/item/ItemDates.h"
#include "media/item/ItemZones.h"
#include "saving/PreSaveAlertModel.h"

#include "bench/BenchFixtures.h"

#include <QtGui/QFontMetricsF>
#include <QtWidgets/QApplication>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

// The media information popover: the content of one item built and shown in the view, and a step of the selection
// followed (the next item's warnings and content shown in the same view, the popover moved to the next thumbnail),
// beside the reference that builds the view anew for every step. Items are made up, each with five dates (two of them
// changed), a camera, exposure values, a file size and a warning.

namespace {

using bench_fixtures::PathFolder;

struct InfoBenchItems {
    std::unique_ptr<PathFolder> folder = std::make_unique<PathFolder>(QStringLiteral("/tmp/info-bench"));
    std::vector<std::shared_ptr<MySinglePic>> pics;
};

InfoBenchItems& infoBenchItems() {
    static InfoBenchItems items = [] {
        InfoBenchItems made;
        for (int i = 0; i < 64; ++i) {
            auto pic = std::make_shared<MySinglePic>(QStringLiteral("IMG_%1.JPG").arg(1000 + i), *made.folder,
                                                     DateSource::ExifOriginal, std::nullopt);
            const platform::Date base = platform::Date::fromSecondsSince1970(1.6e9 + i * 3600.0);
            pic->dates().setExifDateTimeOriginalOLD(base);
            pic->dates().setExifDateTimeOriginalNEW(base.addingTimeInterval(120));
            pic->dates().setExifDateTimeDigitizedOLD(base);
            pic->dates().setExifDateTimeDigitizedNEW(base.addingTimeInterval(86400));
            pic->dates().setTiffDateTimeOLD(base);
            pic->dates().setTiffDateTimeNEW(base);
            pic->dates().setFileCreationDateOLD(base.addingTimeInterval(40));
            pic->dates().setFileCreationDateNEW(base.addingTimeInterval(40));
            pic->dates().setFileModificationDateOLD(base.addingTimeInterval(50));
            pic->dates().setFileModificationDateNEW(base.addingTimeInterval(50));
            pic->setPivMakeModel(QStringLiteral("Canon EOS 5D Mark IV"));
            pic->setPivImageWidth(6720);
            pic->setPivImageHeight(4480);
            pic->setIsSpecDone(true);
            pic->displayStrings().setInfoString2Cache(QStringLiteral("ISO 100   24 mm   0 EV   \u0192/8   1/250"));
            pic->zones().setIsUnsavedDueToTZC(i % 2 == 0);
            made.pics.push_back(std::move(pic));
        }
        return made;
    }();
    return items;
}

// The application's one date formatter, made once as the application makes it.
UserDateFormatter& infoBenchFormatter() {
    static UserDateFormatter formatter(QStringLiteral("en_US"));
    return formatter;
}

struct InfoBenchView {
    UserDateFormatter& formatter = infoBenchFormatter();
    QWidget window;
    MediaInfoView* view = new MediaInfoView;
    MediaInfoPopover* popover = new MediaInfoPopover(&window, view, "benchPopover");
    media_info::ContentContext context;

    InfoBenchView() {
        window.resize(1400, 900);
        const QFontMetricsF metrics(QApplication::font());
        context.dates =
            media_info::DateTexts::of(formatter, [metrics](const QString& t) { return metrics.horizontalAdvance(t); });
        context.text = media_info::stringTable();
        context.helpText = [](const QString& key) { return PreSaveAlertModel::completedHelpStringForKey(key); };
        context.liveMoveShown = true;
        view->setControlSize(1, formatter.dateStringWidthForSize(1));
    }
    // What the popover does for the item it follows: its warnings, the content, and the popover at the thumbnail.
    void show(MySinglePic& pic, int step) {
        const media_info::Alerts alerts =
            media_info::alerts(media_info::alertFactsOf(pic), context.text, context.helpText);
        view->setAlerts(alerts.any, media_info::alertToolTip(media_info::alertListText(alerts.texts)));
        view->showContent(media_info::content(pic, context));
        popover->showAt(QRectF(100 + (step % 10) * 80, 300, 75, 75), media_info::Side::Below);
    }
};

// The content of one item, decided and drawn into the view's fields.
void BM_InfoContentOfOneItem(benchmark::State& state) {
    InfoBenchView bench;
    MySinglePic& pic = *infoBenchItems().pics.front();
    for (auto _ : state) {
        bench.view->showContent(media_info::content(pic, bench.context));
    }
}
BENCHMARK(BM_InfoContentOfOneItem)->Unit(benchmark::kMicrosecond);

// A step of the selection followed by the popover.
void BM_InfoFollowsSelectionStep(benchmark::State& state) {
    InfoBenchView bench;
    const auto& pics = infoBenchItems().pics;
    size_t i = 0;
    for (auto _ : state) {
        bench.show(*pics[i % pics.size()], int(i));
        QCoreApplication::processEvents();
        ++i;
    }
}
BENCHMARK(BM_InfoFollowsSelectionStep)->Unit(benchmark::kMicrosecond);

// The reference: the view and its popover built anew for every step.
void BM_InfoRebuiltViewStep(benchmark::State& state) {
    const auto& pics = infoBenchItems().pics;
    size_t i = 0;
    for (auto _ : state) {
        InfoBenchView bench;
        bench.show(*pics[i % pics.size()], int(i));
        QCoreApplication::processEvents();
        ++i;
    }
}
BENCHMARK(BM_InfoRebuiltViewStep)->Unit(benchmark::kMicrosecond);

}   // namespace

int main(int argc, char** argv) { return bench_fixtures::runWithOffscreenApplication<QApplication>(argc, argv); }
