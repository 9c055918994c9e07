/*
 * Shows the sample members as subtitle cells, each with an orange outlined 更多 button as its
 * accessory, and puts 邀请成员 in the navigation bar. The bar item pushes the invitation form. A 更多
 * tap opens a two-choice action sheet that is created on first use and reused after. Rows never
 * select: they have no selection style and a tap only deselects.
 */
#include "ZVFamilyMemberListController.h"

#include "ActionSheetManager.h"
#include "BarButtonItem.h"
#include "Button.h"
#include "Font.h"
#include "ImageView.h"
#include "Label.h"
#include "NavigationController.h"
#include "NavigationItem.h"
#include "TableView.h"
#include "TableViewCell.h"
#include "ZVCommonFunctions.h"
#include "ZVFamilyInviteMemberController.h"
#include "ZVPlainTable.h"

QStringList ZVFamilyMemberListController::sampleMembers()
{
    return {QStringLiteral("张明"), QStringLiteral("李芳"), QStringLiteral("张小雨")};
}

void ZVFamilyMemberListController::viewDidLoad()
{
    ui::ViewController::viewDidLoad();
    setTitle(QStringLiteral("成员管理"));
    navigationItem()->setRightBarButtonItem(
        new ui::BarButtonItem(QStringLiteral("邀请成员"), ui::BarButtonItem::Style::Plain, [this] { inviteMember(); }));
    m_tableView = ZVPlainTable::addTo(this, this, this);
}

void ZVFamilyMemberListController::inviteMember()
{
    if (auto* nav = navigationController())
        nav->pushViewController(new ZVFamilyInviteMemberController(), true);
}

void ZVFamilyMemberListController::moreClick()
{
    // Made on the first 更多 tap; every later tap shows the same manager.
    if (!m_actionSheet)
        m_actionSheet = new ActionSheetManager(this);
    // The family's roles are not kept anywhere yet: the choices only close the sheet.
    m_actionSheet->showActionWithTitle(QString(), QStringLiteral("设为管理员"), QStringLiteral("从家庭中删除"), this, {}, {});
}

ui::TableViewCell* ZVFamilyMemberListController::cellForRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath)
{
    const QString identifier = QStringLiteral("member");
    ui::TableViewCell* cell = tableView->dequeueReusableCellWithIdentifier(identifier);
    if (!cell) {
        cell = new ui::TableViewCell(ui::TableViewCellStyle::Subtitle, identifier);
        cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
        // The button is built only for a new cell; a reused cell keeps its own button, already
        // bound to moreClick.
        auto* more = new ui::Button(ui::Rect{0, 0, 50, 26});
        more->setTag(kMoreTag);
        more->setTitle(QStringLiteral("更多"));
        more->setTitleColor(ZVColorFromHexString(QStringLiteral("#fc6c26")));
        more->titleLabel()->setFont(ui::Font::systemFont(13));
        more->setBorderWidth(0.5);
        more->setBorderColor(ZVColorFromHexString(QStringLiteral("#fc6c26")));
        more->setCornerRadius(3);
        // The action carries no row, so moreClick shows the same sheet whichever member's button
        // was tapped.
        more->addTarget([this] { moreClick(); }, ui::ControlEvent::TouchUpInside, this);
        cell->setAccessoryView(more);
    }
    cell->imageView()->setImage(ui::Image::named(QStringLiteral("menu_role_header_default")));
    // value() gives an empty name for a row past the sample list.
    cell->textLabel()->setText(sampleMembers().value(indexPath.row));
    cell->detailTextLabel()->setText(QStringLiteral("称谓"));
    return cell;
}

void ZVFamilyMemberListController::didSelectRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath)
{
    // Only deselects; no member screen opens.
    tableView->deselectRowAtIndexPath(indexPath, true);
}
