/*
 * Creates a cell's four subviews once, at fixed positions scaled to the screen width.
 * setLessonInfo then rewrites their text from a lesson-work record each time the cell is reused.
 */
#include "ZVImproveScoreTableViewCell.h"

#include "Font.h"
#include "ImageView.h"
#include "Label.h"
#include "Screen.h"
#include "ZVCommonFunctions.h"

ZVImproveScoreTableViewCell::ZVImproveScoreTableViewCell(ui::TableViewCellStyle style, const QString& reuseIdentifier)
    : ui::TableViewCell(style, reuseIdentifier)
{
    // On a 375-point screen the title spans x 30 to the right edge, and the percent label (x 245,
    // width 110) ends 20 points from the right.
    const double W = ui::Screen::mainScreen().size().width;
    m_titleLabel = new ui::Label(ui::Rect(30, 15, W - 30, 25));
    m_titleLabel->setTextColor(ZVColorFromHexString(QStringLiteral("#333333")));
    // The small icon sits at y 43.5, just left of the period label at x 46 on the same line.
    m_photoView = new ui::ImageView(ui::Rect(30, 15 + 28.5, 10, 13));
    m_photoView->setImageNamed(QStringLiteral("cloudLearn_class_hour"));
    m_periodLabel = new ui::Label(ui::Rect(46, 40, 120, 20));
    m_periodLabel->setFont(ui::Font::systemFont(12));
    m_periodLabel->setTextColor(ZVColorFromHexString(QStringLiteral("#999999")));
    m_percentLabel = new ui::Label(ui::Rect(W - 130, 40, 110, 20));
    m_percentLabel->setFont(ui::Font::systemFont(12));
    m_percentLabel->setTextColor(ZVColorFromHexString(QStringLiteral("#333333")));
    m_percentLabel->setTextAlignment(ui::TextAlignment::Right);
    contentView()->addSubview(m_titleLabel);
    contentView()->addSubview(m_photoView);
    contentView()->addSubview(m_periodLabel);
    contentView()->addSubview(m_percentLabel);
}

void ZVImproveScoreTableViewCell::setLessonInfo(const std::shared_ptr<ZVLessonWorkInfo>& lessonInfo)
{
    m_lessonInfo = lessonInfo;
    const ZVLessonWorkInfo empty;
    // A null record falls back to a default one, so a reused cell still gets all three texts
    // rewritten instead of keeping the previous course's.
    const ZVLessonWorkInfo& course = lessonInfo ? *lessonInfo : empty;
    // Subject "数学", grade "七年级" and semester "上" give "数学｜七年级上".
    m_titleLabel->setText(QStringLiteral("%1｜%2%3").arg(course.subjectName, course.gradeName, course.semesterDesc));
    m_periodLabel->setText(QStringLiteral("共%1课时").arg(course.workAmount));
    // The trailing "%" is not followed by a digit, so arg leaves it as is: percent 40 shows
    // "已完成40%".
    m_percentLabel->setText(QStringLiteral("已完成%1%").arg(course.percent));
}
