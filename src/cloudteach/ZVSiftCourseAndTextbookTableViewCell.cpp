/*
 * Builds one row of the subject-and-textbook list: the subject label, the textbook label, three
 * outlined buttons that turn solid when selected, and a bottom rule. The list screen fills the
 * labels and wires the buttons. layoutSubviews places everything at fixed offsets from the content
 * view's size and finds the rule again through its tag.
 */
#include "ZVSiftCourseAndTextbookTableViewCell.h"

#include "Button.h"
#include "Color.h"
#include "Font.h"
#include "Image.h"
#include "Label.h"
#include "ZVCommonFunctions.h"
#include "ZVCommonMethod.h"

namespace {

// Normal state: blue title and blue one-point border. Selected state: white title over a solid
// blue background image. Clipping keeps that image inside the 4-point rounded corners.
ui::Button* siftRowButton(const QString& title, const QString& selectedTitle)
{
    auto* button = new ui::Button(ui::Button::Type::Custom);
    button->setTitle(title);
    button->setTitle(selectedTitle, ui::ControlState::Selected);
    button->titleLabel()->setFont(ui::Font::systemFont(14));
    button->setTitleColor(ZVColorFromHexString(QStringLiteral("#338af7")));
    button->setTitleColor(ui::colors::white(), ui::ControlState::Selected);
    button->setBackgroundImage(ui::Image(ZVCommonMethod::getPurityImageWithColor(ZVColorFromHexString(QStringLiteral("#338af7")))),
                               ui::ControlState::Selected);
    button->setBorderColor(ZVColorFromHexString(QStringLiteral("#338af7")));
    button->setBorderWidth(1);
    button->setCornerRadius(4);
    button->setClipsToBounds(true);
    return button;
}

} // namespace

ZVSiftCourseAndTextbookTableViewCell::ZVSiftCourseAndTextbookTableViewCell(const QString& reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, reuseIdentifier)
{
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    m_courseLabel = new ui::Label();
    m_courseLabel->setFont(ui::Font::systemFont(17));
    m_courseLabel->setTextColor(ZVColorFromHexString(QStringLiteral("#333333")));
    contentView()->addSubview(m_courseLabel);
    m_textbookLabel = new ui::Label();
    m_textbookLabel->setFont(ui::Font::systemFont(14));
    m_textbookLabel->setTextColor(ZVColorFromHexString(QStringLiteral("#666666")));
    contentView()->addSubview(m_textbookLabel);
    // This button reads "设为主授" normally and "主授课程" once selected. The edit button uses the same
    // title in both states.
    m_setMainCourseButton = siftRowButton(QStringLiteral("设为主授"), QStringLiteral("主授课程"));
    contentView()->addSubview(m_setMainCourseButton);
    m_editButton = siftRowButton(QStringLiteral("编辑"), QStringLiteral("编辑"));
    contentView()->addSubview(m_editButton);
    m_siftTextbookButton = siftRowButton(QStringLiteral("选择"), QStringLiteral("已选择"));
    contentView()->addSubview(m_siftTextbookButton);
    auto* rule = new ui::View();
    // Tag 1 is the only handle to the rule; layoutSubviews looks it up by this tag.
    rule->setTag(1);
    rule->setBackgroundColor(ZVColorFromHexString(QStringLiteral("#f3f3f3")));
    contentView()->addSubview(rule);
}

void ZVSiftCourseAndTextbookTableViewCell::layoutSubviews()
{
    ui::TableViewCell::layoutSubviews();
    // Example: a content view 375 wide and 138 high gives labels 345 wide. The buttons sit at x
    // 15, 107 and 280, from y 86 to 118, and the rule fills y 128 to 138.
    const double w = contentView()->width(), h = contentView()->height();
    m_courseLabel->setFrame({15, 15, w - 30, 24});
    m_textbookLabel->setFrame({15, 47, w - 30, 22});
    const double bw = 80, gap = 12, y = 86;
    m_setMainCourseButton->setFrame({15, y, bw, 32});
    m_editButton->setFrame({15 + bw + gap, y, bw, 32});
    m_siftTextbookButton->setFrame({w - 15 - bw, y, bw, 32});
    contentView()->viewWithTag(1)->setFrame({0, h - 10, w, 10});
}
