/*
 * Builds every part of the class header once, in the constructor, placing each part from the
 * frame's width and height. The parts are then given to the owner through getters, and the owner
 * fills them.
 */
#include "ZVEliteClassInfoView.h"

#include "Button.h"
#include "Color.h"
#include "Font.h"
#include "Image.h"
#include "ImageView.h"
#include "Label.h"

namespace {

ui::Label* eliteInfoLine(const ui::Rect& frame, const QString& text)
{
    auto* label = new ui::Label(frame);
    label->setTextColor(ui::colors::white());
    label->setFont(ui::Font::systemFont(15));
    label->setText(text);
    return label;
}

} // namespace

ZVEliteClassInfoView::ZVEliteClassInfoView(const ui::Rect& frame, QWidget* parent) : ui::View(frame, parent)
{
    const double W = frame.width();
    // The badge row starts 78 points above the bottom edge, so the 60-point badge leaves 18 points
    // below it. For example, a 200-high frame puts the row at y 122.
    const double badgeY = frame.height() - 78;
    m_photoView = new ui::ImageView(ui::Rect(15, badgeY, 60, 60));
    m_photoView->setImage(ui::Image::named(QStringLiteral("zarvo_school_insignia_default")));
    addSubview(m_photoView);

    m_topLabel = eliteInfoLine(ui::Rect(90, badgeY, W - 60, 30), QStringLiteral("班主任："));
    addSubview(m_topLabel);
    m_bottomLabel = eliteInfoLine(ui::Rect(90, badgeY + 30, W - 60, 30), QStringLiteral("所属学校："));
    addSubview(m_bottomLabel);

    // The grade badge is created hidden at x 0 and stays hidden until the owner shows it.
    m_gradeButton = new ui::Button(ui::Rect(0, badgeY + 7, 50, 16));
    m_gradeButton->setHidden(true);
    m_gradeButton->titleLabel()->setFont(ui::Font::systemFont(12));
    m_gradeButton->setTitleColor(ui::colors::white());
    m_gradeButton->setBackgroundImage(ui::Image::named(QStringLiteral("cloudLearn_school_grade_bg")));
    addSubview(m_gradeButton);
}
