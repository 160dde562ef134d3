#include "sidebar/FolderIcons.h"

#include <QtGui/QGuiApplication>

#include <gtest/gtest.h>

using sidebar::FolderIconFacts;
using sidebar::FolderIconType;

TEST(FolderIcons, CacheKeysNameColourShapeAndConnection) {
    FolderIconFacts facts;
    facts.colorIndex = 3;
    EXPECT_EQ(sidebar::folderIconCacheKey(facts, FolderIconType::Light), "1_3_1_0");
    facts.editMode = EditMode::SingleItem;
    facts.isAdvanced = true;
    facts.isDisconnected = true;
    EXPECT_EQ(sidebar::folderIconCacheKey(facts, FolderIconType::Dark), "2_3_4_1");
    facts.colorIndex = 8;   // beyond the palette
    EXPECT_EQ(sidebar::folderIconCacheString(facts), "-1_4_1");
    facts.colorIndex = 0;
    facts.monoColors = true;
    EXPECT_EQ(sidebar::folderIconCacheString(facts), "-1_4_1");
    EXPECT_EQ(sidebar::folderIconCacheKey(facts, FolderIconType::MonoAlert), "monoAlert");
    facts.isAdvanced = false;
    facts.editMode = EditMode::Folder;
    EXPECT_EQ(sidebar::folderShapeMode(facts), 1);
}

TEST(FolderIcons, ShapesShowTheModeAndTheImportedPart) {
    const QColor red(200, 0, 0);
    const auto image = [&](EditMode editMode, bool advanced, double scale = 1.0) {
        FolderIconFacts facts;
        facts.editMode = editMode;
        facts.isAdvanced = advanced;
        return sidebar::folderIconImage(facts, red, Qt::black, scale, FolderIconType::Light, false);
    };
    // Points of the drawing (origin bottom left) as pixels of the image (origin top left).
    const auto alphaAt = [](const QImage& img, int x, int y) { return qAlpha(img.pixel(x, 14 - y)); };
    const QImage whole = image(EditMode::Folder, false);
    EXPECT_EQ(whole.size(), QSize(30, 15));
    EXPECT_GT(alphaAt(whole, 2, 7), 200);   // the bar through a folder shifted as a whole
    EXPECT_GT(alphaAt(whole, 22, 7), 200);
    EXPECT_EQ(alphaAt(image(EditMode::SingleItem, false), 2, 7), 0);   // media one by one: no bars
    const QImage chosen = image(EditMode::Folder, true);
    EXPECT_GT(alphaAt(chosen, 2, 7), 200);   // the left bar stays
    EXPECT_GT(alphaAt(chosen, 21, 7), 200);   // the right one is dotted
    EXPECT_EQ(alphaAt(chosen, 22, 7), 0);
    EXPECT_EQ(qRed(chosen.pixel(19, 14 - 3)), 0);   // dots in the dot colour
    EXPECT_EQ(image(EditMode::SingleItem, false, 2.0).size(), QSize(60, 30));

    FolderIconFacts gone;
    gone.isDisconnected = true;
    const QImage alert = sidebar::folderIconImage(gone, red, Qt::black, 1.0, FolderIconType::MonoAlert, false);
    const QRgb centre = alert.pixel(10, 12);   // inside the triangle, beside the mark
    EXPECT_GT(qAlpha(centre), 200);
    EXPECT_GT(qRed(centre), qBlue(centre));   // orange

    const QIcon icon =
        sidebar::folderIcon(FolderIconFacts{}, red, Qt::black, {1.0, 2.0, 2.0}, FolderIconType::Light, false);
    EXPECT_EQ(icon.availableSizes().size(), 2);
}
