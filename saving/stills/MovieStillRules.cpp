#include "saving/stills/MovieStillRules.h"

#include "platform/Localized.h"
#include "platform/UserDefaults.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace MovieStillRules {

namespace {

// Rounding halves away from zero, as every rule here rounds.
int64_t roundAway(double value) { return static_cast<int64_t>(std::llround(value)); }

}   // namespace

int normalizedFormat(int64_t stored) { return stored == 0 ? 0 : (stored < 0 ? 0 : 1); }

QualityBounds boundsForFormat(int format) { return format == 0 ? QualityBounds{0, 0, 0} : QualityBounds{5, 1, 100}; }

int steppedQuality(int value, bool up, bool option, const QualityBounds& bounds) {
    if (option) {
        return std::clamp(value + (up ? 1 : -1), bounds.minAlt, bounds.max);
    }
    int next = 0;
    if (up) {
        next = (value / 5 + 1) * 5;
    } else {
        next = value % 5 == 0 ? value - 5 : (value / 5) * 5;
        if (value < 0) {
            next = value - 5;
        }
    }
    if (next < bounds.min) {
        return bounds.minAlt;
    }
    return std::min(next, bounds.max);
}

QualityPopup qualityPopup(int value, const QualityBounds& bounds, const QStringList& presetTitles) {
    QualityPopup popup;
    popup.titles = presetTitles;
    for (int tag = 1; tag <= static_cast<int>(presetTitles.size()); ++tag) {
        popup.tags.append(tag);
    }
    const auto presetCount = std::min<qsizetype>(presetTitles.size(), kJpegPresets.size());
    for (qsizetype i = 0; i < presetCount; ++i) {
        if (kJpegPresets[static_cast<size_t>(i)] == value) {
            popup.selectedIndex = static_cast<int>(i);
            return popup;
        }
    }
    if (presetCount == 0) {
        return popup;
    }
    // The nearest preset; on equal distance the lower tag wins.
    qsizetype nearest = 0;
    for (qsizetype i = 1; i < presetCount; ++i) {
        if (std::abs(kJpegPresets[static_cast<size_t>(i)] - value) <
            std::abs(kJpegPresets[static_cast<size_t>(nearest)] - value)) {
            nearest = i;
        }
    }
    const int preset = kJpegPresets[static_cast<size_t>(nearest)];
    QString title;
    if (value == bounds.minAlt || (value == bounds.min && bounds.min == bounds.minAlt)) {
        title = QStringLiteral("(Minimum)");
    } else if (value == bounds.max) {
        title = QStringLiteral("(Maximum)");
    } else {
        title = presetTitles[nearest] + (value < preset ? QStringLiteral(" -") : QStringLiteral(" +"));
    }
    const qsizetype index = value > preset ? nearest : nearest + 1;
    popup.titles.insert(index, title);
    popup.tags.insert(index, 0);
    popup.selectedIndex = static_cast<int>(index);
    return popup;
}

QString qualityText(int value) { return QStringLiteral("%1 %").arg(value); }

int sheetHeight(bool jpeg, bool livePhotos) { return !jpeg ? 253 : (livePhotos ? 432 : 282); }

QString chapterCoverNameFromSeconds(double seconds) {
    // Whole milliseconds first, so that 75.9996 s is 00_01_16.000 and every "%.3f" key has its own name.
    const int64_t ms = std::max<int64_t>(0, std::llround(seconds * 1000.0));
    const int64_t s = ms / 1000;
    const int64_t hours = s / 3600;
    const int64_t minutes = s / 60 - hours * 60;
    const int64_t secs = s - (s / 60) * 60;
    return QString::asprintf("%02lld_%02lld_%02lld.%03lld", static_cast<long long>(hours),
                             static_cast<long long>(minutes), static_cast<long long>(secs),
                             static_cast<long long>(ms % 1000));
}

QString sanitizedSuffix(const QString& suffix) {
    QString out;
    for (const QChar c : suffix) {
        if (c != u'/' && c != u'\\' && c.unicode() >= 0x20 && c != QChar(0x7f)) {
            out.append(c);
        }
    }
    return out.trimmed();
}

QString stillsFolderPath(const QString& basePath, const QString& suffix) {
    const qsizetype slash = basePath.lastIndexOf(u'/');
    const qsizetype dot = basePath.lastIndexOf(u'.');
    const QString stem = dot > slash + 1 ? basePath.left(dot) : basePath;
    return stem + u' ' + sanitizedSuffix(suffix);
}

QString folderSuffix(bool livePhotos) {
    return sanitizedSuffix(platform::localized(livePhotos ? QStringLiteral("movie_liveStills_folderSuffix")
                                                          : QStringLiteral("movie_stills_folderSuffix")));
}

RunFormat runFormat(const platform::UserDefaults& defaults) {
    RunFormat format;
    const int64_t stored = defaults.integerForKey(kFormat);
    if (stored == 1 || stored == 2) {
        format.encoding.format = StillImageWriter::Format::Jpeg;
        format.encoding.jpegQuality =
            static_cast<int>(std::clamp<int64_t>(roundAway(defaults.doubleForKey(kQualityJpeg)), 1, 100));
        format.extension = QStringLiteral("jpg");
    } else {
        format.encoding.format = StillImageWriter::Format::Tiff;
        format.encoding.tiffLzw = defaults.integerForKey(kQualityTiff) != 0;
        format.extension = QStringLiteral("tif");
    }
    return format;
}

bool isAppleLivePhotoMovie(const QString& makeModel, bool hasStillImageTime) {
    return hasStillImageTime &&
           (makeModel.startsWith(QLatin1String("Apple iPhone")) || makeModel.startsWith(QLatin1String("Apple iPad")));
}

}   // namespace MovieStillRules
