/*
 * Builds the family management table. Row 0 is the cover row, with a 40-point default picture as
 * its accessory; every later row is a member-management row with a disclosure arrow. The two kinds
 * use separate reuse identifiers, so a reused cell already carries the right accessory. Tapping a
 * member row pushes the member list.
 */
#include "ZVFamilyManageViewController.h"

#include "ImageView.h"
#include "Label.h"
#include "NavigationController.h"
#include "TableView.h"
#include "TableViewCell.h"
#include "ZVFamilyMemberListController.h"
#include "ZVPlainTable.h"

QStringList ZVFamilyManageViewController::sampleFamilies()
{
    return {QStringLiteral("张明的家庭"), QStringLiteral("外婆家")};
}

// Only row 0 is the cover; any other index, negative ones included, gets the member-management
// title.
QString ZVFamilyManageViewController::rowTitle(int row) { return row == 0 ? QStringLiteral("封面更改") : QStringLiteral("成员管理"); }

void ZVFamilyManageViewController::viewDidLoad()
{
    ui::ViewController::viewDidLoad();
    setTitle(QStringLiteral("家庭管理"));
    m_tableView = ZVPlainTable::addTo(this, this, this);
}

ui::TableViewCell* ZVFamilyManageViewController::cellForRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath)
{
    const bool cover = indexPath.row == 0;
    const QString identifier = cover ? QStringLiteral("cover") : QStringLiteral("members");
    ui::TableViewCell* cell = tableView->dequeueReusableCellWithIdentifier(identifier);
    if (!cell) {
        cell = new ui::TableViewCell(ui::TableViewCellStyle::Default, identifier);
        if (cover) {
            auto* avatar = new ui::ImageView(ui::Image::named(QStringLiteral("menu_role_header_default")));
            avatar->setFrame({0, 0, 40, 40});
            cell->setAccessoryView(avatar);
        } else {
            cell->setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
        }
    }
    cell->textLabel()->setText(rowTitle(indexPath.row));
    return cell;
}

void ZVFamilyManageViewController::didSelectRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    // The cover row opens nothing; a tap on it stops after deselecting.
    if (indexPath.row == 0)
        return;
    if (auto* nav = navigationController())
        nav->pushViewController(new ZVFamilyMemberListController(), true);
}
