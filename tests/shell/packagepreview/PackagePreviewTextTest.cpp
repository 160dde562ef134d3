#include "shell/packagepreview/PackagePreviewText.h"
#include "shell/packagepreview/PackagePreviewWindow.h"

#include "codecs/PropertyList.h"
#include "codecs/ThumbImageCodec.h"
#include "platform/Localized.h"
#include "platform/TimeZone.h"

#include "tests/support/TestSupport.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

using platform::localized;

namespace {

using PreviewStyle = PackagePreviewText::Style;
using PreviewSummary = PackageReader::Summary;

QString previewKey(const char* key) { return localized(QLatin1String(key)); }

PackagePreviewText::Text previewOf(const std::optional<PreviewSummary>& summary, const char* locale = "en_US") {
    return PackagePreviewText::build(summary, QLocale(QLatin1String(locale)), platform::TimeZone::system());
}

PreviewSummary namedSummary(qint64 folders, std::optional<QString> alt, QString active = QStringLiteral("Holiday")) {
    PreviewSummary s;
    s.folderCount = folders;
    s.altFolderName = std::move(alt);
    s.activeFolderName = std::move(active);
    return s;
}

}   // namespace

// The title and the folders line, as the name was given and the folders counted.
TEST(PackagePreviewText, TitleAndFolders) {
    struct Case {
        const char* name;
        PreviewSummary summary;
        QString expected;
    };
    const Case cases[] = {
        {"one folder", namedSummary(1, std::nullopt), QStringLiteral("Holiday")},
        {"two, named", namedSummary(2, QStringLiteral("Trip")),
         QStringLiteral("Trip") + previewKey("trayDetail_folders").arg(2)},
        {"two, unnamed", namedSummary(2, std::nullopt),
         QStringLiteral("Holiday") + previewKey("trayDetail_moreFolder")},
        {"five, unnamed", namedSummary(5, std::nullopt),
         QStringLiteral("Holiday") + previewKey("trayDetail_moreFolders").arg(4)},
        {"five, named", namedSummary(5, QStringLiteral("Trip")),
         QStringLiteral("Trip") + previewKey("trayDetail_folders").arg(5)},
    };
    for (const Case& c : cases) {
        const PackagePreviewText::Text text = previewOf(c.summary);
        EXPECT_EQ(text.plainText(), c.expected) << c.name;
        ASSERT_FALSE(text.spans.empty()) << c.name;
        EXPECT_EQ(text.spans.front().style, PreviewStyle::Title) << c.name;
    }
    PreviewSummary nameless;
    EXPECT_EQ(previewOf(nameless).plainText(), QString());   // no name, no folders: nothing at all
}

// The media line: kinds in order with their separators, the ratings in brackets, counts grouped in the locale's
// style; ratings without media make no line.
TEST(PackagePreviewText, MediaLine) {
    PreviewSummary mixed;
    mixed.images = 1;
    mixed.movies = 3;
    mixed.keepers = 2;
    EXPECT_EQ(previewOf(mixed).plainText(), QStringLiteral("\n") + previewKey("trayDetail_photo") +
                                                QStringLiteral(",  ") + previewKey("trayDetail_movies").arg(3) +
                                                QStringLiteral("  (") + previewKey("trayDetail_keepers").arg(2) +
                                                QStringLiteral(")"));
    EXPECT_EQ(previewOf(mixed).spans.back().style, PreviewStyle::Italic);

    PreviewSummary ratingsOnly;
    ratingsOnly.keepers = 4;
    ratingsOnly.rejects = 1;
    EXPECT_EQ(previewOf(ratingsOnly).plainText(), QString());

    PreviewSummary many;
    many.images = 1234;
    many.unsavedChanges = 1234;
    EXPECT_EQ(previewOf(many).plainText(), QStringLiteral("\n") +
                                               previewKey("trayDetail_photos").arg(QStringLiteral("1,234")) +
                                               previewKey("trayDetail_unsavedChanges").arg(QStringLiteral("1234")));
}

// Dates as digits with colons in the host's zone whatever the locale; a range needs both of its ends.
TEST(PackagePreviewText, DatesInTheHostZoneWhateverTheLocale) {
    testing_support::ScopedEnv zone("TZ", "Europe/Berlin");
    platform::TimeZone::resetSystem();
    PreviewSummary s;
    s.fromDate = testing_support::utcDate(2023, 7, 14, 16, 5, 9);
    s.toDate = testing_support::utcDate(2023, 12, 24, 23, 30, 0);
    EXPECT_EQ(previewOf(s, "de_DE").plainText(),
              previewKey("trayDetail_fromTill")
                  .arg(QStringLiteral("2023:07:14 18:05:09"), QStringLiteral("2023:12:25 00:30:00")));
    platform::TimeZone::resetSystem();
}

// The slideshow line needs folders; a rescued state has none but its note; the user's note comes last.
TEST(PackagePreviewText, SlideshowAndNotes) {
    PreviewSummary shown = namedSummary(1, std::nullopt);
    shown.slideshowFolderCount = 1;
    shown.images = 2;
    EXPECT_TRUE(previewOf(shown).plainText().endsWith(previewKey("trayDetail_asSlideshow")));
    shown.folderCount = 3;
    EXPECT_TRUE(previewOf(shown).plainText().endsWith(previewKey("trayDetail_partlySlideshow")));

    // An empty summary is no slideshow (no folders, so none of them is one).
    EXPECT_FALSE(previewOf(PreviewSummary{}).plainText().contains(previewKey("trayDetail_asSlideshow")));

    PreviewSummary rescued = namedSummary(1, std::nullopt);
    rescued.slideshowFolderCount = 1;
    rescued.isUndeletedState = true;
    rescued.additionalInfos = QStringLiteral("before the crash");
    const PackagePreviewText::Text text = previewOf(rescued);
    EXPECT_EQ(text.plainText(), QStringLiteral("Holiday") + previewKey("trayAlert_restoredLauchStateInfo") +
                                    QStringLiteral("\n(before the crash)"));
    EXPECT_EQ(text.spans.back().style, PreviewStyle::Secondary);

    rescued.additionalText = QStringLiteral("\nfree text");
    EXPECT_EQ(previewOf(rescued).plainText(), QStringLiteral("Holiday\nfree text\n(before the crash)"));
}

// A damaged summary is not shown in part: no count at all. The window then shows the picture alone, and one neutral
// line where there is no picture either.
TEST(PackagePreviewText, ADamagedSummaryShowsNoCount) {
    const QByteArray damaged[] = {
        *PropertyList::xmlData(QVariantMap{{QStringLiteral("images"), QStringLiteral("3")}}),
        *PropertyList::xmlData(QVariantMap{{QStringLiteral("folderCount"), QVariant::fromValue<qint64>(-1)},
                                           {QStringLiteral("images"), QVariant::fromValue<qint64>(3)}}),
        *PropertyList::xmlData(QVariantList{}),
        QByteArray("not a list"),
    };
    for (const QByteArray& bytes : damaged) {
        EXPECT_TRUE(previewOf(PackageReader::summaryFromData(bytes)).spans.empty()) << bytes.toStdString();
    }

    QTemporaryDir folder;
    const QString package = folder.filePath(QStringLiteral("state.vaneing"));
    ASSERT_TRUE(QDir().mkpath(package));
    QFile summary(QDir(package).filePath(PackageReader::kSummaryMember));
    ASSERT_TRUE(summary.open(QIODevice::WriteOnly));
    summary.write(damaged[0]);
    summary.close();
    EXPECT_EQ(PackagePreviewWindow(package).text().plainText(), previewKey("packagePreview_noSummary"));

    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    QFile image(QDir(package).filePath(PackageReader::kImageMember));
    ASSERT_TRUE(image.open(QIODevice::WriteOnly));
    image.write(ThumbImageCodec::jpegData(picture, 0.75));
    image.close();
    const PackagePreviewWindow window(package);
    EXPECT_FALSE(window.picture().isNull());
    EXPECT_TRUE(window.text().spans.empty());
}

// Lines are cut at the line breaks the texts carry; a line wider than the window is cut in the middle, its ellipsis in
// the style before the cut, never inside a character made of several code units.
TEST(PackagePreviewText, LinesAreCutInTheMiddle) {
    using Line = PackagePreviewText::Line;
    const PackagePreviewText::Text text{{{QStringLiteral("Holiday"), PreviewStyle::Title},
                                         {QStringLiteral("\n3 photos"), PreviewStyle::Italic},
                                         {QStringLiteral("\n(note)"), PreviewStyle::Secondary}}};
    const std::vector<Line> lines = PackagePreviewText::lines(text);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1], (Line{{QStringLiteral("3 photos"), PreviewStyle::Italic}}));
    EXPECT_TRUE(PackagePreviewText::lines({{{QStringLiteral("\nx"), PreviewStyle::Italic}}}).front().empty());

    // One unit per code unit.
    const PackagePreviewText::Measure units = [](const QString& t, PreviewStyle) { return double(t.size()); };
    const QString ellipsis(QChar(0x2026));
    struct Case {
        const char* name;
        Line line;
        double width;
        Line expected;
    };
    const Line plain{{QStringLiteral("abcdefghij"), PreviewStyle::Plain}};
    const Case cases[] = {
        {"fits", plain, 10, plain},
        {"halves", plain, 7, {{QStringLiteral("abc") + ellipsis + QStringLiteral("hij"), PreviewStyle::Plain}}},
        {"odd room: the right side takes the rest",
         plain,
         8,
         {{QStringLiteral("abc") + ellipsis + QStringLiteral("ghij"), PreviewStyle::Plain}}},
        {"two styles",
         {{QStringLiteral("abcde"), PreviewStyle::Italic}, {QStringLiteral("(fghij)"), PreviewStyle::Secondary}},
         8,
         {{QStringLiteral("abc") + ellipsis, PreviewStyle::Italic}, {QStringLiteral("hij)"), PreviewStyle::Secondary}}},
        {"no room but for the ellipsis", plain, 1, {{ellipsis, PreviewStyle::Plain}}},
        // A face outside the basic plane is two code units: neither half of it is kept alone.
        {"surrogate pair",
         {{QStringLiteral("ab\U0001F600cd\U0001F600ef"), PreviewStyle::Plain}},
         7,
         {{QStringLiteral("ab") + ellipsis + QStringLiteral("\U0001F600ef"), PreviewStyle::Plain}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PackagePreviewText::elidedInTheMiddle(c.line, c.width, units), c.expected) << c.name;
    }
}
