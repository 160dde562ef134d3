#include "timeline/view/DropDates.h"

#include "media/MediaFolder.h"
#include "media/item/ItemQueries.h"
#include "media/item/ItemParts.h"
#include "media/item/ItemDates.h"
#include "platform/Localized.h"

#include <algorithm>
#include <cmath>

namespace drop_dates {

namespace {

constexpr int kLastGapIndex = static_cast<int>(kOuterEdgeGaps.size()) - 1;

std::optional<double> dateOf(const MySinglePic* pic) {
    return pic ? wholeSeconds(mediaItem::dates(*pic).spDateTimeModified_sort()) : std::nullopt;
}

}   // namespace

int outerEdgeGapIndex(const QVariant& stored) {
    bool ok = false;
    const QString text = stored.toString().trimmed();
    const qlonglong value = text.toLongLong(&ok);
    if (!ok || stored.typeId() == QMetaType::Bool) {
        return 0;
    }
    return static_cast<int>(std::clamp<qlonglong>(value, 0, kLastGapIndex));
}

double outerEdgeGap(int index) { return kOuterEdgeGaps[static_cast<size_t>(std::clamp(index, 0, kLastGapIndex))]; }

int steppedGapIndex(int index, bool up) { return std::clamp(index + (up ? 1 : -1), 0, kLastGapIndex); }

QString outerEdgeGapText(double seconds) {
    const auto v = static_cast<qint64>(seconds);
    const QString gap = platform::localized(QStringLiteral("dragGap"));
    const auto text = [&gap](qint64 n, const char* unit) {
        return QStringLiteral("%1: %2 %3").arg(gap).arg(n).arg(platform::localized(QLatin1String(unit)));
    };
    if (v < 60) {
        return text(v, "edit_ui_seconds");
    }
    if (v == 60) {
        return QStringLiteral("%1: 1 %2")
            .arg(gap, platform::localized(QStringLiteral("specialUndoRedo_tdv_element_6")));
    }
    if (v < 3600) {
        return text(v / 60, "edit_ui_minutes");
    }
    if (v == 3600) {
        return QStringLiteral("%1: 1 %2")
            .arg(gap, platform::localized(QStringLiteral("specialUndoRedo_tdv_element_5")));
    }
    return text(v / 3600, "edit_ui_hours");
}

std::optional<double> wholeSeconds(const platform::OptionalDate& date) {
    if (!date) {
        return std::nullopt;
    }
    return std::floor(date->secondsSince1970());
}

double moveFor(int type, double target, double reference, std::optional<double> previous, std::optional<double> next,
               double outerGap) {
    double d = target - reference;
    switch (type) {
    case timeline_drop::kBefore:
        d += previous ? std::ceil((*previous - target) / 2.0) : -outerGap;
        break;
    case timeline_drop::kSecondBefore:
        d -= 1.0;
        break;
    case timeline_drop::kSecondAfter:
        d += 1.0;
        break;
    default:
        d += next ? std::ceil((*next - target) / 2.0) : outerGap;
        break;
    }
    return d;
}

std::vector<double> spreadSeconds(double a, double b, int64_t n) {
    std::vector<double> result;
    for (int64_t j = 1; j <= n; ++j) {
        result.push_back(std::round(a + static_cast<double>(j) * (b - a) / static_cast<double>(n + 1)));
    }
    return result;
}

DropDateChange commitDrop(const CommitInput& in) {
    DropDateChange change;
    const std::vector<MySinglePic*>& items = *in.source;
    const auto count = static_cast<int64_t>(items.size());
    const int64_t k = in.drop.index;
    if (!in.drop.isDrop() || k < 0 || k >= count || !in.main) {
        return change;
    }
    MySinglePic* target = items[static_cast<size_t>(k)];
    MySinglePic* previous = in.keyboard ? in.keyA : (k > 0 ? items[static_cast<size_t>(k - 1)] : nullptr);
    MySinglePic* next = in.keyboard ? in.keyB : (k + 1 < count ? items[static_cast<size_t>(k + 1)] : nullptr);

    if (in.drop.type == timeline_drop::kBetweenPrevious) {
        // Spreading sets each item's own date: only a folder changed item by item takes it.
        MySinglePic* a = in.keyboard && in.keyA ? in.keyA : target;
        const std::optional<double> from = dateOf(a);
        const std::optional<double> to = dateOf(next);
        if (in.selectedFolderMode != EditMode::SingleItem || !from || !to) {
            return change;
        }
        change.kind = DropDateChange::Kind::Spread;
        change.items = in.sortedMultiSelection.empty() ? std::vector<MySinglePic*>{in.main} : in.sortedMultiSelection;
        change.from = platform::Date::fromSecondsSince1970(*from);
        change.to = platform::Date::fromSecondsSince1970(*to);
        return change;
    }

    const bool folderMode = in.selectedFolderMode == EditMode::Folder;
    const std::optional<double> t = dateOf(target);
    const std::optional<double> reference =
        folderMode ? wholeSeconds(mediaItem::dates(*in.main).spDateTimeOriginal_sort()) : dateOf(in.main);
    if (!t || !reference) {
        return change;
    }
    const double d = moveFor(in.drop.type, *t, *reference, dateOf(previous), dateOf(next), in.outerGap);
    if (in.selectedFolderMode == EditMode::SingleItem) {
        change.kind = DropDateChange::Kind::MoveItems;
        change.items =
            in.sortedMultiSelection.size() >= 2 ? in.sortedMultiSelection : std::vector<MySinglePic*>{in.main};
        change.seconds = d;
        return change;
    }
    if (!folderMode) {
        return change;
    }
    MediaFolder* folder = mediaItem::spSingleFolder(*in.main);
    if (folder && folder->isCompound()) {
        const MediaFolder* own = mediaItem::spSingleRealFolder(*in.main);
        change.kind = DropDateChange::Kind::FolderShiftBy;
        change.seconds = d - (own ? own->sfDateModificationsTimeInterval() : 0.0);
        change.folders = folder->folders();
        return change;
    }
    change.kind = DropDateChange::Kind::FolderShift;
    change.seconds = d;
    if (folder) {
        change.folders = {folder};
    }
    return change;
}

}   // namespace drop_dates
