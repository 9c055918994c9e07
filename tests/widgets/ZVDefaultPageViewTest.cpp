// The empty page each list lays over its empty table.
#include "Image.h"
#include "ImageView.h"
#include "Label.h"
#include "WidgetScreen.h"
#include "ZVCommonFunctions.h"
#include "ZVDefaultPageView.h"

using namespace ui;

namespace {

class ZVDefaultPageViewTest : public zvtest::WidgetScreen {
protected:
    // Each page is 320 by 200 at y 64 and is settled before it is returned, so every check starts
    // from a page that has been laid out.
    ZVDefaultPageView* addPage()
    {
        auto* page = new ZVDefaultPageView(Rect{0, 64, 320, 200});
        screenView()->addSubview(page);
        h.settle();
        return page;
    }
};

// One row of the table below: a page type and the image name and title text that type must show.
struct Kind {
    unsigned type;
    const char* image;
    const char* title;
};

TEST_F(ZVDefaultPageViewTest, EveryKindShowsItsPictureAndTitle)
{
    // Type 14 is missing from this table because it has a darker title and a detail line, which
    // are checked in their own test.
    const Kind kinds[] = {
        {1, "zarvo_notication_default_gray", "暂无通知"},
        {2, "zarvo_user_left_gray", "很抱歉，您无孩子在校"},
        {3, "zarvo_class_dy_gray", "暂无云教学内容"},
        {4, "zarvo_work_not_gray", "暂无进行中的作业"},
        {5, "zarvo_work_not_gray", "您还没有布置过预习作业"},
        {6, "zarvo_work_not_gray", "您还没有布置过课后作业"},
        {7, "zarvo_work_not_gray", "没有符合条件的作业"},
        {8, "zarvo_work_not_gray", "近期没有作业"},
        {9, "zarvo_work_not_gray", "还没有预习题目"},
        {10, "zarvo_work_not_gray", "暂无作业"},
        {11, "zarvo_user_left_gray", "没有同学交作业"},
        {12, "zarvo_class_dy_gray", "您的孩子还没有完成作业"},
        {13, "zarvo_user_left_gray", "此项作业已过期"},
        {15, "zarvo_class_dy_gray", "暂无挑战纪录"},
        {16, "zarvo_class_dy_gray", "暂无课堂动态"},
        {17, "zarvo_class_dy_gray", "没有符合条件的内容"},
    };
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.type);
        // Every kind gets a fresh page, which is removed at the end of the loop, so nothing from
        // one kind is left over for the next.
        ZVDefaultPageView* page = addPage();
        page->setPageType(k.type);
        h.settle();
        EXPECT_EQ(page->imageView()->image().name(), QString::fromUtf8(k.image));
        // The image name must also exist as a named image, so a misspelt name fails even when the
        // name matches the table.
        EXPECT_TRUE(Image::hasNamed(QString::fromUtf8(k.image)));
        EXPECT_TRUE(h.hasText(QString::fromUtf8(k.title)));
        // Every kind in the table uses the light #bfbfbf title and leaves the detail line empty.
        EXPECT_EQ(page->titleLabel()->textColor(), ZVColorFromHexString(QStringLiteral("#bfbfbf")));
        EXPECT_EQ(page->detailLabel()->text(), QString());
        page->removeFromSuperview();
    }
}

TEST_F(ZVDefaultPageViewTest, PictureAndLinesSitCentredNearTheTop)
{
    ZVDefaultPageView* page = addPage();
    page->setPageType(8);
    h.settle();
    // The 60-wide image is centred on the 320-wide page: (320 − 60) / 2 = 130, and it sits 20 from
    // the top. The title starts 7 below the image (80 + 7 = 87) and the detail 7 below the title
    // (107 + 7 = 114); both span the full width.
    EXPECT_EQ(page->imageView()->frame(), Rect(130, 20, 60, 60));
    EXPECT_EQ(page->titleLabel()->frame(), Rect(0, 87, 320, 20));
    EXPECT_EQ(page->detailLabel()->frame(), Rect(0, 114, 320, 20));
    EXPECT_EQ(page->titleLabel()->textAlignment(), TextAlignment::Center);
    // Alpha 0 means the page's own background draws nothing.
    EXPECT_EQ(page->backgroundColor().alpha(), 0);
    h.screenshot(QStringLiteral("widgets_default_page_8"));
}

TEST_F(ZVDefaultPageViewTest, ReminderKindHasADarkerTitleAndADetailLineThatStay)
{
    ZVDefaultPageView* page = addPage();
    page->setPageType(14);
    h.settle();
    EXPECT_EQ(page->imageView()->image().name(), QStringLiteral("zarvo_class_dy_gray"));
    EXPECT_TRUE(h.hasText(QStringLiteral("暂时还没有学生交作业")));
    EXPECT_TRUE(h.hasText(QStringLiteral("您可以发送一个交作业的提醒，让他们别太贪玩啦")));
    EXPECT_EQ(page->titleLabel()->textColor(), ZVColorFromHexString(QStringLiteral("#999999")));
    h.screenshot(QStringLiteral("widgets_default_page_14"));

    // After switching from 14 to 4, the title is 4's, but the darker colour and the reminder
    // detail stay as type 14 left them.
    page->setPageType(4);
    h.settle();
    EXPECT_TRUE(h.hasText(QStringLiteral("暂无进行中的作业")));
    EXPECT_EQ(page->titleLabel()->textColor(), ZVColorFromHexString(QStringLiteral("#999999")));
    EXPECT_TRUE(h.hasText(QStringLiteral("您可以发送一个交作业的提醒，让他们别太贪玩啦")));
}

TEST_F(ZVDefaultPageViewTest, KindZeroAndUnknownKindsAreBlankButTakeACallersText)
{
    for (unsigned type : {0u, 18u, 100u}) {
        SCOPED_TRACE(type);
        ZVDefaultPageView* page = addPage();
        // Setting type 3 first shows that the blank type clears an earlier picture and title,
        // rather than only starting out empty.
        page->setPageType(3);
        page->setPageType(type);
        h.settle();
        EXPECT_TRUE(page->imageView()->image().isNull());
        EXPECT_EQ(page->titleLabel()->text(), QString());
        page->removeFromSuperview();
    }
    ZVDefaultPageView* page = addPage();
    page->setPageType(0);
    // On a blank page a caller can still put its own text in the title label.
    page->titleLabel()->setText(QStringLiteral("暂无资源"));
    h.settle();
    EXPECT_TRUE(h.hasText(QStringLiteral("暂无资源")));
    h.screenshot(QStringLiteral("widgets_default_page_0_with_text"));
}

} // namespace
