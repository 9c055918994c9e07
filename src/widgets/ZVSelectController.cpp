/*
 * Feeds a list of titles to a table view that it creates and owns, acting as both its data source
 * and its delegate. reloadDatas swaps in a new list and reloads the table. Each row shows its
 * title centred in grey, and a tap on a row is passed to the delegate by index.
 */
#include "ZVSelectController.h"

#include "Color.h"
#include "Label.h"
#include "ZVCommonFunctions.h"

ZVSelectController::ZVSelectController(QObject* parent) : QObject(parent)
{
    m_tableView = new ui::TableView();
    m_tableView->setBackgroundColor(ui::colors::white());
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    // An empty footer: no separators after the last row.
    m_tableView->setTableFooterView(new ui::View());
}

ZVSelectController::~ZVSelectController()
{
    // The list may outlive its controller inside the opener's view; it must not call back.
    m_tableView->setDataSource(nullptr);
    m_tableView->setDelegate(nullptr);
}

void ZVSelectController::reloadDatas(const QStringList& titles)
{
    m_datas = titles;
    m_tableView->reloadData();
}

int ZVSelectController::numberOfRowsInSection(ui::TableView*, int) { return int(m_datas.size()); }

ui::TableViewCell* ZVSelectController::cellForRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath)
{
    // Cells are reused under the one shared identifier, and a new cell is made only when the table
    // has none to give back.
    ui::TableViewCell* cell = tableView->dequeueReusableCellWithIdentifier(reuseIdentifier);
    if (!cell)
        cell = new ui::TableViewCell(ui::TableViewCellStyle::Default, reuseIdentifier);
    cell->textLabel()->setText(m_datas.value(indexPath.row));
    cell->textLabel()->setTextColor(ZVColorFromHexString(QStringLiteral("#555555")));
    cell->textLabel()->setTextAlignment(ui::TextAlignment::Center);
    return cell;
}

void ZVSelectController::didSelectRowAtIndexPath(ui::TableView*, const ui::IndexPath& indexPath)
{
    // A row outside the current list is ignored, so the delegate only ever gets an index that is
    // valid in datas().
    if (indexPath.row < 0 || indexPath.row >= m_datas.size())
        return;
    if (m_delegate)
        m_delegate->didSelectRowAtIndex(this, indexPath.row);
}
