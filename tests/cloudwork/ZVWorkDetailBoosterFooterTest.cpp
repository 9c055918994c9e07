// The hand-in footer of a score booster: above the green hand-in button, a picture of the
// challenge that comes before the hand-in, drawn at its own size, which nobody takes for a
// second button.
#include "Button.h"
#include "ImageView.h"
#include "NavigationController.h"
#include "ScreenHarness.h"
#include "TableView.h"
#include "TestSupport.h"
#include "ZVCloudWorkScreens.h"
#include "ZVNavigationController.h"
#include "WorkDetailTest.h"
#include "ZVWorkDetailViewController.h"

#include <QJsonArray>
#include <QPixmap>
#include <gtest/gtest.h>

namespace ZVWorkDetailBoosterFooterTest {

const QString kDetail = QStringLiteral("cloudWork/GetCloudWorkDetail");

// The share of the image's pixels near that colour.
double shareOfColour(const QImage& image, QColor colour)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (std::abs(c.red() - colour.red()) < 8 && std::abs(c.green() - colour.green()) < 8 && std::abs(c.blue() - colour.blue()) < 8)
                ++n;
        }
    return image.isNull() ? 0.0 : double(n) / (image.width() * image.height());
}

class BoosterFooter : public WorkDetailTest {};

TEST_F(BoosterFooter, ThePictureAboveTheHandInButtonShowsTheChallengeNotAButton)
{
    const QJsonObject pub{{"userId", "10001"}, {"userName", "王老师"}, {"context", "提分练习"}, {"finishStatus", "0"},
                          {"isExpire", "1"},   {"taskType", "2"},     {"workType", "2"},     {"workId", "w1"},
                          {"requireCommitType", "0"}, {"unitId", "703"}, {"bankId", "6601"}, {"workItemNum", "5"},
                          {"workItems", QJsonArray{QJsonObject{{"content", "第一题"}}}}};
    server().queueAnswer(kDetail, QJsonObject{{"state", "1"}, {"pubInfo", pub}, {"finishInfo", QJsonObject{}}});
    ASSERT_NO_FATAL_FAILURE(openDetail(QStringLiteral("student"), QStringLiteral("w1"), QStringLiteral("2")));

    ui::View* footer = vc->mainTableView()->tableFooterView();
    ASSERT_NE(footer, nullptr);
    ui::ImageView* picture = nullptr;
    for (ui::View* v : footer->subviews())
        if (auto* image = qobject_cast<ui::ImageView*>(v))
            picture = image;
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->frame(), ui::Rect((375 - 290) / 2.0, 56, 290, 104));
    ASSERT_NE(vc->commitButton(), nullptr);
    EXPECT_EQ(vc->commitButton()->frame(), ui::Rect((375 - 290) / 2.0, 160, 290, 40));

    // Drawn at its own size in its place, no picture stretched or shrunk into it.
    EXPECT_EQ(picture->image().size(), picture->frame().size);
    EXPECT_FALSE(picture->isUserInteractionEnabled());

    // A picture, not a block of a button's colour like the one below it.
    const QImage drawn = picture->grab().toImage();
    ASSERT_FALSE(drawn.isNull());
    EXPECT_LT(shareOfColour(drawn, QColor(0xfc, 0x6c, 0x26)), 0.1) << "an orange block";
    EXPECT_LT(shareOfColour(drawn, QColor(0x23, 0x87, 0x27)), 0.1) << "a green block";
    h->screenshot(QStringLiteral("cloudwork_detail_booster_footer"));
}

} // namespace ZVWorkDetailBoosterFooterTest
