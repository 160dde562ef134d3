#include "saving/stills/MovieStillReport.h"

#include "platform/Localized.h"

#include <gtest/gtest.h>

namespace {

MovieStillResult movieResult(const QString& path, int notCreated, int notSaved, bool folderFailed) {
    MovieStillResult r;
    r.moviePath = path;
    r.coverFolderPath = path.left(path.lastIndexOf(u'.')) + QStringLiteral(" Stills");
    for (int i = 0; i < notCreated; ++i) {
        r.failures[0].append(r.coverFolderPath + QStringLiteral("/a%1.jpg").arg(i));
    }
    for (int i = 0; i < notSaved; ++i) {
        r.failures[1].append(r.coverFolderPath + QStringLiteral("/b%1.jpg").arg(i));
    }
    if (folderFailed) {
        r.failures[2].append(r.coverFolderPath);
    }
    return r;
}

TEST(MovieStillReport, CountsEachMovieInItsFirstGroup) {
    struct Row {
        const char* name;
        std::vector<MovieStillRunRecord> records;
        int64_t errors;
        int64_t movies;
    };
    MovieStillResult clean = movieResult(QStringLiteral("/m/B.mov"), 0, 0, false);
    clean.successes = {QStringLiteral("/m/B Stills/00_00_01.000.jpg")};
    clean.duplicates = {QStringLiteral("/m/B Stills/00_00_02.000.jpg")};
    const Row rows[] = {
        {"written and duplicates only", {{{clean}, std::nullopt}}, 0, 0},
        {"three not created, one clean movie",
         {{{movieResult(QStringLiteral("/m/A.mov"), 3, 0, false), clean}, std::nullopt}},
         3,
         1},
        {"not created wins over not saved",
         {{{movieResult(QStringLiteral("/m/A.mov"), 2, 1, false)}, std::nullopt}},
         2,
         1},
        {"a folder that could not be made",
         {{{movieResult(QStringLiteral("/m/A.mov"), 0, 0, true)}, std::nullopt}},
         1,
         1},
        {"a single folder gone", {{{}, QStringLiteral("/gone")}}, 1, 0},
        // Listed among other records too, so that its movies are not silently missing.
        {"a folder gone among others",
         {{{movieResult(QStringLiteral("/m/A.mov"), 1, 0, false)}, std::nullopt}, {{}, QStringLiteral("/gone")}},
         2,
         1},
    };
    for (const Row& row : rows) {
        const MovieStillReport::Tallies t = MovieStillReport::tallies(row.records);
        EXPECT_EQ(t.errorCount(), row.errors) << row.name;
        EXPECT_EQ(t.movieCount(), row.movies) << row.name;
        EXPECT_EQ(MovieStillReport::errorString(row.records, QStringLiteral("today"), false).has_value(),
                  row.errors > 0)
            << row.name;
    }
}

TEST(MovieStillReport, TextListsPathsUnderTheirHeadings) {
    const std::vector<MovieStillRunRecord> created = {
        {{movieResult(QStringLiteral("/m/A.mov"), 3, 0, false)}, std::nullopt}};
    const QString text = *MovieStillReport::errorString(created, QStringLiteral("today"), false);
    EXPECT_TRUE(text.startsWith(QStringLiteral("today - "))) << text.toStdString();
    EXPECT_TRUE(text.contains(platform::localized(QStringLiteral("movie_stills_stills")).arg(3) +
                              platform::localized(QStringLiteral("movie_stills_movie")) +
                              platform::localized(QStringLiteral("movie_stills_createdMulti")) +
                              QStringLiteral("\t/m/A.mov\n\n")))
        << text.toStdString();

    const std::vector<MovieStillRunRecord> folder = {
        {{movieResult(QStringLiteral("/m/A.mov"), 0, 0, true)}, std::nullopt}};
    const QString folderText = *MovieStillReport::errorString(folder, QStringLiteral("today"), true);
    EXPECT_TRUE(folderText.contains(QStringLiteral("\t/m/A Stills/\n"))) << folderText.toStdString();
    EXPECT_TRUE(folderText.contains(platform::localized(QStringLiteral("movie_stills_folder"))
                                        .arg(platform::localized(QStringLiteral("movie_liveStills_folderSuffix")))));

    const std::vector<MovieStillRunRecord> saved = {
        {{movieResult(QStringLiteral("/m/A.mov"), 0, 1, false)}, std::nullopt}};
    const QString savedText = *MovieStillReport::errorString(saved, QStringLiteral("today"), false);
    EXPECT_TRUE(savedText.contains(platform::localized(QStringLiteral("movie_stills_saveSingle")) +
                                   QStringLiteral("\t/m/\n\n")))
        << savedText.toStdString();

    const std::vector<MovieStillRunRecord> gone = {{{}, QStringLiteral("/gone")}};
    EXPECT_TRUE(MovieStillReport::errorString(gone, QStringLiteral("today"), false)
                    ->contains(platform::localized(QStringLiteral("movie_stills_folderDeleted")) +
                               QStringLiteral("\t/gone/\n\n")));
}

}   // namespace
