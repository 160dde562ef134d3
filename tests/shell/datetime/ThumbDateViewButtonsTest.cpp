#include "shell/datetime/ThumbDateViewButtons.h"
#include "shell/datetime/ThumbDateViewKeys.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Pixels drawn in the accent colour (opaque, the colour within rounding).
int accentPixels(const QImage& image, const QColor& accent) {
    int count = 0;
    const QImage plain = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < plain.height(); ++y) {
        for (int x = 0; x < plain.width(); ++x) {
            const QColor c = plain.pixelColor(x, y);
            if (c.alpha() > 240 && std::abs(c.red() - accent.red()) < 8 && std::abs(c.green() - accent.green()) < 8 &&
                std::abs(c.blue() - accent.blue()) < 8) {
                ++count;
            }
        }
    }
    return count;
}

}   // namespace

// OK images are tinted in both states, Cancel only when pressed; the sizes follow the backing scale; an unknown type
// gives an empty image of the right size.
TEST(ThumbDateViewButtons, TintAndSizes) {
    using tdvbuttons::Kind;
    const QColor accent(0, 122, 255);
    struct Case {
        std::string name;
        Kind kind;
        int type;
        double scale;
        int pixels;   // the side in pixels
        bool tinted;
    };
    const Case cases[] = {
        {"OkNormal", Kind::Ok, 1, 2.0, 48, true},
        {"OkPressed", Kind::Ok, 2, 1.0, 24, true},
        {"CancelNormal", Kind::Cancel, 1, 2.0, 32, false},
        {"CancelPressed", Kind::Cancel, 2, 2.0, 32, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const int mode : {1, 2}) {
            const QImage image = tdvbuttons::buttonImage(c.kind, c.type, mode, accent, c.scale);
            EXPECT_EQ(image.width(), c.pixels);
            EXPECT_EQ(image.height(), c.pixels);
            EXPECT_DOUBLE_EQ(image.devicePixelRatio(), c.scale);
            EXPECT_EQ(accentPixels(image, accent) > 0, c.tinted) << "mode " << mode;
        }
    }
    // The dark and light faces of the plain Cancel image differ.
    EXPECT_NE(tdvbuttons::buttonImage(Kind::Cancel, 1, 1, accent, 1.0),
              tdvbuttons::buttonImage(Kind::Cancel, 1, 2, accent, 1.0));
    const QImage none = tdvbuttons::buttonImage(Kind::Ok, 3, 1, accent, 2.0);
    EXPECT_EQ(none.size(), QSize(48, 48));
    EXPECT_EQ(accentPixels(none, accent), 0);
}

// With full keyboard access Tab and Right go view, picker, OK, Cancel, view; Back-Tab and Left the other way; a focus
// outside the cycle goes to the view. Without it the focus toggles between view and picker, and Space clicks nothing.
TEST(ThumbDateViewKeys, FocusCycleAndSpace) {
    using tdvkeys::Focus;
    const Focus cycle[] = {Focus::View, Focus::Picker, Focus::Ok, Focus::Cancel};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(tdvkeys::nextFocus(cycle[i], true, true), cycle[(i + 1) % 4]);
        EXPECT_EQ(tdvkeys::nextFocus(cycle[i], false, true), cycle[(i + 3) % 4]);
    }
    EXPECT_EQ(tdvkeys::nextFocus(Focus::Other, true, true), Focus::View);
    EXPECT_EQ(tdvkeys::nextFocus(Focus::View, false, false), Focus::Picker);
    EXPECT_EQ(tdvkeys::nextFocus(Focus::Picker, true, false), Focus::View);
    EXPECT_EQ(tdvkeys::nextFocus(Focus::Ok, true, false), Focus::View);
    EXPECT_TRUE(tdvkeys::spaceClicks(Focus::Ok, true, false));
    EXPECT_TRUE(tdvkeys::spaceClicks(Focus::Cancel, true, false));
    EXPECT_FALSE(tdvkeys::spaceClicks(Focus::Ok, false, false));
    EXPECT_FALSE(tdvkeys::spaceClicks(Focus::Ok, true, true));
    EXPECT_FALSE(tdvkeys::spaceClicks(Focus::Picker, true, false));
}
