#include "tracks/TracksListRows.h"

#include "platform/Localized.h"
#include "platform/LocalizedStandardCompare.h"

#include <QtCore/QFileInfo>

#include <algorithm>
#include <cmath>

using platform::Date;

namespace {

const QString kTracksRowMarker = QStringLiteral("\u27A4 ");
const QString kTracksRowNoMarker = QStringLiteral("  ");

int rowNumberDigits(int64_t n) {
    int digits = 1;
    for (n = n < 0 ? -n : n; n >= 10; n /= 10) {
        ++digits;
    }
    return digits;
}

QString paddedRowNumber(int64_t n, int digits) { return QStringLiteral("%1").arg(n, digits, 10, QLatin1Char('0')); }

}   // namespace

void TracksListRows::sortTracks(std::vector<std::shared_ptr<MyGpxTrack>>& tracks) {
    std::stable_sort(tracks.begin(), tracks.end(), [](const auto& a, const auto& b) {
        if (const int state = platform::localizedStandardCompare(a->stateSortKey(), b->stateSortKey()); state != 0) {
            return state < 0;
        }
        const platform::OptionalDate sa = a->startTime();
        const platform::OptionalDate sb = b->startTime();
        if (sa != sb) {
            return !sa || (sb && *sa < *sb);
        }
        return a->key() < b->key();
    });
    int64_t id = 1;
    for (const std::shared_ptr<MyGpxTrack>& track : tracks) {
        track->setSortId(id++);
    }
}

void TracksListRows::rebuild(const Inputs& inputs) {
    m_inputs = inputs;
    std::vector<std::shared_ptr<MyGpxTrack>> all = inputs.imported;
    if (inputs.resort) {
        sortTracks(all);
    }
    std::stable_sort(all.begin(), all.end(), [](const auto& a, const auto& b) { return a->sortId() < b->sortId(); });
    m_linked.clear();
    for (const std::optional<QSet<QString>>& links : inputs.memberLinks) {
        if (links) {
            m_linked.unite(*links);
        }
    }
    m_entries.clear();
    if (all.empty()) {
        return;
    }
    if (inputs.hasGroupRow) {
        m_entries.push_back(nullptr);
    }
    for (const std::shared_ptr<MyGpxTrack>& track : all) {
        if (inputs.showAll || m_linked.contains(track->key())) {
            m_entries.push_back(track);
        }
    }
}

int TracksListRows::rowCount() const {
    const int n = entryCount();
    if (m_inputs.imported.empty()) {
        return 0;
    }
    if (n >= 2) {
        return n;
    }
    return m_inputs.hasGroupRow ? 2 : 1;   // the info row follows the group row or stands alone
}

TracksListRows::Kind TracksListRows::kind(int row) const {
    if (row == 0 && m_inputs.hasGroupRow) {
        return Kind::Group;
    }
    return row >= 0 && row < entryCount() ? Kind::Track : Kind::Info;
}

std::shared_ptr<MyGpxTrack> TracksListRows::track(int row) const {
    return kind(row) == Kind::Track ? m_entries[static_cast<size_t>(row)] : nullptr;
}

int TracksListRows::rowOfKey(const QString& key) const {
    for (int row = 0; row < entryCount(); ++row) {
        if (m_entries[static_cast<size_t>(row)] && m_entries[static_cast<size_t>(row)]->key() == key) {
            return row;
        }
    }
    return -1;
}

std::vector<std::shared_ptr<MyGpxTrack>> TracksListRows::tracks() const {
    std::vector<std::shared_ptr<MyGpxTrack>> tracks;
    for (const std::shared_ptr<MyGpxTrack>& track : m_entries) {
        if (track) {
            tracks.push_back(track);
        }
    }
    return tracks;
}

std::pair<int, int> TracksListRows::memberLinkCount(const QString& key) const {
    int linking = 0;
    for (const std::optional<QSet<QString>>& links : m_inputs.memberLinks) {
        linking += links && links->contains(key) ? 1 : 0;
    }
    return {linking, static_cast<int>(m_inputs.memberLinks.size())};
}

int TracksListRows::digits() const { return rowNumberDigits(entryCount()); }

QString TracksListRows::durationText(double seconds) {
    const auto total = static_cast<int64_t>(std::max(0.0, std::floor(seconds / 60.0)));
    const int64_t hours = total / 60;
    const int64_t minutes = total % 60;
    if (hours == 0) {
        return QStringLiteral("%1m").arg(minutes);
    }
    return minutes == 0 ? QStringLiteral("%1h").arg(hours) : QStringLiteral("%1h %2m").arg(hours).arg(minutes);
}

QString TracksListRows::numbered(int64_t sortId, const QString& rest, const QString& key) const {
    const int d = digits();
    QString text = paddedRowNumber(sortId, d) + QStringLiteral("   ") + rest;
    if (m_inputs.compound) {
        const auto [linking, members] = key.isNull() ? std::pair{0, 0} : memberLinkCount(key);
        text = paddedRowNumber(linking, d) + u'/' + paddedRowNumber(members, d) + QStringLiteral("   ") + text;
    }
    return text;
}

QString TracksListRows::baseText(const MyGpxTrack& track, const DateText& dateText) const {
    const platform::OptionalDate start = track.startTime();
    const QString date = start && dateText ? dateText(*start) : QString();
    return numbered(track.sortId(), date + QStringLiteral(",  ") + durationText(track.duration()), track.key());
}

QString TracksListRows::stateInfoText(const MyGpxTrack& track) const {
    const QString text = QStringLiteral("\u26A0\uFE0E ") + QFileInfo(track.filePath()).fileName();
    if (!m_inputs.compound) {
        return text;
    }
    const int d = digits();
    const auto [linking, members] = memberLinkCount(track.key());
    return paddedRowNumber(linking, d) + u'/' + paddedRowNumber(members, d) + QStringLiteral("   ") + text;
}

QString TracksListRows::summary(const MyGpxTrack& track, const DateText& dateText, bool editOpen) const {
    const QString text = baseText(track, dateText);
    if (!editOpen) {
        return text;
    }
    const int d = digits();
    return text.left(m_inputs.compound ? 3 * d + 13 : d + 8);
}

QString TracksListRows::toolTip(const MyGpxTrack& track, bool editedRow) {
    if (editedRow) {
        return {};
    }
    return !track.name().isEmpty() ? track.name() : QFileInfo(track.filePath()).fileName();
}

QString TracksListRows::stateToolTip(const MyGpxTrack& track) {
    QString state;
    switch (track.trackState()) {
    case MyGpxTrack::State::NoTimes:
        state = platform::localized(QStringLiteral("invalidTrack_noTimes"));
        break;
    case MyGpxTrack::State::WrongOrder:
        state = platform::localized(QStringLiteral("invalidTrack_wrongOrder"));
        break;
    case MyGpxTrack::State::NoPoints:
        state = platform::localized(QStringLiteral("invalidTrack_noPoints"));
        break;
    default:
        break;
    }
    const QString tip = toolTip(track, false);
    return tip.isEmpty() || state.isEmpty() ? state : state + QStringLiteral(":\n") + tip;
}

TracksListRows::Tone TracksListRows::toneOf(const QString& key) const {
    return m_linked.contains(key) ? Tone::Label : Tone::Tertiary;
}

qsizetype TracksListRows::editPrefixLength() const {
    const int d = digits();
    return m_inputs.compound ? 3 * d + 8 : d + 4;
}

TracksListRows::Cell TracksListRows::cell(
    int row, int column, const DateText& dateText, const std::optional<TimeEdit>& edit,
    const std::function<std::pair<qsizetype, qsizetype>(Date, Date)>& diffRange) const {
    Cell cell;
    switch (kind(row)) {
    case Kind::Group:
        if (column == 0) {
            cell.text = platform::localized(QStringLiteral("sidebar_category_gpx"));
        }
        return cell;
    case Kind::Info:
        cell.tone = Tone::Tertiary;
        if (column == 0) {
            cell.text = platform::localized(QStringLiteral("trackNoLinked"));
        }
        return cell;
    case Kind::Track:
        break;
    }
    const std::shared_ptr<MyGpxTrack> track = this->track(row);
    const Tone tone = toneOf(track->key());
    if (column == 1) {
        const int64_t count = usageCount(track->key());
        cell.text = QString::number(count);
        cell.tone = count == 0 ? Tone::Tertiary : tone;
        return cell;
    }
    const QString& marker = track->key() == m_inputs.visibleKey ? kTracksRowMarker : kTracksRowNoMarker;
    cell.tone = tone;
    cell.markerFont = true;
    if (!track->isValid()) {
        cell.text = marker + stateInfoText(*track);
        cell.toolTip = stateToolTip(*track);
        return cell;
    }
    cell.text = marker + baseText(*track, dateText);
    const bool edited = edit && edit->editedKey == track->key();
    cell.toolTip = toolTip(*track, edited);
    if (!edit || !edit->keys.contains(track->key())) {
        return cell;
    }
    const qsizetype prefix = editPrefixLength();
    if (edited) {
        cell.text = cell.text.left(prefix);
        return cell;
    }
    // The edited track moves this one as far: the part of its start that changes shows in orange.
    const std::shared_ptr<MyGpxTrack> editedTrack = [&]() -> std::shared_ptr<MyGpxTrack> {
        const int editedRow = rowOfKey(edit->editedKey);
        return editedRow >= 0 ? this->track(editedRow) : nullptr;
    }();
    const platform::OptionalDate before = track->currentStartTime();
    const platform::OptionalDate after = track->startTime();
    if (editedTrack && editedTrack->tempCorrection() != 0.0 && before && after && diffRange) {
        const auto [location, length] = diffRange(*before, *after);
        if (location >= 0 && length > 0) {
            cell.orangeFrom = prefix + 1 + location;
            cell.orangeLength = length;
        }
    }
    return cell;
}

QString TracksListRows::widthSample(const DateText& dateText, Date now) const {
    double longest = 0.0;
    for (const std::shared_ptr<MyGpxTrack>& track : m_entries) {
        longest = track ? std::max(longest, track->duration()) : longest;
    }
    const double sample = std::floor(longest / 3600.0) * 3600.0 + 1800.0;
    const QString date = dateText ? dateText(now) : QString();
    return kTracksRowMarker + numbered(0, date + QStringLiteral(",  ") + durationText(sample), QString());
}

QString TracksListRows::linksWidthSample() const {
    int64_t largest = 0;
    for (auto it = m_inputs.usage.cbegin(); it != m_inputs.usage.cend(); ++it) {
        largest = std::max(largest, it.value());
    }
    return u'(' + paddedRowNumber(0, rowNumberDigits(largest)) + u')';
}

QString TracksListRows::statusText(int selected, int total) {
    if (selected < 2) {
        return {};
    }
    return platform::localized(total == 1 ? QStringLiteral("trackStatus_s") : QStringLiteral("trackStatus_m"))
        .arg(selected)
        .arg(total);
}
