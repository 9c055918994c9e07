/*
 * Lists the sample families, one subtitle cell each showing a default picture, the name and a
 * member count. Tapping a row pushes the family information screen.
 */
#include "ZVFamilyListViewController.h"

#include "ImageView.h"
#include "Label.h"
#include "NavigationController.h"
#include "TableView.h"
#include "TableViewCell.h"
#include "ZVFamilyInfoViewController.h"
#include "ZVPlainTable.h"

QList<QPair<QString, int>> ZVFamilyListViewController::sampleFamilies()
{
    return {{QStringLiteral("张明的家庭"), 3}, {QStringLiteral("外婆家"), 4}};
}

void ZVFamilyListViewController::viewDidLoad()
{
    ZVContentViewController::viewDidLoad();
    setTitle(QStringLiteral("家庭信息"));
    m_tableView = ZVPlainTable::addTo(this, this, this);
}

ui::TableViewCell* ZVFamilyListViewController::cellForRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath)
{
    const QString identifier = QStringLiteral("family");
    ui::TableViewCell* cell = tableView->dequeueReusableCellWithIdentifier(identifier);
    if (!cell) {
        cell = new ui::TableViewCell(ui::TableViewCellStyle::Subtitle, identifier);
        cell->setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
    }
    // value() returns an empty name and 0 for a row past the list, so the cell is still filled.
    const auto family = sampleFamilies().value(indexPath.row);
    cell->imageView()->setImage(ui::Image::named(QStringLiteral("menu_role_header_default")));
    cell->textLabel()->setText(family.first);
    // For example, a count of 3 gives 3位成员.
    cell->detailTextLabel()->setText(QStringLiteral("%1位成员").arg(family.second));
    return cell;
}

void ZVFamilyListViewController::didSelectRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath)
{
    // Deselects with animation first. Every row opens the same info screen, and nothing is pushed
    // without a navigation controller.
    tableView->deselectRowAtIndexPath(indexPath, true);
    if (auto* nav = navigationController())
        nav->pushViewController(new ZVFamilyInfoViewController(), true);
}
