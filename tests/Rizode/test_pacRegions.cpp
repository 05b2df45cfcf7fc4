// Point-and-click regions read from answer texts and the hit test of a click.
#include "Rizode/PacRegions.h"
#include "common/modRTF.h"
#include "platform/rtf/RichTextModel.h"
#include "tests/support/ErrorNumber.h"

#include <gtest/gtest.h>

namespace {

using rizode::PacRegions;
using vts::test::errorNumber;

const QString kRect = QStringLiteral("R1500,600,3000,600,3000,1800,1500,1800,");   // pixels 100,40 - 200,120
const QString kSmall = QStringLiteral("R15,15,30,15,30,30,15,30,");                 // pixel 1,1 only
const QString kCircle = QStringLiteral("C0,0,300,0,300,300,0,300,");                // pixels 0,0 - 20,20

TEST(PacRegions, ClicksAtFifteenTwipsPerPixel)
{
    rtf::RichTextModel box;
    PacRegions regions(15, 15);
    regions.build({kRect, kSmall, kCircle}, 3, box);
    const struct {
        const char* click;
        int area;
    } cases[] = {
        {"1500,600", 1},   // top left corner lies inside
        {"2992,1799", 1},  // 199.47 rounds to column 199; 119.93 truncates to row 119
        {"2993,1000", 0},  // 199.53 rounds to column 200, the right edge, outside
        {"2000,1800", 0},  // row 120, the bottom edge, outside
        {"1492,1000", 0},  // column 99
        {"1493,1000", 1},  // column 100
        {"2000,599", 0},   // row 39
        {"22,29", 1},      // column 1 (1.47 rounded), row 1 (1.93 truncated)
        {"23,29", 0},      // column 2: outside the small one and outside the circle
        {"150,150", 1},    // the circle's centre
        {"0,0", 0},        // the circle's bounding corner is outside the ellipse
        {"4000,4000", 0},
        {"", 0},           // no click
    };
    for (const auto& c : cases)
        EXPECT_EQ(regions.pacArea(QString::fromUtf8(c.click)), c.area) << c.click;
    // Only the small region counts for a test of the first two.
    EXPECT_TRUE(regions.inside(2, 22, 29));
    EXPECT_FALSE(regions.inside(2, 23, 29));
    EXPECT_FALSE(regions.inside(0, 1500, 600));
}

TEST(PacRegions, OtherScalesAndRichText)
{
    rtf::RichTextModel box;
    PacRegions regions(12, 20);
    regions.build({modRTF::TextToRTF(kRect, 10)}, 1, box);
    EXPECT_EQ(regions.region(1).left, 125);
    EXPECT_EQ(regions.region(1).top, 30);
    EXPECT_EQ(regions.region(1).right, 250);
    EXPECT_EQ(regions.region(1).bottom, 90);
    EXPECT_EQ(regions.pacArea(QStringLiteral("1500,600")), 1);
    EXPECT_EQ(regions.pacArea(QStringLiteral("1500,1800")), 0);
}

TEST(PacRegions, AnUnknownLetterHitsNothingAndReplacesTheSlot)
{
    rtf::RichTextModel box;
    PacRegions regions(15, 15);
    regions.build({kRect}, 1, box);
    EXPECT_EQ(regions.pacArea(QStringLiteral("2000,1000")), 1);
    regions.build({QStringLiteral("X1500,600,3000,600,3000,1800,1500,1800,")}, 1, box);
    EXPECT_EQ(regions.pacArea(QStringLiteral("2000,1000")), 0);
    regions.build({QString()}, 1, box);
    EXPECT_EQ(regions.pacArea(QStringLiteral("2000,1000")), 0);
}

TEST(PacRegions, OverlappingRegionsCountOnce)
{
    rtf::RichTextModel box;
    PacRegions regions(15, 15);
    regions.build({kRect, kRect}, 2, box);
    EXPECT_EQ(regions.pacArea(QStringLiteral("2000,1000")), 1);
}

TEST(PacRegions, BrokenRegionTextsRaise)
{
    rtf::RichTextModel box;
    PacRegions regions(15, 15);
    const struct {
        const char* text;
        int error;
    } cases[] = {
        {"R1500,600", 5},                                  // a coordinate without its comma
        {"R1500,600,3000,600,", 5},                        // fewer than three corners
        {"R1500,600,abc,600,3000,1800,1500,1800,", 13},
        {"R1,1,2,2,3,3,4,4,5,5,6,6,7,7,8,8,9,9,10,10,11,11,", 9},   // more than ten corners
    };
    for (const auto& c : cases)
        EXPECT_EQ(errorNumber([&] { regions.build({QString::fromUtf8(c.text)}, 1, box); }), c.error) << c.text;
    EXPECT_EQ(errorNumber([&] { (void)regions.pacArea(QStringLiteral("12")); }), 13);
}

} // namespace
