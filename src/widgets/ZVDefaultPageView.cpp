/*
 * Turns a page kind into a picture and a title through a fixed table, and stacks picture, title
 * and detail line centred down the view. Only the reminder kind writes the detail line and gives
 * the title its own colour.
 */
#include "ZVDefaultPageView.h"

#include "Color.h"
#include "Font.h"
#include "Image.h"
#include "ImageView.h"
#include "Label.h"
#include "ZVCommonFunctions.h"

namespace {
// One table entry: an image name and the title text, as UTF-8.
struct PageKind {
    const char* image;
    const char* title;
};

// Indexed by kind − 1.
const PageKind kKinds[] = {
    {"zarvo_notication_default_gray", "暂无通知"},
    {"zarvo_user_left_gray", "很抱歉，您无孩子在校"},
    {"zarvo_class_dy_gray", "暂无云教学内容"},
    {"zarvo_work_not_gray", "暂无进行中的作业"},
    {"zarvo_work_not_gray", "您还没有布置过预习作业"},
    {"zarvo_work_not_gray", "您还没有布置过课后作业"},
    {"zarvo_work_not_gray", "没有符合条件的作业"},
    {"zarvo_work_not_gray", "近期没有作业"},
    {"zarvo_work_not_gray", "还没有预习题目"},
    {"zarvo_work_not_gray", "暂无作业"},
    {"zarvo_user_left_gray", "没有同学交作业"},
    {"zarvo_class_dy_gray", "您的孩子还没有完成作业"},
    {"zarvo_user_left_gray", "此项作业已过期"},
    {"zarvo_class_dy_gray", "暂时还没有学生交作业"},
    {"zarvo_class_dy_gray", "暂无挑战纪录"},
    {"zarvo_class_dy_gray", "暂无课堂动态"},
    {"zarvo_class_dy_gray", "没有符合条件的内容"},
};
constexpr unsigned kKindCount = sizeof(kKinds) / sizeof(kKinds[0]);
// The 14th entry, "暂时还没有学生交作业", the only one with a second line inviting a reminder.
constexpr unsigned kReminderKind = 14;
} // namespace

ZVDefaultPageView::ZVDefaultPageView(const ui::Rect& frame, QWidget* parent) : ui::View(frame, parent)
{
    // The page paints nothing behind its picture and text.
    setBackgroundColor(ui::colors::clear());

    m_imageView = new ui::ImageView();
    addSubview(m_imageView);

    m_titleLabel = new ui::Label();
    m_titleLabel->setFont(ui::Font::systemFont(15));
    m_titleLabel->setTextColor(ZVColorFromHexString(QStringLiteral("#bfbfbf")));
    m_titleLabel->setTextAlignment(ui::TextAlignment::Center);
    addSubview(m_titleLabel);

    m_detailLabel = new ui::Label();
    m_detailLabel->setFont(ui::Font::systemFont(14));
    m_detailLabel->setTextColor(ZVColorFromHexString(QStringLiteral("#bfbfbf")));
    m_detailLabel->setTextAlignment(ui::TextAlignment::Center);
    addSubview(m_detailLabel);
}

void ZVDefaultPageView::layoutSubviews()
{
    const double w = bounds().width();
    // For a width of 320: picture at x 130, y 20; title at y 87; detail line at y 114, both the
    // full width.
    m_imageView->setFrame({(w - 60) / 2, 20, 60, 60});
    m_titleLabel->setFrame({0, m_imageView->frame().maxY() + 7, w, 20});
    m_detailLabel->setFrame({0, m_titleLabel->frame().maxY() + 7, w, 20});
}

void ZVDefaultPageView::setPageType(unsigned pageType)
{
    m_pageType = pageType;
    // pageType is unsigned, so 0 is the only kind below the range; checking it first keeps
    // pageType − 1 from wrapping.
    if (pageType < 1 || pageType > kKindCount) {
        m_imageView->setImage(ui::Image());
        m_titleLabel->setText(QString());
        return;
    }
    // Kinds start at 1, the table at 0.
    const PageKind& kind = kKinds[pageType - 1];
    m_imageView->setImage(ui::Image::named(QString::fromUtf8(kind.image)));
    m_titleLabel->setText(QString::fromUtf8(kind.title));
    if (pageType == kReminderKind) {
        m_titleLabel->setTextColor(ZVColorFromHexString(QStringLiteral("#999999")));
        m_detailLabel->setText(QStringLiteral("您可以发送一个交作业的提醒，让他们别太贪玩啦"));
    }
}
