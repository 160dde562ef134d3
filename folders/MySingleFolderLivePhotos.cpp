// Live Photos of a folder whose movies overlap in time: consecutive Live Photos of one camera whose movies run into
// each other are linked as a compound Live Photo (previous and next), which the timelines and the grid can show.

#include "media/item/ItemLivePhotoTimes.h"
#include "folders/MySingleFolder.h"

#include "media/AppHub.h"
#include "media/item/MySinglePic.h"
#include "platform/LocalizedStandardCompare.h"
#include "platform/MainThread.h"
#include "platform/NotificationCenter.h"
#include "platform/NotificationNames.h"
#include "platform/UserDefaults.h"

#include <algorithm>
#include <cmath>

namespace {

using platform::Date;
using platform::OptionalDate;

const QString kHighlightLivePhotoComps = QStringLiteral("highlightLivePhotoComps");
const QString kMake = QStringLiteral("Make");
const QString kModel = QStringLiteral("Model");

// A movie may start this much before the previous one and still count as starting inside it (rounding of the
// still's position in the movie).
constexpr double kStartTolerance = 0.061;
// ... and this much after the previous one's end.
constexpr double kEndTolerance = 0.2;
// A later movie that ends more than this before the earlier one's end is a cut of it, not a sequel.
constexpr double kEarlierEndTolerance = 0.5;

// The still's movie: the dependent when it is one.
const MySinglePic* movieOf(const MySinglePic& still) {
    const MySinglePic* dependent = still.bundleDependentImage();
    return dependent && dependent->isMovie() ? dependent : nullptr;
}

// The same camera with the same sizes of still and movie: a missing make or model equals a missing one.
bool isSameCapture(const MySinglePic& a, const MySinglePic& movieA, const MySinglePic& b, const MySinglePic& movieB) {
    const QVariantMap tiffA = a.tiffDict();
    const QVariantMap tiffB = b.tiffDict();
    return a.pivImageWidth() == b.pivImageWidth() && a.pivImageHeight() == b.pivImageHeight() &&
           movieA.pivImageWidth() == movieB.pivImageWidth() && movieA.pivImageHeight() == movieB.pivImageHeight() &&
           tiffA.value(kMake) == tiffB.value(kMake) && tiffA.value(kModel) == tiffB.value(kModel);
}

}   // namespace

bool MySingleFolder::isDate(Date date, Date start, Date end) {
    return date >= start.addingTimeInterval(-kStartTolerance) && date <= end.addingTimeInterval(kEndTolerance);
}

void MySingleFolder::doesLP(MySinglePic& a, MySinglePic& b, bool& isHdrBreaker) {
    const MySinglePic* movieA = movieOf(a);
    const MySinglePic* movieB = movieOf(b);
    if (!movieA || !movieB || a.compoundLivePhotoNext() == &b || !movieA->livePhotoStillImageTime().isValid() ||
        !movieB->livePhotoStillImageTime().isValid() || !a.livePhotoTimes().hasSubSeconds() ||
        !b.livePhotoTimes().hasSubSeconds()) {
        return;
    }
    const OptionalDate startA = a.livePhotoTimes().livePhotoStartTime();
    const OptionalDate startB = b.livePhotoTimes().livePhotoStartTime();
    if (!startA || !startB) {
        return;
    }
    const Date endA = startA->addingTimeInterval(movieA->movDuration());
    const Date endB = startB->addingTimeInterval(movieB->movDuration());
    const bool overlaps = isDate(*startB, *startA, endA) && endB >= endA.addingTimeInterval(-kEarlierEndTolerance);

    // A folder that reads metadata looks at overlapping movies only; one that ignores it (its dates are file
    // dates) tells an HDR rendering of the same moment even without an overlap.
    const MediaFolder* folder = a.spSingleRealFolder();
    const bool timeFirst = !folder || !folder->isEXIFIgnored();
    if (timeFirst && !overlaps) {
        return;
    }
    if (!isSameCapture(a, *movieA, b, *movieB)) {
        return;
    }
    if (a.livePhotoTimes().customRendered() != b.livePhotoTimes().customRendered()) {
        isHdrBreaker = true;
        return;
    }
    if (overlaps) {
        a.setCompoundLivePhotoNext(&b);
        b.setCompoundLivePhotoPrev(&a);
    }
}

std::vector<MySinglePic*> MySingleFolder::sfPicDetails_full_sortedByLivePhotoExactTime() const {
    struct Keyed {
        std::optional<double> exact;   // none (and a time that is no number) sorts first
        QString name;
        MySinglePic* pic;
    };
    std::vector<Keyed> keyed;
    for (MySinglePic* pic : sfPicDetails_fullArray()) {
        const OptionalDate exact = pic->livePhotoTimes().livePhotoExactTime();
        const bool isNumber = exact && !std::isnan(exact->secondsSince1970());
        keyed.push_back({isNumber ? std::optional(exact->secondsSince1970()) : std::nullopt,
                         pic->spSortNameCachedErrorOrReal(), pic});
    }
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& x, const Keyed& y) {
        if (x.exact != y.exact) {
            return x.exact < y.exact;
        }
        return platform::localizedStandardCompare(x.name, y.name) < 0;
    });
    std::vector<MySinglePic*> sorted;
    sorted.reserve(keyed.size());
    for (const Keyed& k : keyed) {
        sorted.push_back(k.pic);
    }
    return sorted;
}

void MySingleFolder::refreshCompoundLivePhotosStates(bool visualiseOverlaps) {
    if (!visualiseOverlaps && !m_hub.userDefaults().boolForKey(kHighlightLivePhotoComps)) {
        return;
    }
    const std::vector<MySinglePic*> sorted = sfPicDetails_full_sortedByLivePhotoExactTime();
    for (size_t i = 1; i < sorted.size(); ++i) {
        MySinglePic& previous = *sorted[i - 1];
        MySinglePic& current = *sorted[i];
        bool isHdrBreaker = false;
        doesLP(previous, current, isHdrBreaker);
        if (!isHdrBreaker) {
            continue;
        }
        // The current one is another rendering of the previous moment: each is tried past it.
        bool ignored = false;
        if (i + 1 < sorted.size()) {
            doesLP(previous, *sorted[i + 1], ignored);
        }
        if (i >= 2) {
            doesLP(*sorted[i - 2], current, ignored);
        }
    }
}

void MySingleFolder::refreshCompoundLivePhotosStates(const platform::UserDefaults& settings) {
    if (settings.boolForKey(kHighlightLivePhotoComps)) {
        refreshCompoundLivePhotosStates(true);
    }
}

void MySingleFolder::livePhotoOverlapsShownChanged() {
    if (m_hub.userDefaults().boolForKey(kHighlightLivePhotoComps)) {
        refreshCompoundLivePhotosStates();
        return;
    }
    for (MySinglePic* pic : sfPicDetails_fullArray()) {
        pic->setCompoundLivePhotoPrev(nullptr);
        pic->setCompoundLivePhotoNext(nullptr);
    }
}

void MySingleFolder::refreshCompoundLivePhotosStatesFor(MySinglePic& pic) {
    const MySinglePic* dependent = pic.bundleDependentImage();
    if (!dependent || !dependent->isMovie() || !m_hub.userDefaults().boolForKey(kHighlightLivePhotoComps)) {
        return;
    }
    const std::vector<MySinglePic*> sorted = sfPicDetails_full_sortedByLivePhotoExactTime();
    const auto found = std::find(sorted.cbegin(), sorted.cend(), &pic);
    if (found == sorted.cend()) {
        return;
    }
    const size_t i = static_cast<size_t>(found - sorted.cbegin());
    const MySinglePic* previousBefore = pic.compoundLivePhotoPrev();
    const MySinglePic* nextBefore = pic.compoundLivePhotoNext();

    bool isHdrBreaker = false;
    if (i > 0) {
        doesLP(*sorted[i - 1], pic, isHdrBreaker);
        if (isHdrBreaker && i > 1) {
            doesLP(*sorted[i - 2], pic, isHdrBreaker);
        }
    }
    isHdrBreaker = false;
    if (i + 1 < sorted.size()) {
        doesLP(pic, *sorted[i + 1], isHdrBreaker);
        if (isHdrBreaker && i + 2 < sorted.size()) {
            doesLP(pic, *sorted[i + 2], isHdrBreaker);
        }
    }

    std::vector<MySinglePic*> changed;
    if (!previousBefore && pic.compoundLivePhotoPrev()) {
        changed.push_back(pic.compoundLivePhotoPrev());
    }
    if (!nextBefore && pic.compoundLivePhotoNext()) {
        changed.push_back(pic.compoundLivePhotoNext());
    }
    if (!changed.empty()) {
        changed.push_back(&pic);
        platform::runOnMainThreadLater([&hub = m_hub, changed] { noteLPCompStateChangedFor(hub, changed); });
    }
}

void MySingleFolder::noteLPCompStateChangedFor(const AppHub& hub, const std::vector<MySinglePic*>& pics) {
    const bool previewOpening = hub.isAnyPrevOpening();
    if (previewOpening && !hub.isGridShowingSelection()) {
        return;
    }
    const QLatin1StringView name = previewOpening ? notifications::kRefreshVQS : notifications::kRefreshTimelineView;
    const QVariantMap info{{QStringLiteral("type"), QStringLiteral("lpComp")}};
    for (MySinglePic* pic : pics) {
        platform::NotificationCenter::main().post(name, pic, info);
    }
}
