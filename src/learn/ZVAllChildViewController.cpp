/*
 * Shows the child names as a choice list titled "孩子筛选" with the row at m_index checked, and closes
 * through leftCancel on cancel or on any row tap.
 */
#include "ZVAllChildViewController.h"

#include "ZVAllChildViewControllerDelegate.h"
#include "ZVLearnTable.h"

ZVAllChildViewController::ZVAllChildViewController() = default;

void ZVAllChildViewController::viewDidLoad()
{
    ui::ViewController::viewDidLoad();
    m_tableView = ZVLearnTable::addChoiceList(this, QStringLiteral("孩子筛选"), [this] { leftCancel(); }, this, this);
}

void ZVAllChildViewController::leftCancel() { dismissViewControllerAnimated(true); }

ui::TableViewCell* ZVAllChildViewController::cellForRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath)
{
    ui::TableViewCell* cell = tableView->dequeueReusableCellWithIdentifier(QStringLiteral("cell"));
    // value() gives an empty name for a row past the list's end.
    ZVLearnTable::showChoice(cell, m_dataSource.value(indexPath.row), indexPath.row == m_index);
    return cell;
}

void ZVAllChildViewController::didSelectRowAtIndexPath(ui::TableView*, const ui::IndexPath& indexPath)
{
    // Tapping the row already chosen, or tapping with no delegate set, only closes the screen.
    if (indexPath.row != m_index && m_delegate)
        m_delegate->childVC(this, indexPath.row);
    leftCancel();
}
