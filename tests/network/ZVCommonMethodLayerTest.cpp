// The one-call border of the shared helpers, as the screens give it to avatars and boxes.
#include "View.h"
#include "ZVCommonFunctions.h"
#include "ZVCommonMethod.h"

#include <gtest/gtest.h>

TEST(ZVCommonMethodLayer, WidthZeroGivesRoundedClippedCornersWithoutABorder)
{
    ui::View v(ui::Rect{0, 0, 100, 28});
    ZVCommonMethod::addLayer(&v, 0, ZVColorFromHexString(QStringLiteral("#e6e6e6")), 2);
    EXPECT_EQ(v.borderWidth(), 0);
    EXPECT_EQ(v.cornerRadius(), 2);
    EXPECT_EQ(v.borderColor(), QColor(0xE6, 0xE6, 0xE6));
    EXPECT_TRUE(v.clipsToBounds());
    ZVCommonMethod::addLayer(nullptr, 1, QColor(), 4);   // no view, nothing to do
}
