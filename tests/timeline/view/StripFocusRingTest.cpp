#include "timeline/view/StripFocusRing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using strip_focus_ring::Inputs;
using strip_focus_ring::Ring;

namespace {

const QColor kKeyboard = QColor::fromRgbF(0.2, 0.4, 0.8, 0.298039);
const QColor kExternal = QColor::fromRgbF(0.9, 0.3, 0.1, 0.298039);
const QColor kDimmedLight = QColor::fromRgbF(0.0, 0.0, 0.0, 0.25);
const QColor kDimmedDark = QColor::fromRgbF(1.0, 1.0, 1.0, 0.065);
const QColor kTintLight = QColor::fromRgbF(1.0, 1.0, 1.0, 0.1);
const QColor kTintDark = QColor::fromRgbF(0.0, 0.0, 0.0, 0.1);

// A scroll area at (10, 20), 200 x 100: the ring's layer is (9, 18, 202, 104).
struct RingCase {
    const char* name;
    int timelines;
    bool main, external, dimmed, dark, mono;
    double scale;
    bool drawn;
    QRectF outline, inner;
    QColor color, tint;
    double opacity;
};

const std::vector<RingCase> kCases = {
    {"mono colours draw no keyboard ring", 2, true, false, false, false, true, 1.0, false, {}, {}, {}, {}, 1.0},
    {"main of two, full, scale 1", 2, true, false, false, false, false, 1.0, true, QRectF(1, 0, 200, 104),
     QRectF(5, 4, 192, 96), kKeyboard, kTintLight, 1.0},
    {"main of two, dimmed, light", 2, true, false, true, false, false, 1.0, true, QRectF(1, 0, 200, 104),
     QRectF(4, 3, 194, 98), kDimmedLight, kTintLight, 1.0},
    {"second of two, dimmed, dark, scale 2", 2, false, false, true, true, false, 2.0, true, QRectF(1, 2, 200, 99),
     QRectF(4, 5, 194, 93), kDimmedDark, kTintDark, 1.0},
    {"second of two, full, dark, scale 2", 2, false, false, false, true, false, 2.0, true, QRectF(1, 2, 200, 99),
     QRectF(4.5, 5.5, 193, 92), kKeyboard, kTintDark, 1.0},
    {"one timeline, files hovering, mono, dimmed ignored", 1, true, true, true, false, true, 2.0, true,
     QRectF(1, 2, 200, 99), QRectF(4.5, 5.5, 193, 92), kExternal, kTintLight, 0.5},
    {"main of two, files hovering", 2, true, true, false, false, true, 1.0, true, QRectF(1, 0, 200, 104),
     QRectF(5, 4, 192, 96), kExternal, kTintLight, 0.5},
    {"one timeline without files (the view shows no keyboard ring then)", 1, true, false, false, false, false, 1.0,
     true, QRectF(1, 0, 200, 101), QRectF(5, 4, 192, 93), kKeyboard, kTintLight, 1.0},
};

bool sameColor(const QColor& a, const QColor& b) {
    const QColor x = a.toRgb();
    const QColor y = b.toRgb();
    return std::abs(x.redF() - y.redF()) < 1e-3 && std::abs(x.greenF() - y.greenF()) < 1e-3 &&
           std::abs(x.blueF() - y.blueF()) < 1e-3 && std::abs(x.alphaF() - y.alphaF()) < 1e-3;
}

}   // namespace

TEST(StripFocusRing, OutlineInsetAndColoursByCase) {
    for (const RingCase& c : kCases) {
        SCOPED_TRACE(c.name);
        Inputs in;
        in.scrollFrame = QRectF(10, 20, 200, 100);
        in.timelinesCount = c.timelines;
        in.isMainTimeline = c.main;
        in.externalDraggingFeedback = c.external;
        in.dimmed = c.dimmed;
        in.dark = c.dark;
        in.backingScale = c.scale;
        in.monoFolderColors = c.mono;
        in.keyboardColor = kKeyboard;
        in.externalColor = kExternal;
        const Ring r = strip_focus_ring::ring(in);
        ASSERT_EQ(r.drawn, c.drawn);
        if (!c.drawn) {
            EXPECT_TRUE(r.path().isEmpty());
            continue;
        }
        EXPECT_EQ(r.frame, QRectF(9, 18, 202, 104));
        EXPECT_EQ(r.outline, c.outline);
        EXPECT_EQ(r.inner, c.inner);
        EXPECT_DOUBLE_EQ(r.radius, 5.0);
        EXPECT_TRUE(sameColor(r.color, c.color)) << r.color.name(QColor::HexArgb).toStdString();
        EXPECT_TRUE(sameColor(r.tint, c.tint));
        EXPECT_DOUBLE_EQ(r.opacity, c.opacity);
        // The ring is the band between outline and inner rectangle; the corners are rounded off.
        const QPainterPath path = r.path();
        EXPECT_TRUE(path.contains(QPointF(c.outline.center().x(), c.outline.top() + 1.0)));
        EXPECT_FALSE(path.contains(c.outline.center()));
        EXPECT_FALSE(path.contains(c.outline.topLeft() + QPointF(0.3, 0.3)));
    }
}

// Three fills of the ring colour and one of the tint over a clear layer make one pixel of the ring.
TEST(StripFocusRing, FillComposesThreeRingFillsAndTheTint) {
    Ring r;
    r.color = QColor::fromRgbF(0.0, 0.0, 0.0, 0.25);
    r.tint = QColor::fromRgbF(1.0, 1.0, 1.0, 0.1);
    const double ringAlpha = 1.0 - std::pow(0.75, 3.0);   // 0.578125
    const double alpha = 0.1 + ringAlpha * 0.9;
    const double white = 0.1 / alpha;   // only the tint brings light
    EXPECT_TRUE(sameColor(r.fill(), QColor::fromRgbF(white, white, white, alpha)))
        << r.fill().name(QColor::HexArgb).toStdString();
}
