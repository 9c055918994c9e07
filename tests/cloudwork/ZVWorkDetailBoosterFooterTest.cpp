// The hand-in footer of a score booster: its picture keeps its own shape in the place it is
// given, above the green hand-in button.
#include "Button.h"
#include "ImageView.h"
#include "NavigationController.h"
#include "ScreenHarness.h"
#include "TableView.h"
#include "TestSupport.h"
#include "ZVCloudWorkScreens.h"
#include "ZVNavigationController.h"
#include "ZVWorkDetailViewController.h"

#include <QJsonArray>
#include <QPixmap>
#include <gtest/gtest.h>

namespace ZVWorkDetailBoosterFooterTest {

const QString kDetail = QStringLiteral("cloudWork/GetCloudWorkDetail");

// The rectangle of the pixels of that colour in the image, in the image's pixels.
QRect areaOfColour(const QImage& image, QColor colour)
{
    QRect area;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (std::abs(c.red() - colour.red()) < 8 && std::abs(c.green() - colour.green()) < 8 && std::abs(c.blue() - colour.blue()) < 8)
                area |= QRect(x, y, 1, 1);
        }
    return area;
}

class BoosterFooter : public zvtest::ServerTest {
protected:
    void SetUp() override
    {
        zvtest::ServerTest::SetUp();
        registerCloudWorkScreens();
    }
};

TEST_F(BoosterFooter, ThePictureAboveTheHandInButtonKeepsItsShape)
{
    const QJsonObject pub{{"userId", "10001"}, {"userName", "王老师"}, {"context", "提分练习"}, {"finishStatus", "0"},
                          {"isExpire", "1"},   {"taskType", "2"},     {"workType", "2"},     {"workId", "w1"},
                          {"requireCommitType", "0"}, {"unitId", "703"}, {"bankId", "6601"}, {"workItemNum", "5"},
                          {"workItems", QJsonArray{QJsonObject{{"content", "第一题"}}}}};
    server().queueAnswer(kDetail, QJsonObject{{"state", "1"}, {"pubInfo", pub}, {"finishInfo", QJsonObject{}}});
    ASSERT_TRUE(signIn(QStringLiteral("student")));
    zvtest::ScreenHarness h(ui::Size{375, 667});
    auto* vc = new ZVWorkDetailViewController();
    vc->setParam({{"workId", "w1"}, {"workType", "2"}, {"pubUserId", "10001"}, {"studentId", "20001"}});
    h.open(new ZVNavigationController(vc));
    ASSERT_TRUE(zvtest::waitUntil([&] { return vc->hasData(); }));
    h.settle();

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

    // The orange of the picture covers a band of its own proportions (300 by 44) across the
    // place, centred in it, not the whole place.
    const QImage drawn = picture->grab().toImage();
    ASSERT_FALSE(drawn.isNull());
    const double scale = drawn.width() / picture->frame().width();
    const QRect orange = areaOfColour(drawn, QColor(0xfc, 0x6c, 0x26));
    ASSERT_FALSE(orange.isEmpty()) << "the picture is drawn";
    EXPECT_NEAR(orange.width() / scale, 290, 2);
    EXPECT_NEAR(orange.height() / scale, 290 * 44 / 300.0, 2);
    EXPECT_NEAR((orange.center().y() + 0.5) / scale, 52, 2);
    h.screenshot(QStringLiteral("cloudwork_detail_booster_footer"));
}

} // namespace ZVWorkDetailBoosterFooterTest
