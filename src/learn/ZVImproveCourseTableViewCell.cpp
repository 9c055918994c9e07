/*
 * Builds and fills a lesson card row. The constructor creates the white card with its labels,
 * badge and button, then awakeFromNib rounds the card and wires the badge tap and the button to
 * tell, which passes 0 or 1 to the delegate. setLessonInfo writes the texts and hides the badge
 * for a zero score. layoutSubviews then places the tip label by that hidden state, so a layout
 * must follow each fill.
 */
#include "ZVImproveCourseTableViewCell.h"

#include "Button.h"
#include "Color.h"
#include "Font.h"
#include "GestureRecognizer.h"
#include "ImageView.h"
#include "Label.h"
#include "ZVCommonFunctions.h"
#include "ZVCommonMethod.h"
#include "ZVCommonVariable.h"
#include "ZVWorkFormat.h"

namespace {

// Adds the label to parent before returning it, so callers keep only the pointer.
ui::Label* lessonLabel(ui::View* parent, double size, const char* colour)
{
    auto* label = new ui::Label();
    label->setFont(ui::Font::systemFont(size));
    label->setTextColor(ZVColorFromHexString(QLatin1String(colour)));
    parent->addSubview(label);
    return label;
}

} // namespace

ZVImproveCourseTableViewCell::ZVImproveCourseTableViewCell(const QString& reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, reuseIdentifier)
{
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    setBackgroundColor(ZVColorFromHexString(QStringLiteral("#f6f6f6")));
    contentView()->setBackgroundColor(ZVColorFromHexString(QStringLiteral("#f6f6f6")));
    m_baseView = new ui::View();
    m_baseView->setBackgroundColor(ui::colors::white());
    contentView()->addSubview(m_baseView);
    m_nameLabel = lessonLabel(m_baseView, 13, "#999999");
    m_titleLabel = lessonLabel(m_baseView, 16, "#333333");
    m_iconView = new ui::ImageView();
    m_iconView->setContentMode(ui::ContentMode::ScaleAspectFit);
    m_baseView->addSubview(m_iconView);
    m_highLabel = lessonLabel(m_baseView, 12, "#999999");
    m_highLabel->setText(QStringLiteral("最高战绩"));
    m_tipLabel = lessonLabel(m_baseView, 13, "#fc6c26");
    m_challengeButton = new ui::Button(ui::Button::Type::Custom);
    m_challengeButton->setTitle(QStringLiteral("挑战"));
    m_challengeButton->setTitleColor(ui::colors::white());
    m_challengeButton->setBackgroundColor(ZVColorFromHexString(QStringLiteral("#238727")));
    m_challengeButton->setCornerRadius(4);
    m_baseView->addSubview(m_challengeButton);
    // Called last because it touches the card, badge and button, which must exist by then; it runs
    // once per cell, so the tap and the target are added once.
    awakeFromNib();
}

void ZVImproveCourseTableViewCell::awakeFromNib()
{
    m_baseView->setCornerRadius(8);
    m_baseView->setClipsToBounds(true);
    const auto user = ZVCommonVariable::sharedZVCommonVariable().user();
    // A parent's card still shows the badge, but it takes no taps and has no challenge button; the
    // early return skips wiring both.
    if (user && user->dutyId == u"PARENT") {
        m_challengeButton->setHidden(true);
        m_iconView->setUserInteractionEnabled(false);
        return;
    }
    m_iconView->setUserInteractionEnabled(true);
    m_iconView->addGestureRecognizer(new ui::TapGestureRecognizer([this](ui::GestureRecognizer*) { tell(0); }));
    m_challengeButton->addTarget([this] { tell(1); }, ui::ControlEvent::TouchUpInside, this);
}

void ZVImproveCourseTableViewCell::tell(unsigned click)
{
    // With no delegate set, taps are dropped.
    if (m_delegate)
        m_delegate->coureseCell(this, click);
}

void ZVImproveCourseTableViewCell::setLessonInfo(const std::shared_ptr<ZVImproveLessonInfo>& lessonInfo)
{
    m_lessonInfo = lessonInfo;
    const ZVImproveLessonInfo empty;
    // A null lesson fills the card from a default-made one, so every label is still set.
    const ZVImproveLessonInfo& lesson = lessonInfo ? *lessonInfo : empty;
    const QStringList parts = lesson.lessonName.split(u' ');
    // A name such as "第3课时 分数加法" splits at the space into a number part and "分数加法", and only the
    // latter becomes the title; a name without that leading part is shown whole.
    if (parts.size() >= 2 && parts[0].startsWith(u"第") && parts[0].contains(QStringLiteral("课时")))
        m_titleLabel->setText(parts[1]);
    else
        m_titleLabel->setText(lesson.lessonName);
    // A bare hour such as "3" becomes "第3课时"; one already ending in "课时" is kept as it is.
    m_nameLabel->setText(lesson.lessonClassHour.endsWith(QStringLiteral("课时")) ? lesson.lessonClassHour
                                                                                : QStringLiteral("第%1课时").arg(lesson.lessonClassHour));
    const qint64 k = ZVWorkFormat::integerValue(lesson.score);
    m_iconView->setHidden(k == 0);
    m_highLabel->setHidden(k == 0);
    // A zero score hides the badge but still asks for tier 4's image; any other score k asks for
    // tier k.
    const QString badge = ZVCommonMethod::chagllengeImageNameWithIndex(k == 0 ? 4 : int(k));
    m_iconView->setImage(badge.isEmpty() ? ui::Image() : ui::Image::named(badge));
    m_tipLabel->setText(lesson.scoreDesc);
    setNeedsLayout();
}

void ZVImproveCourseTableViewCell::layoutSubviews()
{
    ui::TableViewCell::layoutSubviews();
    const double W = contentView()->width();
    const double H = contentView()->height();
    m_baseView->setFrame(ui::Rect(10, 8, W - 20, H - 8));
    const double inner = m_baseView->width();
    m_nameLabel->setFrame(ui::Rect(15, 10, 120, 18));
    m_titleLabel->setFrame(ui::Rect(15, 32, inner - 110, 24));
    m_challengeButton->setFrame(ui::Rect(inner - 85, 20, 70, 30));
    m_iconView->setFrame(ui::Rect(15, 66, 50, 47));
    m_highLabel->setFrame(ui::Rect(72, 70, 80, 18));
    const bool scored = !m_iconView->isHidden();
    // A scored card puts the tip under "最高战绩". Otherwise the tip sits on the top row from x 150
    // and ends 95 short of the card's right edge, clear of the button that starts 85 short: on a
    // 355-wide card the tip spans 150–260 and the button 270–340.
    m_tipLabel->setFrame(scored ? ui::Rect(72, 92, inner - 87, 18) : ui::Rect(150, 10, inner - 245, 18));
}
