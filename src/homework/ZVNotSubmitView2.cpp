/*
 * Shows a fixed bar with a bold title, a names label of up to two lines and a rounded reminder
 * button. layoutSubviews places the three parts from the view's width alone. The names label
 * starts with sample text, and nothing in this file changes it.
 */
#include "ZVNotSubmitView2.h"

#include "Button.h"
#include "Color.h"
#include "Font.h"
#include "Label.h"
#include "ZVCommonFunctions.h"

ZVNotSubmitView2::ZVNotSubmitView2(const ui::Rect& frame, QWidget* parent) : ui::View(frame, parent)
{
    setBackgroundColor(ZVColorFromHexString(QStringLiteral("#fff7f2")));
    m_titleLabel = new ui::Label();
    m_titleLabel->setFont(ui::Font::boldSystemFont(14));
    m_titleLabel->setTextColor(ZVColorFromHexString(QStringLiteral("#ff6b3d")));
    m_titleLabel->setText(QStringLiteral("未交作业"));
    addSubview(m_titleLabel);

    m_namesLabel = new ui::Label();
    m_namesLabel->setFont(ui::Font::systemFont(13));
    m_namesLabel->setTextColor(ZVColorFromHexString(QStringLiteral("#666666")));
    // Two lines at 13 points fit in the 36-high frame that layoutSubviews gives the label.
    m_namesLabel->setNumberOfLines(2);
    m_namesLabel->setText(QStringLiteral("张小明、李小红、王小刚等15人未交作业"));
    addSubview(m_namesLabel);

    m_remindButton = new ui::Button(ui::Button::Type::Custom);
    m_remindButton->setTitle(QStringLiteral("提醒"));
    m_remindButton->titleLabel()->setFont(ui::Font::systemFont(13));
    m_remindButton->setTitleColor(ui::colors::white());
    m_remindButton->setBackgroundColor(ZVColorFromHexString(QStringLiteral("#ff8a4c")));
    m_remindButton->setCornerRadius(4);
    addSubview(m_remindButton);
}

void ZVNotSubmitView2::layoutSubviews()
{
    const double w = bounds().width();
    m_titleLabel->setFrame({20, 10, 100, 20});
    // The names stop 110 short of the right edge, which keeps them clear of the button that starts
    // 75 from it.
    m_namesLabel->setFrame({20, 34, std::max(0.0, w - 110), 36});
    m_remindButton->setFrame({w - 75, 25, 55, 28});
}
