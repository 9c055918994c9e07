#include "ZVAllChildViewController.h"

#include "BarButtonItem.h"
#include "Font.h"
#include "ImageView.h"
#include "Label.h"
#include "NavigationItem.h"
#include "ZVAllChildViewControllerDelegate.h"
#include "ZVCommonFunctions.h"
#include "ZVLearnTable.h"

ZVAllChildViewController::ZVAllChildViewController() = default;

void ZVAllChildViewController::viewDidLoad()
{
    ui::ViewController::viewDidLoad();
    setTitle(QStringLiteral("孩子筛选"));
    navigationItem()->setLeftBarButtonItem(
        new ui::BarButtonItem(QStringLiteral("取消"), ui::BarButtonItem::Style::Plain, [this] { leftCancel(); }));

    // The list starts under the title bar, where the phone's automatic inset would put its
    // first row, and fills the rest of the screen.
    m_tableView = ZVLearnTable::addTable(this, ui::TableViewStyle::Plain, this, this);
    m_tableView->setTableFooterView(new ui::View());
    m_tableView->registerCell(QStringLiteral("cell"), [](const QString& identifier) {
        return new ui::TableViewCell(ui::TableViewCellStyle::Default, identifier);
    });
}

void ZVAllChildViewController::leftCancel() { dismissViewControllerAnimated(true); }

ui::TableViewCell* ZVAllChildViewController::cellForRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath)
{
    ui::TableViewCell* cell = tableView->dequeueReusableCellWithIdentifier(QStringLiteral("cell"));
    cell->textLabel()->setFont(ui::Font::systemFont(14));
    cell->textLabel()->setTextColor(ZVColorFromHexString(QStringLiteral("#383838")));
    cell->textLabel()->setText(m_dataSource.value(indexPath.row));
    // A reused row must not keep the check of the row it showed before.
    if (indexPath.row == m_index)
        cell->setAccessoryView(new ui::ImageView(ui::Image::named(QStringLiteral("zarvo_check_green"))));
    else
        cell->setAccessoryView(nullptr);
    return cell;
}

void ZVAllChildViewController::didSelectRowAtIndexPath(ui::TableView*, const ui::IndexPath& indexPath)
{
    if (indexPath.row != m_index && m_delegate)
        m_delegate->childVC(this, indexPath.row);
    leftCancel();
}
