/*
 * Lays out the invitation form in code: two bordered text fields and an orange submit button. Each
 * is 40 high, inset 15 from both sides, and placed at the fixed tops 20, 75 and 140. addField
 * builds and adds one field, so both fields exist once viewDidLoad has run.
 */
#include "ZVFamilyInviteMemberController.h"

#include "Button.h"
#include "Color.h"
#include "Font.h"
#include "TextField.h"
#include "ZVCommonFunctions.h"

void ZVFamilyInviteMemberController::viewDidLoad()
{
    ui::ViewController::viewDidLoad();
    setTitle(QStringLiteral("邀请成员"));
    setEdgesForExtendedLayout(ui::RectEdge::None);
    view()->setBackgroundColor(ui::colors::white());
    m_accountField = addField(QStringLiteral("手机号或账号"), 20);
    m_titleField = addField(QStringLiteral("称谓"), 75);
    // The width is read from the view at load time, so a 375-wide view gives 345-wide controls.
    m_submitButton = new ui::Button(ui::Rect{15, 140, view()->width() - 30, 40});
    m_submitButton->setTitle(QStringLiteral("提交"));
    m_submitButton->setTitleColor(ui::colors::white());
    m_submitButton->setBackgroundColor(ZVColorFromHexString(QStringLiteral("#fc6c26")));
    m_submitButton->setCornerRadius(2);
    // A touch-up-inside on the button calls submitClick.
    m_submitButton->addTarget([this] { submitClick(); }, ui::ControlEvent::TouchUpInside, this);
    view()->addSubview(m_submitButton);
}

ui::TextField* ZVFamilyInviteMemberController::addField(const QString& placeholder, double top)
{
    auto* field = new ui::TextField(ui::Rect{15, top, view()->width() - 30, 40});
    field->setPlaceholder(placeholder);
    field->setFont(ui::Font::systemFont(15));
    field->setBorderWidth(0.5);
    field->setBorderColor(ui::colors::lightGray());
    field->setCornerRadius(2);
    view()->addSubview(field);
    return field;
}
