#include "fullscreen/FspInfoText.h"
#include "fullscreen/FspMenuValidation.h"
#include "fullscreen/FspSafetyRule.h"
#include "fullscreen/FspSlideshow.h"

#include <gtest/gtest.h>

#include <vector>

TEST(FspSlideshowRules, KindDurationLadderAndPlayState) {
    // Shift chooses the other kind than the setting makes the default.
    EXPECT_FALSE(FspSlideshow::isStillsOnlyKind(false, false));
    EXPECT_TRUE(FspSlideshow::isStillsOnlyKind(false, true));
    EXPECT_TRUE(FspSlideshow::isStillsOnlyKind(true, false));
    EXPECT_FALSE(FspSlideshow::isStillsOnlyKind(true, true));

    struct Step {
        int64_t from, up, down;
    };
    const Step ladder[] = {{1, 2, 1},
                           {2, 3, 1},
                           {9, 10, 8},
                           {10, 15, 9},
                           {15, 20, 10},
                           {55, 60, 50},
                           {60, 70, 55},
                           {70, 80, 60},
                           {80, 90, 70},
                           {90, 90, 80},
                           // Off the ladder: the rule of the band, never beyond 90.
                           {12, 17, 7},
                           {83, 90, 73},
                           {86, 90, 76},
                           {89, 90, 79}};
    for (const Step& s : ladder) {
        EXPECT_EQ(FspSlideshow::durationUp(s.from), s.up) << s.from;
        EXPECT_EQ(FspSlideshow::durationDown(s.from), s.down) << s.from;
    }
    EXPECT_FALSE(FspSlideshow::canStepDurationUp(90));
    EXPECT_TRUE(FspSlideshow::canStepDurationUp(89));
    EXPECT_FALSE(FspSlideshow::canStepDurationDown(1));
    EXPECT_EQ(FspSlideshow::clampedDuration(0), 1);
    EXPECT_EQ(FspSlideshow::clampedDuration(500), 90);

    EXPECT_EQ(FspSlideshow::playState(true, true, true), FspSlideshow::kStillsOnlyWithMovieAlone);
    EXPECT_EQ(FspSlideshow::playState(true, false, true), FspSlideshow::kWithMovies);
    EXPECT_EQ(FspSlideshow::playState(false, false, true), FspSlideshow::kMovieAlone);
    EXPECT_EQ(FspSlideshow::playState(true, true, false), FspSlideshow::kStillsOnly);
    EXPECT_EQ(FspSlideshow::playState(false, false, false), FspSlideshow::kNothing);
}

// A Trash key pressed or repeated before the shown item arrived is refused; a later one is not; a command from the
// File menu opened over the item never is.
TEST(FspSafetyRule, KeysBeforeTheItemArrivedAreRefused) {
    struct Case {
        const char* name;
        FspSafetyRule::Inputs in;
        bool blocked;
        bool menuUsed;
    };
    const Case cases[] = {
        {"key before the arrival", {4, -1, 1000.5, 1000.2}, true, false},
        {"key after the arrival", {4, -1, 1000.5, 1000.7}, false, false},
        {"no move since opening", {4, -1, 0.0, 10.0}, false, false},
        {"menu opened over the item", {4, 4, 1000.5, 1000.2}, false, true},
        {"menu opened over another item", {4, 3, 1000.5, 1000.2}, true, false},
    };
    for (const Case& c : cases) {
        bool menuUsed = false;
        EXPECT_EQ(FspSafetyRule::isTrashingBlocked(c.in, menuUsed), c.blocked) << c.name;
        EXPECT_EQ(menuUsed, c.menuUsed) << c.name;
    }
    // A repeat that waited in the queue keeps the moment it was pressed, not the moment it arrived.
    FspSafetyRule::KeyClock clock;
    EXPECT_NEAR(clock.keyTime(5000, 100.010), 100.010, 1e-9);   // delivered 10 ms after its stamp
    EXPECT_NEAR(clock.keyTime(5100, 100.300), 100.110, 1e-9);   // waited 190 ms more
    EXPECT_NEAR(clock.keyTime(0, 101.0), 101.0, 1e-9);   // no stamp: its receipt
}

TEST(FspMenuValidation, PreviewItemsByState) {
    FspMenuValidation::State fsp;
    fsp.fspFront = true;
    fsp.hasCurrentItem = true;
    fsp.loupeable = true;
    FspMenuValidation::State grid = fsp;
    grid.fspFront = false;
    grid.gridFront = true;
    FspMenuValidation::State closed;
    struct Case {
        CommandId command;
        FspMenuValidation::State state;
        std::optional<bool> enabled;   // none: the application answers
    };
    FspMenuValidation::State loupeOpen = fsp;
    loupeOpen.loupeOpen = true;
    FspMenuValidation::State at85 = fsp;
    at85.slideDuration = 85;
    FspMenuValidation::State at90 = fsp;
    at90.slideDuration = 90;
    FspMenuValidation::State at1 = fsp;
    at1.slideDuration = 1;
    FspMenuValidation::State trashing = fsp;
    trashing.isTrashingInProgress = true;
    FspMenuValidation::State missing = fsp;
    missing.currentFilesMissing = true;
    FspMenuValidation::State unsaved = fsp;
    unsaved.actedOnUnsavedOrHarmonized = true;
    FspMenuValidation::State keeper = fsp;
    keeper.currentIsKeeper = true;
    // A paused movie in the middle with two positions; at its start and end; playing at 60x and at 0.1x; at its
    // only position.
    FspMenuValidation::State movie = fsp;
    movie.movieShown = true;
    movie.moviePositionCount = 2;
    movie.movieAtPosition = true;
    FspMenuValidation::State movieAtStart = movie;
    movieAtStart.scrubAtStart = true;
    FspMenuValidation::State movieAtEnd = movie;
    movieAtEnd.scrubAtEnd = true;
    FspMenuValidation::State fastest = movie;
    fastest.movieRate = 60;
    FspMenuValidation::State slowest = movie;
    slowest.movieRate = 0.1;
    FspMenuValidation::State onePosition = movie;
    onePosition.moviePositionCount = 1;
    FspMenuValidation::State oneOtherPosition = onePosition;
    oneOtherPosition.movieAtPosition = false;
    FspMenuValidation::State movieUnderGrid = movie;
    movieUnderGrid.fspFront = false;
    movieUnderGrid.gridFront = true;
    const Case cases[] = {
        {CommandId::StepForward, movie, true},
        {CommandId::StepForward, fsp, false},
        {CommandId::StepForward, movieAtEnd, false},
        {CommandId::JumpForward, movieAtStart, true},
        {CommandId::StepBackward, movieAtStart, false},
        {CommandId::JumpBackward, movieAtEnd, true},
        {CommandId::JumpBackward, movieUnderGrid, false},
        {CommandId::StepForward, closed, false},
        {CommandId::PositionForward, movie, true},
        {CommandId::PositionBackward, onePosition, false},
        {CommandId::PositionBackward, oneOtherPosition, true},
        {CommandId::PositionForward, fsp, false},
        {CommandId::PlaybackSpeedUp, movie, false},
        {CommandId::PlaybackSpeedUp, slowest, true},
        {CommandId::PlaybackSpeedUp, fastest, false},
        {CommandId::PlaybackSlowDown, fastest, true},
        {CommandId::PlaybackSlowDown, slowest, false},
        {CommandId::PlayMovieFromTheStartIfPossible, fsp, true},
        {CommandId::PlayMovieFromTheStartIfPossible, grid, false},
        {CommandId::IncreaseSize, fsp, false},
        {CommandId::IncreaseSize, loupeOpen, true},
        {CommandId::IncreaseSize, grid, true},
        {CommandId::AltIncreaseSize, grid, false},
        {CommandId::ToggleLoupe, fsp, true},
        {CommandId::ToggleLoupe, grid, false},
        {CommandId::ToggleLoupe, closed, false},
        {CommandId::DurationUp, at85, true},
        {CommandId::DurationUp, at90, false},
        {CommandId::DurationUp, grid, false},
        {CommandId::DurationDown, at1, false},
        {CommandId::DurationDown, at90, true},
        {CommandId::MovePicSelectionToTrash, fsp, true},
        {CommandId::MovePicSelectionToTrash, trashing, false},
        {CommandId::MovePicSelectionToTrash, missing, false},
        {CommandId::MovePicSelectionToTrash, closed, std::nullopt},
        {CommandId::MovePicSelectionsDependentFilesToTrash, fsp, false},
        {CommandId::RemovePicSelection, unsaved, false},
        {CommandId::RemovePicSelection, grid, true},
        {CommandId::RateUp, keeper, false},
        {CommandId::RateDown, keeper, true},
        {CommandId::EndMultiSelection, fsp, false},
        {CommandId::OpenFolders, fsp, std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<FspMenuValidation::Answer> answer = FspMenuValidation::validate(c.command, c.state);
        ASSERT_EQ(answer.has_value(), c.enabled.has_value()) << QString(commandName(c.command)).toStdString();
        if (answer) {
            EXPECT_EQ(answer->enabled, *c.enabled) << QString(commandName(c.command)).toStdString() << " fsp "
                                                   << c.state.fspFront << " grid " << c.state.gridFront;
        }
    }
    FspMenuValidation::State random = fsp;
    random.randomMode = 1;
    EXPECT_EQ(FspMenuValidation::validate(CommandId::ToggleRandomPlay, random)->checked, true);
    EXPECT_EQ(FspMenuValidation::validate(CommandId::ToggleLoupe, loupeOpen)->checked, true);
    // The rating menu's items carry the current item's rating.
    EXPECT_EQ(FspMenuValidation::validate(CommandId::RateKeeper, keeper)->checked, true);
    EXPECT_EQ(FspMenuValidation::validate(CommandId::RateNeutral, keeper)->checked, false);
    EXPECT_EQ(FspMenuValidation::validate(CommandId::RateNeutral, fsp)->checked, true);
    EXPECT_EQ(FspMenuValidation::validate(CommandId::RateRejected, fsp)->checked, false);
}

// The slideshow menu's type icon item says what it does for the shown item; its "from the start" alternative shows
// only for a movie at rest, and neither acts over the grid.
TEST(FspMenuValidationRules, TheTypeIconItemIsTitledByTheShownItem) {
    using Kind = FspMenuValidation::State::MainKind;
    struct Case {
        Kind kind;
        bool playing;
        bool rawShown;
        bool gridFront;
        int64_t tag;
        const char* title;
        bool enabled;
        bool visible;
    };
    const Case cases[] = {
        {Kind::Still, false, false, false, 10, "menu_slideshow_movie_play", false, true},
        {Kind::Movie, false, false, false, 10, "menu_slideshow_movie_play", true, true},
        {Kind::Movie, true, false, false, 10, "menu_slideshow_movie_stop", true, true},
        {Kind::LivePhoto, false, false, false, 10, "menu_slideshow_livePhoto_play", true, true},
        {Kind::LivePhoto, true, false, false, 10, "menu_slideshow_livePhoto_stop", true, true},
        {Kind::RawPlusJpg, false, false, false, 10, "menu_slideshow_RawJpg_jpg", true, true},
        {Kind::RawPlusJpg, false, true, false, 10, "menu_slideshow_RawJpg_raw", true, true},
        {Kind::RawPlusJpg, false, false, true, 10, "menu_slideshow_RawJpg_jpg", false, true},
        {Kind::Movie, false, false, false, 13, "menu_slideshow_movie_playFront", true, true},
        {Kind::Movie, true, false, false, 13, "menu_slideshow_movie_playFront", true, false},
        {Kind::LivePhoto, false, false, false, 13, "menu_slideshow_movie_playFront", false, false},
    };
    for (const Case& c : cases) {
        FspMenuValidation::State state;
        state.fspFront = !c.gridFront;
        state.gridFront = c.gridFront;
        state.hasCurrentItem = true;
        state.mainKind = c.kind;
        state.mainPlaying = c.playing;
        state.rawPlusJpgAlternative = c.rawShown;
        state.independentMoviePlaybackPossible = true;
        const std::optional<FspMenuValidation::Answer> answer =
            FspMenuValidation::validate(CommandId::ClickedTypeIcon, state, c.tag);
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->titleKey, QLatin1String(c.title)) << c.title;
        EXPECT_EQ(answer->enabled, c.enabled) << c.title << " tag " << c.tag;
        EXPECT_EQ(answer->visible.value_or(true), c.visible) << c.title << " tag " << c.tag;
    }
}

TEST(FspInfoText, CopiedTextsAndDescriptions) {
    FspInfoText::Inputs in;
    in.folder = QStringLiteral("Trip");
    in.name = QStringLiteral("IMG_1.JPG");
    in.info1 = QStringLiteral("4000 × 3000|12 MP|3.1 MB");
    in.info2 = QStringLiteral("1/250 s|f/8");
    in.camera = QStringLiteral("Canon EOS R5");
    in.oldDate = QStringLiteral("1.2.2024 - 10:00:00");
    in.newDate = in.oldDate;
    in.metaInfo = QString();   // the sidecar was read before and had nothing
    FspInfoText::Findings found;
    EXPECT_EQ(
        FspInfoText::copyText(in, found, QStringLiteral("File"), QStringLiteral("New")),
        QStringLiteral(
            "Trip / IMG_1.JPG\n1/250 s | f/8\n4000 × 3000 | 12 MP | 3.1 MB\nCanon EOS R5\n\n1.2.2024 - 10:00:00\n"));
    in.newDate = QStringLiteral("1.2.2024 - 11:30:00");
    in.camera = QStringLiteral("-");
    in.info2 = QStringLiteral("-");
    EXPECT_EQ(FspInfoText::copyText(in, found, QStringLiteral("File"), QStringLiteral("New")),
              QStringLiteral("Trip / IMG_1.JPG\n4000 × 3000 | 12 MP | 3.1 MB\n\nFile : 1.2.2024 - 10:00:00\nNew : "
                             "1.2.2024 - 11:30:00\n"));
    in.showsDates = false;
    EXPECT_EQ(FspInfoText::copyText(in, found, {}, {}),
              QStringLiteral("Trip / IMG_1.JPG\n4000 × 3000 | 12 MP | 3.1 MB\n"));

    // The description wins over the comment, under the title; a movie shows only its title.
    EXPECT_EQ(FspInfoText::descriptionText(QStringLiteral(" Sunset "), QStringLiteral("Over the bay\n"),
                                           QStringLiteral("comment"), false),
              QStringLiteral("Sunset:\nOver the bay"));
    EXPECT_EQ(FspInfoText::descriptionText({}, {}, QStringLiteral("comment"), false), QStringLiteral("comment"));
    EXPECT_EQ(FspInfoText::descriptionText(QStringLiteral("Clip"), QStringLiteral("d"), QStringLiteral("c"), true),
              QStringLiteral("Clip:"));
    // PNG entries sorted, capitalized, without the creation time.
    EXPECT_EQ(FspInfoText::pngText({{QStringLiteral("creation time"), QStringLiteral("2020")},
                                    {QStringLiteral("software"), QStringLiteral("GIMP")},
                                    {QStringLiteral("Author"), QStringLiteral("Ann")}}),
              QStringLiteral("Author :\nAnn\n\nSoftware :\nGIMP"));
    EXPECT_EQ(FspInfoText::counterLine(QStringLiteral("( random order )"), QStringLiteral("3 / 120")),
              QStringLiteral("( random order )   :   3 / 120"));
    EXPECT_EQ(FspInfoText::counterLine({}, QStringLiteral("3 / 120")), QStringLiteral("3 / 120"));
    std::vector<int64_t> reported;
    for (int64_t done = 1; done <= 25; ++done) {
        if (FspInfoText::reportsProgressAfter(done, 25)) {
            reported.push_back(done);
        }
    }
    EXPECT_EQ(reported, (std::vector<int64_t>{10, 20, 25}));
}

// The overlay sets the changed part of the date apart: the same day shows the day once and the new time under the
// old one; the same time shows the new day alone.
TEST(FspInfoText, OverlayDatesShowWhatChanged) {
    const auto datesOf = [](const QString& oldDate, const QString& newDate) {
        FspInfoText::Inputs in;
        in.folder = QStringLiteral("F");
        in.name = QStringLiteral("N");
        in.info1 = QStringLiteral("i");
        in.info2 = QStringLiteral("-");
        in.camera = QStringLiteral("-");
        in.metaInfo = QString();
        in.oldDate = oldDate;
        in.newDate = newDate;
        in.oldShortDate = oldDate.section(QStringLiteral(" - "), 0, 0);
        in.newShortDate = newDate.section(QStringLiteral(" - "), 0, 0);
        FspInfoText::Findings found;
        std::vector<std::pair<QString, FspInfoText::Style>> runs;
        for (const FspInfoText::Run& run : FspInfoText::overlay(in, found).runs) {
            if (run.style != FspInfoText::Style::Header) {
                runs.emplace_back(run.text, run.style);
            }
        }
        return runs;
    };
    using S = FspInfoText::Style;
    using Runs = std::vector<std::pair<QString, S>>;
    EXPECT_EQ(datesOf(QStringLiteral("1.2.2024 - 10:00"), QStringLiteral("1.2.2024 - 10:00")),
              (Runs{{QStringLiteral("\n\n1.2.2024 - 10:00"), S::Date}}));
    EXPECT_EQ(datesOf(QStringLiteral("1.2.2024 - 10:00"), QStringLiteral("1.2.2024 - 11:30")),
              (Runs{{QStringLiteral("\n\n"), S::Date},
                    {QStringLiteral("1.2.2024 - "), S::Date},
                    {QStringLiteral("10:00"), S::FaintDate},
                    {QStringLiteral("\n"), S::Date},
                    {QStringLiteral("1.2.2024 - "), S::Spacer},
                    {QStringLiteral("11:30"), S::Date}}));
    EXPECT_EQ(datesOf(QStringLiteral("1.2.2024 - 10:00"), QStringLiteral("3.2.2024 - 10:00")),
              (Runs{{QStringLiteral("\n\n"), S::Date},
                    {QStringLiteral("1.2.2024 - "), S::FaintDate},
                    {QStringLiteral("10:00"), S::Date},
                    {QStringLiteral("\n3.2.2024"), S::Date}}));
}
