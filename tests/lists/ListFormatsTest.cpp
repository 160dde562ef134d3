#include "lists/ListColumns.h"
#include "lists/ListFormats.h"
#include "lists/ListRowRecord.h"

#include <QtCore/QLocale>

#include <gtest/gtest.h>

#include <tuple>

namespace {

using namespace list_formats;

class ListFormatsTest : public ::testing::Test {
protected:
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void TearDown() override { QLocale::setDefault(QLocale::c()); }
};

TEST_F(ListFormatsTest, CellTexts) {
    struct Case {
        QString text;
        QString expected;
    };
    const Case cases[] = {
        {durationText(3599.4), QStringLiteral("59:59")},
        {durationText(3599.5), QStringLiteral("01:00:00")},
        {exposureTimeText(0.004), QStringLiteral("1/250")},
        {exposureTimeText(0.5), QStringLiteral("1/2")},
        {exposureTimeText(0.50001), QStringLiteral("0.5")},
        {exposureTimeText(2.0), QStringLiteral("2")},
        {exposureTimeText(0.0), QStringLiteral("0")},
        {exposureBiasText(0.7), QStringLiteral("+0.7 EV")},
        {exposureBiasText(-1.33), QStringLiteral("-1.33 EV")},
        {exposureBiasText(0.0), QStringLiteral("0 EV")},
        {isoText(1600), QStringLiteral("ISO 1,600")},
        {fNumberText(0.95), QStringLiteral("ƒ/0.95")},
        {focalLengthText(4.25), QStringLiteral("4.25 mm")},
        {idxText(12, true), QStringLiteral("[ 12 ]")},
        {idxText(12, false), QStringLiteral("12")},
        {idxText(1234, false), QStringLiteral("1,234")},
        {mediaSizeText(4032, 3024, false), QStringLiteral("4,032 x 3,024")},
        {mediaSizeText(4032, 3024, true), QStringLiteral("12.2 MP")},
        {mediaSizeText(0, 3024, true), QStringLiteral(" ")},
        {stateText(1, 1).joined(), QStringLiteral("\u26A0\uFE0E  \u25CF")},
        {stateText(0, 2).joined(), QStringLiteral("\u25CF")},
        {stateText(2, 0).joined(), QStringLiteral("\u26A0\uFE0E")},
        {stateText(0, 0).joined(), QString()},
        {list_rows::germanTypeDescription(QStringLiteral("HEIF-Image")), QStringLiteral("HEIF-Bild")},
        {list_rows::germanTypeDescription(QStringLiteral("Canon raw image")), QStringLiteral("Canon Raw-Bild")},
        {list_rows::germanTypeDescription(QStringLiteral("JPEG image")), QStringLiteral("JPEG image")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.text, c.expected);
    }
}

// The warning sign is red only for a failed save; the dot is dark for unsaved changes and light for the others, in
// either look (the dark look's unsaved dot takes the control text's colour).
TEST_F(ListFormatsTest, StateColoursFollowTheValuesAndTheLook) {
    const QColor controlText(236, 236, 236);
    struct Case {
        int alert;
        int dot;
        bool dark;
        QColor alertColor;
        QColor dotColor;
    };
    const QColor grey60 = QColor::fromRgbF(0.6f, 0.6f, 0.6f);
    const Case cases[] = {
        {1, 1, false, QColor(255, 0, 0), QColor::fromRgbF(1.0f / 3.0f, 1.0f / 3.0f, 1.0f / 3.0f)},
        {2, 2, false, grey60, QColor::fromRgbF(0.75f, 0.75f, 0.75f)},
        {1, 1, true, QColor(255, 0, 0), controlText},
        {3, 2, true, grey60, QColor::fromRgbF(0.5f, 0.5f, 0.5f)},
    };
    for (const Case& c : cases) {
        const StateColors colors = stateColors(c.alert, c.dot, c.dark, controlText);
        EXPECT_EQ(colors.alert.rgb(), c.alertColor.rgb()) << c.alert << " dark " << c.dark;
        EXPECT_EQ(colors.dot.rgb(), c.dotColor.rgb()) << c.dot << " dark " << c.dark;
    }
}

// Hidden extensions show the base name and the count of files; a search that matches only the extension keeps it.
TEST_F(ListFormatsTest, NameTexts) {
    NameInputs in;
    in.displayName = QStringLiteral("IMG_0001.CR2");
    in.nameComplete = QStringLiteral("IMG_0001.CR2 (+.xmp)");
    in.nameCompleteJustMain = QStringLiteral("IMG_0001.CR2 (+.xmp)");
    in.sidecarCount = 1;
    in.hideExtensions = true;
    EXPECT_EQ(nameText(in).text, QStringLiteral("IMG_0001 (2)"));
    EXPECT_EQ(nameText(in).baseLength, 8);
    in.imageSearch = QStringLiteral("cr2");
    EXPECT_EQ(nameText(in).text, QStringLiteral("IMG_0001.CR2 (+.xmp)"));
    in.imageSearch = QStringLiteral("img");
    EXPECT_EQ(nameText(in).text, QStringLiteral("IMG_0001 (2)"));
    in.hideExtensions = false;
    in.folderSuffix = QStringLiteral("Trip");
    const NameText withFolder = nameText(in);
    EXPECT_EQ(withFolder.text, QStringLiteral("IMG_0001.CR2 (+.xmp)  \u2013   Trip"));
    EXPECT_EQ(withFolder.text.mid(withFolder.folderStart), QStringLiteral("Trip"));
    EXPECT_EQ(withFolder.nameLength, 20);
}

TEST_F(ListFormatsTest, RowSizes) {
    EXPECT_EQ(rowHeightForThumbWidth(60), 53);
    EXPECT_EQ(rowHeightForThumbWidth(30), 26);
    EXPECT_EQ(heightOfRow(rowHeightForThumbWidth(40), true, true), 40);
    EXPECT_EQ(heightOfRow(rowHeightForThumbWidth(40), true, false), 35);
    EXPECT_EQ(heightOfRow(rowHeightForThumbWidth(40), false, true), 35);
    EXPECT_GE(heightOfRow(0, false, false), 1);
    EXPECT_EQ(clampedSizeValue(200), 120);
    EXPECT_EQ(clampedSizeValue(10), 30);
    EXPECT_EQ(steppedSizeValue(118, true), 120);
    EXPECT_EQ(steppedSizeValue(32, false), 30);
    EXPECT_EQ(steppedSizeValue(120, true), 120);
    EXPECT_EQ(emptyListLines(100, 35), (std::vector<int>{35, 70}));
    EXPECT_EQ(emptyListLines(70, 35), (std::vector<int>{35, 70}));
    EXPECT_TRUE(emptyListLines(20, 35).empty());
    EXPECT_TRUE(emptyListLines(100, 0).empty());
    // The type's name needs 20 points after its icon and the 20 before the text.
    for (const auto& [width, icon, shows] :
         {std::tuple{56, 16, true}, std::tuple{55, 16, false}, std::tuple{40, 0, true}, std::tuple{39, 0, false},
          std::tuple{0, 16, false}}) {
        EXPECT_EQ(showsTypeText(width, icon), shows) << width << " " << icon;
    }
}

TEST_F(ListFormatsTest, ThumbnailRectangleFitsAndCentres) {
    const QRectF cell(10, 20, 100, 80);
    const QRectF r = thumbRectInCell(cell, QSizeF(3000, 2000));
    EXPECT_EQ(r.size(), QSizeF(100, 67));
    EXPECT_EQ(r.topLeft(), QPointF(10, 27));   // 6.5 rounded away from zero
    EXPECT_EQ(thumbRectInCell(cell, QSizeF(1, 1)), cell);
    EXPECT_EQ(sizeByScaling(QSizeF(50, 40), QSizeF(50, 40)), QSizeF(50, 40));
}

// The chooser's drops: between rows only, indexes checked.
TEST_F(ListFormatsTest, ChooserDropTargets) {
    EXPECT_EQ(chooserDropTarget(2, 1, 24), 1);   // the third row between the first and the second
    EXPECT_EQ(chooserDropTarget(0, 3, 24), 2);   // the first row below the third
    EXPECT_EQ(chooserDropTarget(0, 25, 24), std::nullopt);
    EXPECT_EQ(chooserDropTarget(-1, 2, 24), std::nullopt);
    EXPECT_EQ(chooserDropTarget(24, 2, 24), std::nullopt);
}

// The four type icons: 14 x 12 points at either scale, drawn in the given colour only, each kind its own picture;
// a photo's icon shows faintly, an inactive row's icons at a quarter.
TEST_F(ListFormatsTest, TypeIconsAndTheirStrength) {
    std::vector<QImage> icons;
    for (int type = 0; type < 4; ++type) {
        for (const int scale : {1, 2}) {
            const QImage icon = mediaTypeIcon(type, scale, QColor(Qt::red));
            ASSERT_EQ(icon.size(), QSize(14 * scale, 12 * scale));
            EXPECT_EQ(icon.deviceIndependentSize(), QSizeF(14, 12));
            int drawn = 0;
            for (int y = 0; y < icon.height(); ++y) {
                for (int x = 0; x < icon.width(); ++x) {
                    const QColor pixel = icon.pixelColor(x, y);
                    if (pixel.alpha() > 0) {
                        ++drawn;
                        EXPECT_EQ(pixel.green(), 0);
                        EXPECT_EQ(pixel.blue(), 0);
                    }
                }
            }
            EXPECT_GT(drawn, 10 * scale) << type;
            if (scale == 1) {
                icons.push_back(icon);
            }
        }
    }
    for (size_t a = 0; a < icons.size(); ++a) {
        for (size_t b = a + 1; b < icons.size(); ++b) {
            EXPECT_NE(icons[a], icons[b]) << a << " " << b;
        }
    }
    EXPECT_EQ(mediaTypeIcon(7, 1, QColor(Qt::red)), icons[3]);   // an unknown kind draws the movie
    EXPECT_DOUBLE_EQ(mediaTypeIconOpacity(0, false, true), 0.15);
    EXPECT_DOUBLE_EQ(mediaTypeIconOpacity(0, true, false), 0.25);
    EXPECT_DOUBLE_EQ(mediaTypeIconOpacity(2, false, true), 1.0);
    EXPECT_DOUBLE_EQ(mediaTypeIconOpacity(3, true, true), 0.25);
}

}   // namespace
