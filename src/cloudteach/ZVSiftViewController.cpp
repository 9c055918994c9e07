/*
 * Builds the 筛选 screen. It shows a 资源类型 heading and one button for each entry of kSiftTypes, three
 * to a row, each tagged with its type code. A tap clears the buttons named by the codes in
 * arrayForSelectedData, selects the tapped button and makes its code the only entry, so after any
 * tap the list holds exactly one code. 完成 hands the list to siftTypeBlock, when one is set, and
 * pops; 取消 pops without calling it.
 */
#include "ZVSiftViewController.h"

#include "BarButtonItem.h"
#include "Button.h"
#include "Color.h"
#include "Font.h"
#include "Label.h"
#include "NavigationController.h"
#include "NavigationItem.h"
#include "Screen.h"
#include "ZVCommonFunctions.h"

namespace {

struct SiftType {
    int code;
    const char16_t* title;
};
// The resource types of the lesson resources, by their code.
constexpr SiftType kSiftTypes[] = {{0, u"全部"}, {1, u"教学课件"}, {2, u"板书设计"}, {3, u"课文朗读"}, {4, u"微课视频"}};

} // namespace

ZVSiftViewController::ZVSiftViewController() { setTitle(QStringLiteral("筛选")); }

void ZVSiftViewController::viewDidLoad()
{
    ui::ViewController::viewDidLoad();
    setEdgesForExtendedLayout(0);
    view()->setBackgroundColor(ZVColorFromHexString(QStringLiteral("#f6f6f6")));
    navigationItem()->setLeftBarButtonItem(new ui::BarButtonItem(QStringLiteral("取消"), ui::BarButtonItem::Style::Plain, [this] {
        if (navigationController())
            navigationController()->popViewControllerAnimated(true);
    }));
    navigationItem()->setRightBarButtonItem(
        new ui::BarButtonItem(QStringLiteral("完成"), ui::BarButtonItem::Style::Plain, [this] { done(); }));

    const double W = ui::Screen::mainScreen().size().width;
    auto* heading = new ui::Label(ui::Rect(15, 15, W - 30, 20));
    heading->setText(QStringLiteral("资源类型"));
    heading->setFont(ui::Font::systemFont(15));
    heading->setTextColor(ZVColorFromHexString(QStringLiteral("#999999")));
    view()->addSubview(heading);
    // Three columns share the width left after two 15-point margins and two 12-point gaps: on a
    // 375-point screen each button is (375 - 30 - 24) / 3 = 107 wide.
    const double gap = 12, width = (W - 30 - 2 * gap) / 3, height = 34;
    int i = 0;
    for (const SiftType& type : kSiftTypes) {
        // Index i picks column i % 3 and row i / 3. On that screen the fifth type (i = 4) sits in
        // column 1, row 1, at x = 15 + 119 = 134 and y = 50 + 46 = 96.
        auto* button = new ui::Button(ui::Rect(15 + (i % 3) * (width + gap), 50 + (i / 3) * (height + gap), width, height),
                                      ui::Button::Type::Custom);
        button->setTag(type.code);
        button->setTitle(QString::fromUtf16(type.title));
        button->titleLabel()->setFont(ui::Font::systemFont(14));
        button->setTitleColor(ZVColorFromHexString(QStringLiteral("#333333")));
        button->setTitleColor(ui::colors::white(), ui::ControlState::Selected);
        button->setBackgroundColor(ZVColorFromHexString(QStringLiteral("#FFFFFF")));
        button->setCornerRadius(4);
        button->addTarget([this, button] { didClickButtonForSelectType(button); }, ui::ControlEvent::TouchUpInside, this);
        view()->addSubview(button);
        m_typeButtons.append(button);
        ++i;
    }
}

ui::Button* ZVSiftViewController::typeButton(int code) const
{
    for (ui::Button* b : m_typeButtons)
        if (b->tag() == code)
            return b;
    return nullptr;
}

void ZVSiftViewController::didClickButtonForSelectType(ui::Button* sender)
{
    // Buttons are cleared by the recorded codes, and a code with no matching button is skipped.
    // Tapping the selected button clears it and selects it again, so a choice can be changed but
    // not withdrawn.
    for (const QString& code : std::as_const(arrayForSelectedData)) {
        if (ui::Button* before = typeButton(code.toInt())) {
            before->setSelected(false);
            before->setBackgroundColor(ZVColorFromHexString(QStringLiteral("#FFFFFF")));
        }
    }
    arrayForSelectedData.clear();
    sender->setSelected(true);
    sender->setBackgroundColor(ZVColorFromHexString(QStringLiteral("#33BAF7")));
    arrayForSelectedData.append(QString::number(sender->tag()));
}

void ZVSiftViewController::done()
{
    // An empty list reaches the block when nothing was tapped.
    if (siftTypeBlock)
        siftTypeBlock(arrayForSelectedData);
    if (navigationController())
        navigationController()->popViewControllerAnimated(true);
}
