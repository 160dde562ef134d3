#include "saving/stills/MovieStillReport.h"

#include "platform/Localized.h"
#include "saving/ActionErrors.h"
#include "saving/stills/MovieStillRules.h"

#include <QtCore/QLocale>

namespace {

QString decimalCount(int64_t n) { return QLocale().toString(static_cast<qlonglong>(n)); }

QString stillsPhrase(int64_t count) {
    return count == 1 ? platform::localized(QStringLiteral("movie_stills_still"))
                      : platform::localized(QStringLiteral("movie_stills_stills")).arg(decimalCount(count));
}

QString moviesPhrase(int64_t count) {
    return count == 1 ? platform::localized(QStringLiteral("movie_stills_movie"))
                      : platform::localized(QStringLiteral("movie_stills_movies")).arg(decimalCount(count));
}

QString listedPaths(const QStringList& paths, const QString& after) {
    QString text;
    for (const QString& path : paths) {
        text += u'\t' + path + after + u'\n';
    }
    return text;
}

}   // namespace

int64_t MovieStillReport::Tallies::errorCount() const {
    return notCreatedCount + notSavedCount + folderFailures.size() + foldersGone.size() + fileDateFailures.size();
}

int64_t MovieStillReport::Tallies::movieCount() const {
    return notCreatedMovies.size() + notSavedMovies.size() + folderFailures.size();
}

MovieStillReport::Tallies MovieStillReport::tallies(const std::vector<MovieStillRunRecord>& records) {
    Tallies t;
    for (const MovieStillRunRecord& record : records) {
        if (record.folderGonePath) {
            t.foldersGone.append(*record.folderGonePath);
        }
        for (const MovieStillResult& movie : record.movies) {
            t.fileDateFailures.append(movie.fileDateFailures);
            if (!movie.failures[0].isEmpty()) {
                t.notCreatedMovies.append(movie.moviePath);
                t.notCreatedCount += movie.failures[0].size();
            } else if (!movie.failures[1].isEmpty()) {
                if (t.notSavedMovies.isEmpty()) {
                    t.saveFolder = movie.coverFolderPath.left(movie.coverFolderPath.lastIndexOf(u'/'));
                }
                t.notSavedMovies.append(movie.moviePath);
                t.notSavedCount += movie.failures[1].size();
            } else if (!movie.failures[2].isEmpty()) {
                t.folderFailures.append(movie.coverFolderPath);
            }
        }
    }
    return t;
}

std::optional<QString> MovieStillReport::errorString(const std::vector<MovieStillRunRecord>& records,
                                                     const QString& dateText, bool livePhotos) {
    const Tallies t = tallies(records);
    if (t.errorCount() == 0) {
        return std::nullopt;
    }
    QString text = QStringLiteral("%1 - %2\n\n")
                       .arg(dateText, ActionErrors::errorMessageInfoWithErrors(t.errorCount(), t.movieCount()));
    if (!t.folderFailures.isEmpty()) {
        const QString suffix = MovieStillRules::folderSuffix(livePhotos);
        text += t.folderFailures.size() == 1 ? platform::localized(QStringLiteral("movie_stills_folder")).arg(suffix)
                                             : platform::localized(QStringLiteral("movie_stills_folders"))
                                                   .arg(decimalCount(t.folderFailures.size()), suffix);
        text += listedPaths(t.folderFailures, QStringLiteral("/")) + u'\n';
    }
    if (!t.notCreatedMovies.isEmpty()) {
        text += stillsPhrase(t.notCreatedCount) + moviesPhrase(t.notCreatedMovies.size()) +
                platform::localized(t.notCreatedCount == 1 ? QStringLiteral("movie_stills_createdSingle")
                                                           : QStringLiteral("movie_stills_createdMulti"));
        text += listedPaths(t.notCreatedMovies, {}) + u'\n';
    }
    if (!t.notSavedMovies.isEmpty()) {
        text += stillsPhrase(t.notSavedCount) + moviesPhrase(t.notSavedMovies.size()) + QStringLiteral(":\n\n");
        text += listedPaths(t.notSavedMovies, {}) + u'\n';
        text += platform::localized(t.notSavedCount == 1 ? QStringLiteral("movie_stills_saveSingle")
                                                         : QStringLiteral("movie_stills_saveMulti"));
        text += u'\t' + t.saveFolder + QStringLiteral("/\n\n");
    }
    if (!t.foldersGone.isEmpty()) {
        text += platform::localized(QStringLiteral("movie_stills_folderDeleted"));
        text += listedPaths(t.foldersGone, QStringLiteral("/")) + u'\n';
    }
    if (!t.fileDateFailures.isEmpty()) {
        text += platform::localized(QStringLiteral("movie_stills_fileDates"));
        text += listedPaths(t.fileDateFailures, {}) + u'\n';
    }
    return text;
}
