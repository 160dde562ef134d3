#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <array>
#include <optional>
#include <vector>

class MySinglePic;

// What one run of the still export did for one movie.
struct MovieStillResult {
    MySinglePic* movie = nullptr;
    QString moviePath;
    QString coverFolderPath;   // the stills folder
    QStringList successes;   // each still, and each pair's movie written
    // [0] stills whose frame could not be read and pairs' movies the writer refused with a message; [1] stills whose
    // file could not be created or completed; [2] the stills folder when it could not be created.
    std::array<QStringList, 3> failures;
    QStringList duplicates;   // paths that already existed; nothing was written for them
    QStringList fileDateFailures;   // written files whose modification time could not be set
};

// One run's records, or the folder of a group that could no longer be reached.
struct MovieStillRunRecord {
    std::vector<MovieStillResult> movies;
    std::optional<QString> folderGonePath;
};

// The report of an export: its failures summed up in one text, or none when there is nothing to report (stills
// written and duplicates are not reported). Every folder that could not be reached is listed, also among other
// records, and counts as one error.
class MovieStillReport {
public:
    struct Tallies {
        QStringList notCreatedMovies;
        int64_t notCreatedCount = 0;
        QStringList notSavedMovies;
        int64_t notSavedCount = 0;
        QString saveFolder;
        QStringList folderFailures;
        QStringList foldersGone;
        QStringList fileDateFailures;
        [[nodiscard]] int64_t errorCount() const;
        [[nodiscard]] int64_t movieCount() const;
    };
    [[nodiscard]] static Tallies tallies(const std::vector<MovieStillRunRecord>& records);
    // `dateText` is the report's date through the user's date formatter; `livePhotos` whether the export wrote pairs
    // (their stills folders have the other suffix).
    [[nodiscard]] static std::optional<QString> errorString(const std::vector<MovieStillRunRecord>& records,
                                                            const QString& dateText, bool livePhotos);
};
